// A packed or system font that is damaged: a font the loader takes must measure and rasterise
// every glyph the text can ask for without reading outside the file.

#include "engine/text/font.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = fuzz::ScratchDir() / "font.ttf";
  fuzz::WriteFile(file, fuzz::AsText(data, size));
  const std::shared_ptr<engine::Font> font = engine::Font::Load(file);
  if (!font) return 0;
  const float scale = font->Scale(24.0f);
  int previous = font->replacementGlyph();
  // Latin text, the replacement mark and a few code points outside the basic plane.
  for (char32_t c : {U'A', U'g', U'?', U' ', U'é', U'Ж', U'€', U'\uFFFD', U'\U0001F600', U'\0'}) {
    const int glyph = font->GlyphIndex(c);
    (void)font->Advance(glyph);
    (void)font->Kerning(previous, glyph);
    const engine::GlyphBitmap bitmap = font->Rasterize(glyph, scale);
    fuzz::Require(bitmap.coverage.size() == static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height),
                  "a glyph's coverage fills its box");
    previous = glyph;
  }
  return 0;
}
