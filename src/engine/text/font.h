#pragma once
// A TrueType font held in memory, and its glyph atlases (one per pixel size and outline width).
//
// The pixel size of a font is its em size, as in a style sheet's font-size: DejaVu Sans at 20 px has
// capitals about 15 px tall and lines about 23 px apart. Measuring needs no atlas: metrics come
// in font units and scale linearly, so best-fit searches and width queries never bake bitmaps.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class FontAtlas;
struct FontFace;

// A glyph drawn at one size: coverage rows from top to bottom, and where its box sits relative to
// the pen on the baseline (x right, y down, as the font rasteriser gives it).
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<uint8_t> coverage;
};

class Font {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

  // Null, with one error line, when the file is missing, not a regular file, empty, over
  // kMaxFileBytes, or not a TrueType font whose every glyph, metric, character map and kerning
  // pair can be read inside the file.
  static std::shared_ptr<Font> Load(const std::filesystem::path& file);
  // DejaVu Sans and DejaVu Sans Bold from the packed assets; each file is read once per process
  // (a failure too, so a missing font logs one line, not one per label). When the packed font is
  // refused the system's is used, with one more line; the bold falls back to the regular one.
  static std::shared_ptr<Font> Default();
  static std::shared_ptr<Font> DefaultBold();

  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();

  const std::string& name() const { return name_; }

  // Pixels per font unit at a pixel size.
  float Scale(float pixelSize) const;
  // In font units: ascent above the baseline (positive), descent below it (negative).
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  // Baseline to baseline.
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }

  // The glyph drawn for a code point: its own, else U+FFFD, else '?'.
  int GlyphIndex(char32_t codePoint) const;
  bool HasOwnGlyph(char32_t codePoint) const;
  int replacementGlyph() const { return replacement_; }
  // In font units.
  float Advance(int glyph) const;
  float Kerning(int leftGlyph, int rightGlyph) const;
  GlyphBitmap Rasterize(int glyph, float scale) const;

  // The atlas for a pixel size, made on first use. Sizes are clamped to kMinAtlasSize..
  // kMaxAtlasSize (larger text is drawn from the largest atlas, scaled), outlines to 0..kMaxOutline.
  // The atlas belongs to the font: hold the font while using it.
  static constexpr int kMinAtlasSize = 4;
  static constexpr int kMaxAtlasSize = 128;
  static constexpr int kMaxOutline = 8;
  FontAtlas& Atlas(int pixelSize, int outline = 0);

 private:
  Font(std::string name, std::unique_ptr<FontFace> face);
  int OwnGlyph(char32_t codePoint) const;  // 0 when the font has none

  std::string name_;
  std::unique_ptr<FontFace> face_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  int replacement_ = 0;
  mutable std::unordered_map<uint64_t, float> kerning_;
  std::map<std::pair<int, int>, std::unique_ptr<FontAtlas>> atlases_;
};

}  // namespace engine
