/*
 * Both checks go by plain ASCII ranges, so the locale has no say and bytes outside those ranges
 * are refused.
 */
#include "ops-server/names.h"

namespace ops {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsApplicationIdentifier(std::string_view text) {
  if (text.empty() || text.size() > 128) return false;
  int segments = 0;
  // True where a segment must begin: "com..a" fails at its second dot, and "com." ends with this
  // still set, so it is refused as well.
  bool segmentStart = true;
  for (const char c : text) {
    if (segmentStart) {
      if (!IsLetter(c)) return false;
      segmentStart = false;
      ++segments;
    } else if (c == '.') {
      segmentStart = true;
    } else if (!IsLetter(c) && !IsDigit(c) && c != '_') {
      return false;
    }
  }
  return !segmentStart && segments >= 2;
}

bool IsResourceName(std::string_view text) {
  if (text.empty() || text.size() > 64) return false;
  for (const char c : text) {
    if (!((c >= 'a' && c <= 'z') || IsDigit(c) || c == '_' || c == '-')) return false;
  }
  return true;
}

}  // namespace ops
