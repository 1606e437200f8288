#pragma once
// UTF-8 to code points. Text comes from translations, player names and web replies, so broken
// bytes must turn into a visible replacement mark rather than crash or swallow the rest.

#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Each invalid or truncated sequence becomes one U+FFFD (the "maximal subpart" rule: a broken
// sequence is replaced up to the byte that broke it, which then starts afresh). Overlong forms,
// surrogates and values past U+10FFFF are invalid.
std::u32string DecodeUtf8(std::string_view text);
// The same into `out` (cleared first), which keeps its storage: text laid out every frame.
void DecodeUtf8(std::string_view text, std::u32string& out);

}  // namespace engine
