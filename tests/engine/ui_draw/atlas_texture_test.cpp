// The font atlas as a texture: white letters whose alpha is the coverage, kept in step with the
// atlas without disturbing quads already made against it.

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/render/texture.h"
#include "engine/text/font.h"
#include "engine/text/font_atlas.h"
#include "support/test_world.h"

namespace {

using namespace engine;

class AtlasTexture : public ::testing::Test {
 protected:
  // Every texel white, with the atlas's coverage as alpha.
  static ::testing::AssertionResult Mirrors(const Texture& texture, const FontAtlas& atlas) {
    if (texture.width() != atlas.width() || texture.height() != atlas.height())
      return ::testing::AssertionFailure() << "size " << texture.width() << " x " << texture.height();
    for (size_t i = 0; i < atlas.pixels().size(); ++i) {
      const uint8_t* p = &texture.pixels()[i * 4];
      if (p[0] != 255 || p[1] != 255 || p[2] != 255 || p[3] != atlas.pixels()[i])
        return ::testing::AssertionFailure() << "texel " << i << " differs";
    }
    return ::testing::AssertionSuccess();
  }

  testing_support::TestWorld world;
  // A font of its own, so its atlases start from the letters baked up front in every run.
  std::shared_ptr<Font> font = Font::Load(Application::assetsPath() / "fonts/DejaVuSans.ttf");
};

TEST_F(AtlasTexture, IsTheCoverageAsAlphaOverWhiteAndStaysWhileNothingChanges) {
  ASSERT_NE(font, nullptr);
  FontAtlas& atlas = font->Atlas(20);
  const std::shared_ptr<Texture> texture = atlas.texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(Mirrors(*texture, atlas));
  texture->TakeChangedArea();
  EXPECT_EQ(atlas.texture(), texture);
  EXPECT_FALSE(texture->TakeChangedArea().has_value()) << "no upload without a change";
}

TEST_F(AtlasTexture, ALetterAddedInFreeSpaceUpdatesOnlyItsTexels) {
  ASSERT_NE(font, nullptr);
  FontAtlas& atlas = font->Atlas(21);
  const std::shared_ptr<Texture> texture = atlas.texture();
  texture->TakeChangedArea();
  const GlyphImage before = atlas.GetGlyph(U'A').fill;
  const int width = atlas.width();

  const Glyph added = atlas.GetGlyph(U'Ж');  // not among the letters baked up front
  ASSERT_EQ(atlas.GetGlyph(U'A').fill.uvMin, before.uvMin) << "the atlas was re-packed; this case needs free space";
  ASSERT_EQ(atlas.width(), width);
  EXPECT_EQ(atlas.texture(), texture);
  EXPECT_TRUE(Mirrors(*texture, atlas));
  const std::optional<TexelRect> changed = texture->TakeChangedArea();
  ASSERT_TRUE(changed.has_value());
  EXPECT_EQ(changed->width, static_cast<int>(added.fill.size.x));
  EXPECT_EQ(changed->height, static_cast<int>(added.fill.size.y));
  EXPECT_EQ(changed->x, static_cast<int>(std::lround(added.fill.uvMin.x * atlas.width())));
}

TEST_F(AtlasTexture, ARepackedOrGrownAtlasGetsANewTextureAndTheOldOneKeepsItsPixels) {
  ASSERT_NE(font, nullptr);
  FontAtlas& atlas = font->Atlas(64);
  const std::shared_ptr<Texture> old = atlas.texture();
  const std::vector<uint8_t> oldPixels = old->pixels();
  const GlyphImage before = atlas.GetGlyph(U'A').fill;

  std::u32string many;
  for (char32_t c = 0x391; c <= 0x3C9; ++c) many += c;  // Greek
  for (char32_t c = 0x400; c <= 0x4FF; ++c) many += c;  // Cyrillic
  atlas.Prepare(many);
  ASSERT_TRUE(atlas.GetGlyph(U'A').fill.uvMin != before.uvMin || atlas.width() != old->width() ||
              atlas.height() != old->height())
      << "the letters fitted in free space; this case needs a re-pack";

  const std::shared_ptr<Texture> now = atlas.texture();
  ASSERT_NE(now, nullptr);
  EXPECT_NE(now, old);
  EXPECT_TRUE(Mirrors(*now, atlas));
  // Quads of this frame made before the re-pack still find their letters.
  EXPECT_EQ(old->pixels(), oldPixels);
}

}  // namespace
