// Damaged copies of the packed font: each is refused with one error line, or loads and draws every
// glyph it was damaged in without reading outside its bytes (the sanitizer build proves the
// second). The damage is a fixed table plus a fixed-seed sweep, so every run tries the same fonts.

#include "engine/text/font_check.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "text_fixture.h"

namespace text_testing {
namespace {

struct TableSpan {
  size_t offset = 0;
  size_t length = 0;
};

// The packed font and where its tables are, for damaging it on purpose.
class FontBytes {
 public:
  explicit FontBytes(std::string bytes) : b_(std::move(bytes)) {}
  std::string& bytes() { return b_; }
  uint32_t U16(size_t at) const { return (uint8_t(b_[at]) << 8) | uint8_t(b_[at + 1]); }
  uint32_t U32(size_t at) const { return (U16(at) << 16) | U16(at + 2); }
  void Set16(size_t at, uint32_t v) {
    b_[at] = char(v >> 8);
    b_[at + 1] = char(v);
  }
  void Set32(size_t at, uint32_t v) {
    Set16(at, v >> 16);
    Set16(at + 2, v & 0xFFFF);
  }
  // The directory record of a table; its offset and length fields sit at +8 and +12.
  size_t Record(const char* tag) const {
    for (size_t i = 0; i < U16(4); ++i) {
      if (b_.compare(12 + i * 16, 4, tag) == 0) return 12 + i * 16;
    }
    return 0;
  }
  TableSpan Table(const char* tag) const {
    const size_t r = Record(tag);
    return r ? TableSpan{U32(r + 8), U32(r + 12)} : TableSpan{};
  }
  // The packed font's glyph offsets are 32-bit.
  size_t GlyphStart(int glyph) const { return Table("glyf").offset + U32(Table("loca").offset + size_t(glyph) * 4); }
  size_t GlyphCount() const { return U16(Table("maxp").offset + 4); }
  int16_t Contours(int glyph) const { return int16_t(U16(GlyphStart(glyph))); }

