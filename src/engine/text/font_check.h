#pragma once
// The font rasteriser trusts every offset and count it reads, so a damaged file would send it past
// the end of the font's bytes (or round a composite glyph for ever). This reads the same tables the
// same way, with every access checked, before the rasteriser is given the font.

#include <span>

namespace engine {

// Null when every glyph, its metrics, the character map and the kerning pairs (of both kerning
// tables) can be read inside `bytes`; otherwise why not, for the log.
const char* CheckFontData(std::span<const unsigned char> bytes);

}  // namespace engine
