/*
 * Decodes UTF-8 in one forward pass. Classify tells from the lead byte how long a sequence is and
 * which second bytes it allows, and DecodeUtf8 then adds six bits per following byte or writes the
 * replacement mark.
 */
#include "engine/text/utf8.h"

namespace engine {

namespace {

struct LeadByte {
  int length;          // bytes in the whole sequence; 0 for a byte that cannot start one
  unsigned char low;   // allowed range of the second byte (narrower than 80..BF where
  unsigned char high;  // overlong forms, surrogates or values past U+10FFFF would start)
};

LeadByte Classify(unsigned char b) {
  if (b < 0x80) return {1, 0, 0};
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  // Must precede the E1..EF test, whose range contains ED.
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  DecodeUtf8(text, out);
  return out;
}

void DecodeUtf8(std::string_view text, std::u32string& out) {
  out.clear();
  // Each code point takes at least one byte, so this is always enough room.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const LeadByte kind = Classify(lead);
    if (kind.length == 1) {
      out.push_back(lead);
      ++i;
      continue;
    }
    if (kind.length == 0) {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits. For E2 82 AC that is 2, then 0x82, then 0x20AC.
    char32_t cp = lead & (0xFF >> (kind.length + 1));
    size_t j = i + 1;
    bool complete = true;
    for (int k = 1; k < kind.length; ++k, ++j) {
      if (j >= text.size()) {
        complete = false;
        break;
      }
      const auto b = static_cast<unsigned char>(text[j]);
      const unsigned char lo = k == 1 ? kind.low : 0x80;
      const unsigned char hi = k == 1 ? kind.high : 0xBF;
      if (b < lo || b > hi) {
        complete = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3F);
    }
    out.push_back(complete ? cp : kReplacementCharacter);
    // On failure j is at the byte that broke the sequence, which is read again as a lead: E2 82 41
    // gives U+FFFD, then A.
    i = j;
  }
}

}  // namespace engine
