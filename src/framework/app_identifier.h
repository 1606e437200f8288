#pragma once
// Application identifiers that come from outside (configuration documents, the exit page) are
// checked before a store link is built from them: segments of letters, digits and '_', each
// starting with a letter, at least two of them, joined by '.'.

#include <string_view>

namespace framework {

inline bool IsApplicationIdentifier(std::string_view id) {
  if (id.empty() || id.size() > 150) return false;
  int segments = 0;
  bool segmentStart = true;
  for (const char c : id) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (c == '.') {
      if (segmentStart) return false;
      segmentStart = true;
      continue;
    }
    if (segmentStart) {
      if (!letter) return false;
      ++segments;
      segmentStart = false;
    } else if (!letter && !digit && c != '_') {
      return false;
    }
  }
  return !segmentStart && segments >= 2;
}

}  // namespace framework
