#include "engine/text/font.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/store/atomic_file.h"
#include "engine/text/font_atlas.h"
#include "engine/text/utf8.h"

// The only place the stb font code is compiled.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

struct FontFace {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

namespace {

uint32_t ReadU32(const std::vector<unsigned char>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// The rasteriser does no range checks, so a cut-off or foreign file is caught here: a known
// signature and a table directory whose every table lies inside the file.
const char* CheckTables(const std::vector<unsigned char>& b) {
  if (b.size() < 12) return "too short to be a font";
  const uint32_t tag = ReadU32(b, 0);
  // Only TrueType outlines: the rasteriser's reader for the other kind trusts sizes blindly.
  if (tag != 0x00010000u && tag != 0x74727565u /* true */) return "not a TrueType font";
  const size_t tables = (size_t{b[4]} << 8) | b[5];
  if (tables == 0 || 12 + tables * 16 > b.size()) return "table directory cut off";
  for (size_t i = 0; i < tables; ++i) {
    const size_t record = 12 + i * 16;
    const uint64_t offset = ReadU32(b, record + 8);
    const uint64_t length = ReadU32(b, record + 12);
    if (offset + length > b.size()) return "a table lies past the end of the file (cut off?)";
  }
  return nullptr;
}

std::shared_ptr<Font> LoadOnce(const std::filesystem::path& file) {
  static std::map<std::filesystem::path, std::shared_ptr<Font>> loaded;
  auto it = loaded.find(file);
  if (it == loaded.end()) it = loaded.emplace(file, Font::Load(file)).first;
  return it->second;
}

}  // namespace

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file) {
  const auto refuse = [&](const std::string& why) {
    Log::Error("Font " + file.string() + " refused: " + why);
    return std::shared_ptr<Font>();
  };
  std::string bytes;
  std::string error;
  if (!ReadWholeFile(file, bytes, kMaxFileBytes, &error)) return refuse(error);
  auto face = std::make_unique<FontFace>();
  face->bytes.assign(bytes.begin(), bytes.end());
  if (const char* why = CheckTables(face->bytes)) return refuse(why);
  if (!stbtt_InitFont(&face->info, face->bytes.data(), 0) || face->info.numGlyphs <= 0) {
    return refuse("required tables are missing");
  }
  return std::shared_ptr<Font>(new Font(file.stem().string(), std::move(face)));
}

std::shared_ptr<Font> Font::Default() { return LoadOnce(Application::assetsPath() / "fonts/DejaVuSans.ttf"); }

std::shared_ptr<Font> Font::DefaultBold() { return LoadOnce(Application::assetsPath() / "fonts/DejaVuSans-Bold.ttf"); }

Font::Font(std::string name, std::unique_ptr<FontFace> face) : name_(std::move(name)), face_(std::move(face)) {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent);
  descent_ = static_cast<float>(descent);
  lineGap_ = static_cast<float>(gap);
  replacement_ = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(kReplacementCharacter));
  if (replacement_ == 0) replacement_ = stbtt_FindGlyphIndex(&face_->info, '?');
}

Font::~Font() = default;

float Font::Scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&face_->info, pixelSize); }

int Font::GlyphIndex(char32_t codePoint) const {
  const int glyph = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codePoint));
  return glyph != 0 ? glyph : replacement_;
}

bool Font::HasOwnGlyph(char32_t codePoint) const {
  return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codePoint)) != 0;
}

float Font::Advance(int glyph) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &bearing);
  return static_cast<float>(advance);
}

float Font::Kerning(int leftGlyph, int rightGlyph) const {
  const uint64_t key = (uint64_t(uint32_t(leftGlyph)) << 32) | uint32_t(rightGlyph);
  auto it = kerning_.find(key);
  if (it == kerning_.end()) {
    it = kerning_.emplace(key, float(stbtt_GetGlyphKernAdvance(&face_->info, leftGlyph, rightGlyph))).first;
  }
  return it->second;
}

GlyphBitmap Font::Rasterize(int glyph, float scale) const {
  GlyphBitmap out;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&face_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  if (x1 <= x0 || y1 <= y0) return out;
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.left = x0;
  out.top = y0;
  out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  stbtt_MakeGlyphBitmap(&face_->info, out.coverage.data(), out.width, out.height, out.width, scale, scale, glyph);
  return out;
}

FontAtlas& Font::Atlas(int pixelSize, int outline) {
  const std::pair key{std::clamp(pixelSize, kMinAtlasSize, kMaxAtlasSize), std::clamp(outline, 0, kMaxOutline)};
  auto& atlas = atlases_[key];
  if (!atlas) atlas = std::make_unique<FontAtlas>(*this, key.first, key.second);
  return *atlas;
}

}  // namespace engine