 private:
  std::string b_;
};

class FontCheckTest : public TextTest {
 protected:
  FontCheckTest() {
    std::ifstream in(Application::assetsPath() / "fonts/DejaVuSans.ttf", std::ios::binary);
    packed_ = std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Loads the damaged copy; a font that loads must draw and measure `glyphs` (and the game's
  // letters) without harm.
  void Expect(const std::string& name, const std::string& bytes, std::vector<int> glyphs, bool refused) {
    SCOPED_TRACE(name);
    world.ClearLogs();
    const auto file = world.dataDir() / (name + ".ttf");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    const auto loaded = Font::Load(file);
    if (refused) {
      EXPECT_EQ(loaded, nullptr);
    }
    if (!loaded) {
      EXPECT_EQ(ErrorCount(), 1);
      return;
    }
    EXPECT_EQ(ErrorCount(), 0);
    for (char32_t c : std::u32string(U"Highway Throttle 0123456789 ÁÉÍÓÚÑ¿¡ ßÄÖÜ€…"))
      glyphs.push_back(loaded->GlyphIndex(c));
    for (int g : glyphs) {
      const auto bitmap = loaded->Rasterize(g, loaded->Scale(48));
      EXPECT_EQ(bitmap.coverage.size(), size_t(bitmap.width) * size_t(bitmap.height));
      loaded->Advance(g);
      loaded->Kerning(g, glyphs.front());
    }
  }

  int GlyphOf(char32_t c) { return font->GlyphIndex(c); }
  // A composite glyph of the packed font ("Á" is "A" with an accent on it).
  int CompositeGlyph() {
    const int g = GlyphOf(U'Á');
    EXPECT_LT(FontBytes(packed_).Contours(g), 0) << "the packed font draws Á from parts";
    return g;
  }

  std::string packed_;
};

TEST_F(FontCheckTest, ThePackedFontPassesWhole) {
  const std::span bytes(reinterpret_cast<const unsigned char*>(packed_.data()), packed_.size());
  EXPECT_EQ(CheckFontData(bytes), nullptr);
}

TEST_F(FontCheckTest, EachKindOfDamageIsRefused) {
  ASSERT_TRUE(font);
  const int a = GlyphOf('A');
  const int composite = CompositeGlyph();
  struct Damage {
    const char* name;
    std::function<void(FontBytes&)> apply;
    std::vector<int> glyphs;
  };
  const Damage cases[] = {
      {"glyph offset past the glyph table",
       [&](FontBytes& f) { f.Set32(f.Table("loca").offset + (a + 1) * 4, 0x7FFFFFF0); },
       {a}},
      {"glyph offsets out of order",
       [&](FontBytes& f) { f.Set32(f.Table("loca").offset + a * 4, f.U32(f.Table("loca").offset + (a + 1) * 4) + 4); },
       {a}},
      {"glyph-offset table cut off", [](FontBytes& f) { f.Set32(f.Record("loca") + 12, 16); }, {}},
      {"contour count past the glyph", [&](FontBytes& f) { f.Set16(f.GlyphStart(a), 0x7FFF); }, {a}},
      {"contour ends out of order", [&](FontBytes& f) { f.Set16(f.GlyphStart(a) + 10, 0xFFFF); }, {a}},
      {"instructions past the glyph",
       [&](FontBytes& f) {
         const size_t g = f.GlyphStart(a);
         f.Set16(g + 10 + f.Contours(a) * 2, 0xFFFF);
       },
       {a}},
      {"composite containing itself",
       [&](FontBytes& f) { f.Set16(f.GlyphStart(composite) + 12, composite); },
       {composite}},
      {"composite naming no glyph", [&](FontBytes& f) { f.Set16(f.GlyphStart(composite) + 12, 0xFFFF); }, {composite}},
      {"composite placed by point numbers",
       [&](FontBytes& f) {
         const size_t at = f.GlyphStart(composite) + 10;
         f.Set16(at, f.U16(at) & ~2u);
       },
       {composite}},
      {"composite placing its accent past the coordinates' range",
       [&](FontBytes& f) {
         // Á: the letter, then the accent, moved by two words.
         const size_t first = f.GlyphStart(composite) + 10;
         const size_t accent = first + 4 + ((f.U16(first) & 1) ? 4 : 2);
         ASSERT_TRUE(f.U16(accent) & 1);
         f.Set16(accent + 4, 0x7FFF);
       },
       {composite}},
      {"no long metrics", [](FontBytes& f) { f.Set16(f.Table("hhea").offset + 34, 0); }, {}},
      {"metrics cut off", [](FontBytes& f) { f.Set32(f.Record("hmtx") + 12, 100); }, {}},
      {"more glyphs than the tables hold", [](FontBytes& f) { f.Set16(f.Table("maxp").offset + 4, 0xFFFF); }, {}},
      {"em size of zero", [](FontBytes& f) { f.Set16(f.Table("head").offset + 18, 0); }, {}},
      {"glyph box of hundreds of ems",
       [&](FontBytes& f) {
         f.Set16(f.Table("head").offset + 18, 64);
         f.Set16(f.GlyphStart(a) + 6, 0x7FFF);
       },
       {a}},
      {"unknown glyph-offset format", [](FontBytes& f) { f.Set16(f.Table("head").offset + 50, 5); }, {}},
      {"header cut off", [](FontBytes& f) { f.Set32(f.Record("hhea") + 12, 20); }, {}},
      {"character map of an unreadable kind",
       [](FontBytes& f) {
         const size_t cmap = f.Table("cmap").offset;
         // Every Unicode map of the packed font turned into the kind the rasteriser stops on.
         for (size_t i = 0; i < f.U16(cmap + 2); ++i) f.Set16(cmap + f.U32(cmap + 4 + i * 8 + 4), 2);
       },
       {}},
      {"character map groups past its end",
       [](FontBytes& f) {
         const size_t cmap = f.Table("cmap").offset;
         for (size_t i = 0; i < f.U16(cmap + 2); ++i) {
           const size_t sub = cmap + f.U32(cmap + 4 + i * 8 + 4);
           if (f.U16(sub) == 12) f.Set32(sub + 12, 0x00FFFFFF);
         }
       },
       {}},
      {"character map search fields",
       [](FontBytes& f) {
         const size_t cmap = f.Table("cmap").offset;
         for (size_t i = 0; i < f.U16(cmap + 2); ++i) {
           const size_t sub = cmap + f.U32(cmap + 4 + i * 8 + 4);
           if (f.U16(sub) == 4) f.Set16(sub + 12, 0xFFF0);
         }
         // Only the first map left, which is the one of format 4.
         f.Set16(cmap + 2, 1);
       },
       {}},
      {"kerning pairs past the table", [](FontBytes& f) { f.Set16(f.Table("kern").offset + 10, 0xFFFF); }, {}},
      {"kerning lookups past the table",
       [](FontBytes& f) {
         const size_t gpos = f.Table("GPOS").offset;
         f.Set16(gpos + f.U16(gpos + 8), 0xFFFF);
       },
       {}},
  };
  for (const auto& c : cases) {
    FontBytes damaged(packed_);
    c.apply(damaged);
    Expect(c.name, damaged.bytes(), c.glyphs, true);
  }
}

// Bytes of the glyph tables overwritten at random (a fixed seed): whatever the damage, the font is
// refused or every damaged glyph draws within the file.
TEST_F(FontCheckTest, ASweepOfRandomDamageNeverReadsOutsideTheFont) {
  ASSERT_TRUE(font);
  const FontBytes original(packed_);
  const char* tables[] = {"loca", "glyf", "hmtx", "hhea", "maxp", "cmap", "head", "kern", "GPOS"};
  std::mt19937 random(14);
  int refused = 0;
  constexpr int kFonts = 300;
  for (int i = 0; i < kFonts; ++i) {
    const char* tag = tables[random() % std::size(tables)];
    const TableSpan table = original.Table(tag);
    FontBytes damaged(packed_);
    std::vector<int> glyphs;
    // Mostly one spot, sometimes a burst, as a bad copy or a bad disk would leave.
    const size_t spot = table.offset + random() % table.length;
    const size_t burst = random() % 4 == 0 ? 1 + random() % 16 : 1;
    for (size_t k = 0; k < burst && spot + k < table.offset + table.length; ++k)
      damaged.bytes()[spot + k] = char(random());
    if (std::string(tag) == "loca") {
      const int g = int((spot - table.offset) / 4);
      glyphs = {std::max(g - 1, 0), g};
    } else if (std::string(tag) == "glyf") {
      // The glyph the spot lies in.
      const size_t loca = original.Table("loca").offset;
      int low = 0, high = int(original.GlyphCount());
      while (high - low > 1) {
        const int mid = (low + high) / 2;
        (table.offset + original.U32(loca + size_t(mid) * 4) <= spot ? low : high) = mid;
      }
      glyphs = {low};
    }
    Expect(std::string("sweep ") + std::to_string(i) + " in " + tag, damaged.bytes(), glyphs, false);
    refused += world.HasLog("sweep", LogLevel::Error);
  }
  // The sweep must have damaged fonts in ways that matter, and not only those.
  EXPECT_GT(refused, 10);
  EXPECT_LT(refused, kFonts);
}

}  // namespace
}  // namespace text_testing
