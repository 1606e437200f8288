/*
 * Feeds a table of byte strings to DecodeUtf8 and compares the resulting code points, covering
 * valid text of one to four bytes as well as broken input, which must come out as U+FFFD without
 * losing the text around it.
 */
#include "engine/text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::DecodeUtf8;

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u32string expected;
};

TEST(Utf8Test, DecodesTextAndReplacesBrokenSequences) {
  // A cut-off but possible start gives one U+FFFD: E2 82 could still have become a character.
  // Bytes that cannot continue a sequence are counted one by one: 80 may not follow E0, so E0 80
  // AF gives three.
  const DecodeCase cases[] = {
      {"empty", "", U""},
      {"ASCII", "Go 120 KM!", U"Go 120 KM!"},
      {"accented letters", "ñ é ü ç ã", U"ñ é ü ç ã"},
      {"three bytes", "9,99 €", U"9,99 €"},
      {"four bytes", "\xF0\x9F\x8F\x8D!", U"\U0001F3CD!"},
      {"highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"lone continuation byte", "a\x80z", U"a\uFFFDz"},
      {"bytes that never occur", "\xFE\xFF", U"\uFFFD\uFFFD"},
      {"cut off at the end", "ca\xC3", U"ca\uFFFD"},
      {"cut off four-byte sequence", "\xF0\x9F\x8F", U"\uFFFD"},
      {"cut off inside the text, next byte kept", "\xE2\x82x", U"\uFFFDx"},
      {"lead followed by a lead", "\xC3\xC3\xA9", U"\uFFFDé"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"overlong three-byte", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
      {"surrogate half", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
  }
}

}  // namespace
