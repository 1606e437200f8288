/*
 * Drives font loading and atlas baking with real files and reads the results back as pointers, log
 * lines and texels. The loading tests write damaged fonts into the fixture's data directory, or
 * point the assets path at a temporary one, then check the returned font against the captured
 * error lines. The atlas tests take an atlas of the default font by pixel size and look up glyphs
 * in it, using its version number to tell whether anything was baked in between. Log lines pile up
 * in the fixture's `world`, so a test that counts errors more than once clears them first.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/application.h"
#include "text_fixture.h"

namespace text_testing {
namespace {

class FontTest : public TextTest {
 protected:
  // The stream is a temporary, so the file is flushed and closed before its path is returned and
  // can be loaded at once. Binary mode keeps the bytes exactly as given.
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    const auto file = world.dataDir() / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  // An unreadable file gives an empty string here, not an error.
  std::string DefaultFontBytes() {
    std::ifstream in(Application::assetsPath() / "fonts/DejaVuSans.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

// The fixture still holds `font` when Default() is called again, so equal pointers mean one shared
// object, not a second load.
TEST_F(FontTest, DefaultFontsComeFromTheAssetsOnce) {
  ASSERT_TRUE(font);
  const auto bold = Font::DefaultBold();
  ASSERT_TRUE(bold);
  EXPECT_NE(font, bold);
  EXPECT_EQ(Font::Default(), font);
  EXPECT_GT(font->Scale(20) * font->lineHeight(), 20.0f);
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(FontTest, DamagedFontFilesAreRefusedWithOneErrorLine) {
  const std::string real = DefaultFontBytes();
  // Without a real font of some size, the "header" and "cut" cases below would be no different
  // from the empty one.
  ASSERT_GT(real.size(), 100000u);
  // A well-formed header and directory with a single table of no use to the rasteriser.
  std::string noGlyphTables("\x00\x01\x00\x00\x00\x01\x00\x10\x00\x00\x00\x00", 12);
  // The lengths are passed because the literals contain zero bytes, which would otherwise end the
  // string. The record's offset is 0x1C, 28 bytes: the 12 of the header plus the 16 of this
  // record, so it points exactly at the 4 bytes of "data".
  noGlyphTables += std::string("abcd\0\0\0\0\0\0\0\x1C\0\0\0\x04", 16) + "data";

  struct Damage {
    const char* name;
    std::string bytes;
  };
  const Damage cases[] = {
      {"empty.ttf", ""},
      {"text.ttf", "this is a translation table, not a font\n"},
      {"header.ttf", real.substr(0, 8)},
      {"cut.ttf", real.substr(0, real.size() / 2)},
      {"tables.ttf", noGlyphTables},
  };
  for (const Damage& c : cases) {
    world.ClearLogs();
    EXPECT_EQ(Font::Load(Write(c.name, c.bytes)), nullptr) << c.name;
    EXPECT_EQ(ErrorCount(), 1) << c.name;
    EXPECT_TRUE(world.HasLog(c.name, LogLevel::Error)) << c.name;
  }

  world.ClearLogs();
  const auto huge = world.dataDir() / "huge.ttf";
  std::ofstream(huge, std::ios::binary) << real;
  // The file begins with the whole real font and is one byte over the limit, so only its size can
  // be the reason to refuse it.
  std::filesystem::resize_file(huge, Font::kMaxFileBytes + 1);
  EXPECT_EQ(Font::Load(huge), nullptr);
  EXPECT_EQ(Font::Load(world.dataDir() / "missing.ttf"), nullptr);
  EXPECT_EQ(ErrorCount(), 2);

  // The undamaged bytes go through the same Write() and load quietly, which shows that the damage
  // caused the refusals above.
  world.ClearLogs();
  EXPECT_TRUE(Font::Load(Write("copy.ttf", real)));
  EXPECT_EQ(ErrorCount(), 0);
}

// A refused packed font must not leave the window without text: the system's takes its place.
TEST_F(FontTest, ARefusedPackedFontFallsBackToTheSystemsFont) {
  // The build copies the packed fonts from here, so it is always present.
  const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Read before the assets path is changed, because DefaultFontBytes() looks there.
  const std::string real = DefaultFontBytes();
  struct Case {
    const char* name;
    std::string regular;  // what the packed regular font holds; the bold is always damaged
  };
  const Case cases[] = {
      {"regular damaged", real.substr(0, real.size() / 2)},
      {"regular missing", ""},
  };
  const auto previous = Application::assetsPath();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    world.ClearLogs();
    const auto assets = testing_support::MakeTempDir("ht-fonts");
    std::filesystem::create_directories(assets / "fonts");
    // An empty string means that no file is written at all, which is a different case from a file
    // without bytes.
    if (!c.regular.empty()) std::ofstream(assets / "fonts/DejaVuSans.ttf", std::ios::binary) << c.regular;
    std::ofstream(assets / "fonts/DejaVuSans-Bold.ttf", std::ios::binary) << "not a font";
    Application::SetAssetsPath(assets);
    const auto regular = Font::Default();
    const auto bold = Font::DefaultBold();
    // The assets path is shared by the whole program. It is put back before the ASSERT lines,
    // since a failing ASSERT leaves the test at once and later tests would look for fonts in a
    // deleted directory.
    Application::SetAssetsPath(previous);
    std::filesystem::remove_all(assets);

    ASSERT_TRUE(regular);
    ASSERT_TRUE(bold);
    // Glyph 0 is the one TrueType fonts keep for missing characters, so a real letter must have a
    // higher index.
    EXPECT_GT(regular->GlyphIndex('A'), 0);
    EXPECT_FALSE(regular->Rasterize(regular->GlyphIndex('A'), regular->Scale(20)).coverage.empty());
    EXPECT_TRUE(world.HasLog("text is drawn with " + system.string(), LogLevel::Error));
    EXPECT_TRUE(world.HasLog("DejaVuSans-Bold.ttf could not be used", LogLevel::Error));
  }
}

TEST_F(FontTest, AtlasHoldsEveryLetterOfTheGameLanguages) {
  ASSERT_TRUE(font);
  FontAtlas& atlas = font->Atlas(24);
  const uint64_t version = atlas.version();
  // Spanish, French, German, Portuguese letters and marks, and the punctuation translations use.
  const std::u32string letters =
      U"áéíóúüñÁÉÍÓÚÜÑ¿¡ àâæçèéêëîïôœùûüÿÀÂÆÇÈÉÊËÎÏÔŒÙÛÜŸ äöüßÄÖÜ ãõâêôáéíóúçÃÕÂÊÔ ºª«»€…’‘“”„–—";
  for (char32_t c : letters) {
    // A space has no ink and would fail the texel check.
    if (c == U' ') continue;
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<uint32_t>(c));
    ASSERT_TRUE(atlas.Contains(c));
    const Glyph& glyph = atlas.GetGlyph(c);
    EXPECT_TRUE(font->HasOwnGlyph(c));
    EXPECT_NE(glyph.index, font->replacementGlyph());
    EXPECT_GT(glyph.advance, 0.0f);
    EXPECT_TRUE(AnyInk(Texels(atlas, glyph.fill)));
  }
  // Looking glyphs up must not have added any: an unchanged version means the atlas had them all
  // from the start.
  EXPECT_EQ(atlas.version(), version) << "a letter of the game's languages was baked late";
}

TEST_F(FontTest, NewCodePointsAreAddedLaterAndRepackingKeepsTheOthers) {
  ASSERT_TRUE(font);
  FontAtlas& atlas = font->Atlas(61);
  // The texels are copied, because repacking may move the glyph. The last comparison asks for the
  // glyph again to get its new place.
  const auto before = Texels(atlas, atlas.GetGlyph(U'é').fill);
  const int area = atlas.width() * atlas.height();
  const uint64_t version = atlas.version();
  ASSERT_FALSE(atlas.Contains(U'Ж'));

  std::u32string moreAlphabets;  // Latin Extended-B to Cyrillic
  // These are 944 code points, 0x180 to 0x52F, and Ж (0x416) is among them. They have to be too
  // many for the present atlas, or it would not grow.
  for (char32_t c = 0x180; c <= 0x52F; ++c) moreAlphabets += c;
  atlas.Prepare(moreAlphabets);

  EXPECT_TRUE(atlas.Contains(U'Ж'));
  EXPECT_EQ(atlas.GetGlyph(U'Ж').index, font->GlyphIndex(U'Ж'));
  EXPECT_TRUE(AnyInk(Texels(atlas, atlas.GetGlyph(U'Ж').fill)));
  EXPECT_GT(atlas.version(), version);
  EXPECT_GT(atlas.width() * atlas.height(), area) << "the atlas should have grown and been packed again";
  EXPECT_EQ(Texels(atlas, atlas.GetGlyph(U'é').fill), before);

  const uint64_t packed = atlas.version();
  EXPECT_EQ(atlas.GetGlyph(U'Ж').index, font->GlyphIndex(U'Ж'));
  EXPECT_EQ(atlas.version(), packed) << "a glyph already there was baked again";
}

TEST_F(FontTest, CodePointsTheFontLacksShowTheReplacementGlyph) {
  ASSERT_TRUE(font);
  FontAtlas& atlas = font->Atlas(24);
  const char32_t motorbike = U'\U0001F3CD';
  ASSERT_FALSE(font->HasOwnGlyph(motorbike));
  const Glyph& shown = atlas.GetGlyph(motorbike);
  const Glyph& replacement = atlas.GetGlyph(U'\uFFFD');
  EXPECT_EQ(shown.index, replacement.index);
  // Equal uv corners mean the missing character shares the replacement's image instead of having
  // its own copy baked.
  EXPECT_EQ(shown.fill.uvMin, replacement.fill.uvMin);
  EXPECT_TRUE(AnyInk(Texels(atlas, shown.fill)));
}

TEST_F(FontTest, OutlineImagesAreTheGlyphsGrownByTheOutlineWidth) {
  ASSERT_TRUE(font);
  constexpr int kWidth = 3;
  FontAtlas& atlas = font->Atlas(32, kWidth);
  for (char32_t c : std::u32string(U"Aoç€")) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<uint32_t>(c));
    const Glyph& g = atlas.GetGlyph(c);
    // The outline adds kWidth on both sides: a 10 by 12 fill gets a 16 by 18 outline whose bearing
    // is 3 lower on each axis.
    EXPECT_EQ(g.outline.size, g.fill.size + Vector2(2 * kWidth));
    EXPECT_EQ(g.outline.bearing, g.fill.bearing - Vector2(kWidth));
    const auto fill = Texels(atlas, g.fill);
    const auto outline = Texels(atlas, g.outline);
    const int fw = static_cast<int>(g.fill.size.x), ow = static_cast<int>(g.outline.size.x);
    int covered = 0, fillCovered = 0;
    for (size_t i = 0; i < fill.size(); ++i) {
      const int x = static_cast<int>(i) % fw, y = static_cast<int>(i) / fw;
      // Fill texel (0, 0) lies at (3, 3) in the outline image, hence the shift by kWidth in row
      // and column. The outline may be no fainter there, or the letter's edge would show a gap.
      EXPECT_GE(outline[static_cast<size_t>(y + kWidth) * ow + x + kWidth], fill[i]) << "at " << x << "," << y;
      fillCovered += fill[i] > 127;
    }
    for (uint8_t t : outline) covered += t > 127;
    // Copying the fill would satisfy the loop above, so at least 25 more texels than in the fill
    // must be over half covered.
    EXPECT_GT(covered, fillCovered + kWidth * 8) << "the outline should reach past the letter's edge";
  }
  // An atlas made without an outline width has no outline images, and their size stays zero.
  EXPECT_EQ(font->Atlas(32).GetGlyph(U'A').outline.size, Vector2(0.0f));
}

}  // namespace
}  // namespace text_testing
