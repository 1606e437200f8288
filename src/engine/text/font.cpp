/*
 * Loads TrueType files with stb_truetype and answers questions about their metrics, kerning and
 * glyph bitmaps. Load reads the whole file, has CheckFontData go over it and only then lets stb
 * parse it, so later metric calls work on a checked face. Default and DefaultBold reach Load
 * through FirstLoaded and LoadOnce, which share one Font per path. The static caches, the kerning
 * map and the atlas map have no lock, so calls that may fill them must not overlap.
 */
#include "engine/text/font.h"

#include <algorithm>
#include <optional>
#include <set>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/store/atomic_file.h"
#include "engine/text/font_atlas.h"
#include "engine/text/font_check.h"
#include "engine/text/utf8.h"

// The only place the stb font code is compiled.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

// stb keeps a raw pointer to the file data inside info, so bytes must not be resized or replaced
// once the face is initialised. Holding the face behind a unique_ptr lets ownership move without
// moving either member.
struct FontFace {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

namespace {

std::shared_ptr<Font> LoadOnce(const std::filesystem::path& file) {
  static std::map<std::filesystem::path, std::shared_ptr<Font>> loaded;
  auto it = loaded.find(file);
  // The lookup comes first because emplace would evaluate Font::Load, and read the file, even for
  // a path already in the map.
  if (it == loaded.end()) it = loaded.emplace(file, Font::Load(file)).first;
  return it->second;
}

// The packed font first, then the system's: a window with no text at all cannot even say what is
// wrong. The choice is logged once per list.
std::shared_ptr<Font> FirstLoaded(const std::vector<std::filesystem::path>& candidates) {
  for (size_t i = 0; i < candidates.size(); ++i) {
    std::error_code ec;
    // The first candidate skips this test so that its absence reaches Load and is logged. Missing
    // system fonts are passed over silently, and the error_code overload reports a failed test as
    // absence instead of throwing.
    if (i > 0 && !std::filesystem::exists(candidates[i], ec)) continue;
    if (auto font = LoadOnce(candidates[i])) {
      if (i > 0) {
        static std::set<std::filesystem::path> reported;
        if (reported.insert(candidates[0]).second) {
          Log::Error("Font " + candidates[0].string() + " could not be used; text is drawn with " +
                     candidates[i].string());
        }
      }
      return font;
    }
  }
  return nullptr;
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
  // This must come before stbtt_InitFont, since stb follows offsets in the file without comparing
  // them with its length.
  if (const char* why = CheckFontData(face->bytes)) return refuse(why);
  if (!stbtt_InitFont(&face->info, face->bytes.data(), 0) || face->info.numGlyphs <= 0) {
    return refuse("required tables are missing");
  }
  // The constructor is private, which rules out make_shared. The name is the file name without its
  // extension: fonts/DejaVuSans.ttf gives DejaVuSans.
  return std::shared_ptr<Font>(new Font(file.stem().string(), std::move(face)));
}

// Labels ask for the default font every frame; the candidate list is built again only when the
// assets folder changes (a new engine).
std::shared_ptr<Font> Font::Default() {
  static std::optional<std::filesystem::path> lookedIn;
  static std::shared_ptr<Font> chosen;
  // An empty lookedIn differs from any path, so the first call does the search. A null result is
  // remembered as well and is not retried until the folder changes.
  if (lookedIn != Application::assetsPath()) {
    lookedIn = Application::assetsPath();
    chosen = FirstLoaded({*lookedIn / "fonts/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/system/fonts/Roboto-Regular.ttf", "/system/fonts/DroidSans.ttf"});
  }
  return chosen;
}

std::shared_ptr<Font> Font::DefaultBold() {
  static std::optional<std::filesystem::path> lookedIn;
  static std::shared_ptr<Font> chosen;
  if (lookedIn != Application::assetsPath()) {
    lookedIn = Application::assetsPath();
    chosen =
        FirstLoaded({*lookedIn / "fonts/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                     "/system/fonts/Roboto-Bold.ttf", "/system/fonts/DroidSans-Bold.ttf"});
  }
  return chosen ? chosen : Default();
}

Font::Font(std::string name, std::unique_ptr<FontFace> face) : name_(std::move(name)), face_(std::move(face)) {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent);
  descent_ = static_cast<float>(descent);
  lineGap_ = static_cast<float>(gap);
  // OwnGlyph is used because GlyphIndex would fall back on replacement_, which is still being
  // chosen. If '?' is missing too, the value stays 0, the font's missing-glyph shape.
  replacement_ = OwnGlyph(kReplacementCharacter);
  if (replacement_ == 0) replacement_ = OwnGlyph('?');
}

// Defined here because the unique_ptr members need the full FontFace and FontAtlas types to delete
// them.
Font::~Font() = default;

// Divides by the em size, not by ascent minus descent: 20 px with 2048 units per em gives about
// 0.0098.
float Font::Scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&face_->info, pixelSize); }

int Font::OwnGlyph(char32_t codePoint) const {
  const int glyph = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codePoint));
  // A character map may name glyphs past the end of the font; their metrics would be read from
  // beyond the tables.
  return glyph > 0 && glyph < face_->info.numGlyphs ? glyph : 0;
}

int Font::GlyphIndex(char32_t codePoint) const {
  const int glyph = OwnGlyph(codePoint);
  return glyph != 0 ? glyph : replacement_;
}

bool Font::HasOwnGlyph(char32_t codePoint) const { return OwnGlyph(codePoint) != 0; }

float Font::Advance(int glyph) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &bearing);
  return static_cast<float>(advance);
}

float Font::Kerning(int leftGlyph, int rightGlyph) const {
  // The left glyph fills the high half, so a pair and its reverse have separate entries: 3 then 5
  // gives 0x0000000300000005. Pairs without kerning are cached too, as 0.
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
  // A glyph without ink, such as a space, returns width 0, which FontAtlas::Add tests for.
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
  // Clamping before the lookup makes 200 px and 300 px share the 128 px atlas. The map holds
  // pointers, so a returned reference survives later insertions.
  const std::pair key{std::clamp(pixelSize, kMinAtlasSize, kMaxAtlasSize), std::clamp(outline, 0, kMaxOutline)};
  auto& atlas = atlases_[key];
  if (!atlas) atlas = std::make_unique<FontAtlas>(*this, key.first, key.second);
  return *atlas;
}

}  // namespace engine
