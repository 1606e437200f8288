// Images with pictures: run-time textures, pictures named from the assets, their aspect, and what
// a missing or refused name falls back to.

#include <filesystem>

#include "engine/core/application.h"
#include "engine/render/image_io.h"
#include "interface_fixture.h"

namespace ui_draw_testing {
namespace {

namespace fs = std::filesystem;

// Points the application's global assets path at a temporary folder for the length of one test.
// The old path is saved before the switch and put back on destruction.
class PictureTest : public InterfaceTest {
 protected:
  PictureTest() : savedAssets_(Application::assetsPath()) {
    // A private assets folder with the real fonts and one picture of 4 x 2 pixels.
    assets_ = testing_support::MakeTempDir("ht-pictures");
    fs::create_symlink(savedAssets_ / "fonts", assets_ / "fonts");
    fs::create_directories(assets_ / "pics");
    // Four bytes for each of 4 x 2 pixels, 32 in all, each 200, so the picture is one uniform
    // colour.
    const std::vector<uint8_t> red(4 * 2 * 4, 200);
    EXPECT_TRUE(WritePng(assets_ / "pics/house.png", 4, 2, red));
    Application::SetAssetsPath(assets_);
  }
  ~PictureTest() override {
    Application::SetAssetsPath(savedAssets_);
    // Taking an error code keeps a failed removal from throwing out of the destructor. The fonts
    // entry is a symlink, which remove_all deletes without touching the real fonts behind it.
    std::error_code ignored;
    fs::remove_all(assets_, ignored);
  }

  Image* MakeImage(Vector2 size = {200, 200}) { return Panel("Picture", root(), {300, 300}, size, kTint); }

  // Counts the error lines logged since the last ClearLogs, or since the world began.
  int ErrorCount() const {
    int n = 0;
    for (const LogLine& line : world.logs()) n += line.level == LogLevel::Error;
    return n;
  }

  static constexpr Color kTint{0.5f, 0.75f, 1.0f, 1.0f};

 private:
  fs::path savedAssets_;
  fs::path assets_;
};

struct AspectCase {
  const char* what;
  Vector2 rect;
  Vector2 picture;     // texture size
  Vector2 spriteSize;  // 0: the texture's
  bool preserveAspect;
  Vector2 drawn;
};

TEST_F(PictureTest, RunTimeTexturesFillTheRectOrKeepTheirAspectInsideIt) {
  // With the aspect kept, the smaller of the two ratios sets the scale. A 50 x 25 picture in 200 x
  // 200 has ratios 4 and 8, so it is drawn at 4 times, 200 x 100. For 20 x 40 in 300 x 100 they
  // are 15 and 2.5, which gives 50 x 100.
  const AspectCase cases[] = {
      {"stretched", {200, 200}, {50, 25}, {0, 0}, false, {200, 200}},
      {"wide picture in a square", {200, 200}, {50, 25}, {0, 0}, true, {200, 100}},
      {"tall picture in a wide box", {300, 100}, {20, 40}, {0, 0}, true, {50, 100}},
      {"sprite size wins over the texture's", {200, 200}, {50, 50}, {100, 25}, true, {200, 50}},
  };
  for (const AspectCase& c : cases) {
    SCOPED_TRACE(c.what);
    Image* image = MakeImage(c.rect);
    image->sprite.texture = Texture::Create(static_cast<int>(c.picture.x), static_cast<int>(c.picture.y));
    image->sprite.width = static_cast<int>(c.spriteSize.x);
    image->sprite.height = static_cast<int>(c.spriteSize.y);
    image->preserveAspect = c.preserveAspect;
    image->cornerRadius = 8.0f;
    const Quads quads = Frame();
    ASSERT_EQ(quads.size(), 1u);
    const Quad& q = quads[0];
    EXPECT_EQ(q.texture, image->sprite.texture);
    EXPECT_TRUE(SameColor(q.color, kTint));
    EXPECT_NEAR(q.rect.size.x, c.drawn.x, 1e-3);
    EXPECT_NEAR(q.rect.size.y, c.drawn.y, 1e-3);
    // Centred in the widget's rectangle.
    const Rect r = RectOf(image);
    EXPECT_NEAR(q.rect.min.x + q.rect.size.x * 0.5f, r.center().x, 1e-3);
    EXPECT_NEAR(q.rect.min.y + q.rect.size.y * 0.5f, r.center().y, 1e-3);
    EXPECT_NEAR(q.cornerRadius, 8.0f, 1e-3);
    // Removes the image so that the next case again finds exactly one quad.
    Destroy(image->gameObject());
  }
}

TEST_F(PictureTest, NamedPictureLoadsFromTheAssetsOnce) {
  Image* image = MakeImage();
  image->sprite.name = "pics/house.png";
  const std::shared_ptr<Texture> first = Frame().at(0).texture;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width(), 4);
  EXPECT_EQ(first->height(), 2);
  // The same texture object on a second frame, not merely an equal one: the file was not loaded
  // again.
  EXPECT_EQ(Frame().at(0).texture, first);
  // A second image of the same picture shares it.
  Image* other = Panel("Other", root(), {600, 300}, {100, 100}, Colors::white);
  other->sprite.name = "pics/house.png";
  // Index 1 is the second image, since it was added to the canvas after the first.
  EXPECT_EQ(Frame().at(1).texture, first);
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(PictureTest, MissingOrRefusedNamesShowThePlainColourWithOneErrorLine) {
  // A file that does not exist, a path that climbs out of the assets folder, and an absolute path.
  for (const char* name : {"pics/nowhere.png", "../pics/house.png", "/etc/passwd"}) {
    SCOPED_TRACE(name);
    // Each name must account for its own error line, so lines from the previous name are dropped.
    world.ClearLogs();
    Image* image = MakeImage();
    image->sprite.name = name;
    // Several frames, because a lookup that failed afresh on each one would log three errors
    // instead of one.
    for (int frame = 0; frame < 3; ++frame) {
      const Quads quads = Frame();
      ASSERT_EQ(quads.size(), 1u);
      EXPECT_EQ(quads[0].texture, nullptr);
      EXPECT_TRUE(SameColor(quads[0].color, kTint));
    }
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(world.HasLog(name, LogLevel::Error));
    Destroy(image->gameObject());
  }
}

}  // namespace
}  // namespace ui_draw_testing
