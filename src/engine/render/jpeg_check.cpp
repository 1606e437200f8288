#include "engine/render/jpeg_check.h"

#include <cstddef>

namespace engine {

namespace {

constexpr uint8_t kMarker = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kHuffmanTables = 0xC4;
constexpr int kMaxCodes = 256;

bool IsRestart(uint8_t m) { return m >= 0xD0 && m <= 0xD7; }

// Reads like the decoder's byte source: zero past the end.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool atEnd() const { return at_ >= bytes_.size(); }
  size_t at() const { return at_; }
  void Seek(size_t at) { at_ = at; }
  uint8_t Byte() { return atEnd() ? 0 : bytes_[at_++]; }
  int Word() {
    const int high = Byte();
    return (high << 8) | Byte();
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

// The next marker: junk before it is skipped, and so are fill bytes. In entropy-coded data a zero
// after 0xFF is a stuffed byte and a restart marker is part of the scan, so neither ends it.
bool NextMarker(Reader& in, bool inScan, uint8_t& marker) {
  while (!in.atEnd()) {
    if (in.Byte() != kMarker) continue;
    uint8_t m = in.Byte();
    while (m == kMarker && !in.atEnd()) m = in.Byte();
    if (inScan && (m == 0 || IsRestart(m))) continue;
    marker = m;
    return true;
  }
  return false;
}

// False when a table in this segment holds too many codes. Mirrors the decoder: tables follow each
// other while the segment's length lasts, each a class byte, 16 counts and that many symbols.
bool HuffmanSegmentSound(Reader& in, bool& consistent) {
  int left = in.Word() - 2;
  while (left > 0) {
    in.Byte();
    int codes = 0;
    for (int i = 0; i < 16; ++i) codes += in.Byte();
    if (codes > kMaxCodes) return false;
    for (int i = 0; i < codes; ++i) in.Byte();
    left -= 17 + codes;
  }
  // The decoder stops at a segment whose tables overrun its length.
  consistent = left == 0;
  return true;
}

}  // namespace

const char* CheckJpegTables(std::span<const uint8_t> bytes) {
  // The decoder takes fill bytes before the start marker too.
  Reader in(bytes);
  if (in.Byte() != kMarker) return nullptr;
  uint8_t first = in.Byte();
  while (first == kMarker && !in.atEnd()) first = in.Byte();
  if (first != kStartOfImage) return nullptr;
  bool inScan = false;
  uint8_t marker = 0;
  while (NextMarker(in, inScan, marker)) {
    inScan = false;
    if (marker == kEndOfImage) return nullptr;
    if (marker == kHuffmanTables) {
      bool consistent = false;
      if (!HuffmanSegmentSound(in, consistent)) return "a Huffman table holds more than 256 codes";
      if (!consistent) return nullptr;
      continue;
    }
    // Markers without a length (a stray restart, a second start of image) stop the decoder.
    if (IsRestart(marker) || marker == kStartOfImage || marker == 0x01 || marker == 0) return nullptr;
    const size_t start = in.at();
    const int length = in.Word();
    if (length < 2) return nullptr;
    in.Seek(start + static_cast<size_t>(length));
    inScan = marker == kStartOfScan;
  }
  return nullptr;
}

}  // namespace engine
