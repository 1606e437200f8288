// The 2D list on a real frame: rectangles, rounded corners, textures, order, and texture updates.

#include <gtest/gtest.h>

#include "engine/render/gl/gl_render_backend.h"
#include "render_scene.h"

using namespace engine;
using namespace render_test;

namespace {

// Draws filled rectangles and textures through the renderer's 2D list and checks the pixels of the
// finished frame. The fixture adds a camera that clears to opaque black, so a pixel that nothing
// covers reads as black and blending results are easy to predict. Tests either queue shapes
// through draw() before calling Frame(), which uses them up, or register passes that are called
// again for each frame until removed.
class GlDraw2D : public GlSceneTest {
 protected:
  void SetUp() override {
    GlSceneTest::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the camera
    // would still be set up for a skipped test.
    if (IsSkipped()) return;
    Camera* camera = MakeCamera(Vec3::zero);
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = Color(0, 0, 0, 1);
  }
  Draw2D& draw() { return renderer->draw2D(); }
};

TEST_F(GlDraw2D, RectanglesLandInPixelsFromTheBottomLeftInSubmissionOrder) {
  // Rectangles are given as corner and size, so this one spans x 10 to 110 and y 20 to 70.
  draw().FillRect({{10, 20}, {100, 50}}, Color(1, 0, 0, 1));
  draw().FillRect({{60, 40}, {100, 50}}, Color(0, 0, 1, 1));  // over the red one
  draw().FillRect({{200, 100}, {40, 40}}, Color(0, 1, 0, 0.5f));
  const FrameImage& image = Frame();
  EXPECT_TRUE(Near(PixelAt(image, 15, 25), Color(1, 0, 0, 1)));
  // Pixel (109, 60) lies in both rectangles; blue wins because it was submitted later.
  EXPECT_TRUE(Near(PixelAt(image, 109, 60), Color(0, 0, 1, 1)));
  EXPECT_TRUE(Near(PixelAt(image, 150, 85), Color(0, 0, 1, 1)));
  EXPECT_TRUE(Near(PixelAt(image, 9, 25), Color(0, 0, 0, 1)));
  EXPECT_TRUE(Near(PixelAt(image, 15, 19), Color(0, 0, 0, 1)));
  EXPECT_TRUE(Near(PixelAt(image, 220, 120), Color(0, 0.5f, 0, 1)));  // half over black
  // The list is for one frame only.
  EXPECT_TRUE(Near(PixelAt(Frame(), 15, 25), Color(0, 0, 0, 1)));
}

TEST_F(GlDraw2D, RoundedCornersLeaveTheCornersClear) {
  draw().FillRect({{50, 50}, {120, 80}}, Color(1, 1, 1, 1), 20.0f);
  const FrameImage& image = Frame();
  // The arc's centre is (70, 70). Pixel (51, 51) is about 26 away from it, beyond the radius of
  // 20, while (57, 57) below is about 18 away.
  EXPECT_TRUE(Near(PixelAt(image, 51, 51), Color(0, 0, 0, 1)));  // inside the square corner, outside the arc
  EXPECT_TRUE(Near(PixelAt(image, 168, 128), Color(0, 0, 0, 1)));
  EXPECT_TRUE(Near(PixelAt(image, 70, 51), Color(1, 1, 1, 1)));  // along the straight edge
  EXPECT_TRUE(Near(PixelAt(image, 57, 57), Color(1, 1, 1, 1)));  // inside the arc
  EXPECT_TRUE(Near(PixelAt(image, 110, 90), Color(1, 1, 1, 1)));
}

TEST_F(GlDraw2D, TexturesShowTheRightWayUpAndFollowUpdates) {
  // 2 x 2: red, green on the bottom row; blue, white on the top row.
  const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  auto texture = Texture::Create(2, 2, pixels);
  texture->smooth = false;
  // Samples the middle of each quarter in the same order as the texels, so q[i] belongs to texel
  // i.
  auto quadrants = [&](const FrameImage& image) {
    return std::vector<Rgb>{PixelAt(image, 125, 125), PixelAt(image, 175, 125), PixelAt(image, 125, 175),
                            PixelAt(image, 175, 175)};
  };
  draw().DrawTexture({{100, 100}, {100, 100}}, texture);
  auto q = quadrants(Frame());
  EXPECT_TRUE(Near(q[0], Color(1, 0, 0, 1)));
  EXPECT_TRUE(Near(q[1], Color(0, 1, 0, 1)));
  EXPECT_TRUE(Near(q[2], Color(0, 0, 1, 1)));
  EXPECT_TRUE(Near(q[3], Color(1, 1, 1, 1)));

  // A changed texel reaches the GPU; a tint multiplies.
  ASSERT_TRUE(texture->Update({1, 1, 1, 1}, std::vector<uint8_t>{255, 255, 0, 255}));
  // The previous Frame() used up the list, so the quad has to be submitted again.
  draw().DrawTexture({{100, 100}, {100, 100}}, texture, Color(1, 1, 1, 1));
  // The last argument limits sampling to the bottom left quarter, the red texel; red times 0.5
  // grey gives (0.5, 0, 0).
  draw().DrawTexture({{0, 0}, {50, 50}}, texture, Color(0.5f, 0.5f, 0.5f, 1), {{0.0f, 0.0f}, {0.5f, 0.5f}});
  const FrameImage& image = Frame();
  q = quadrants(image);
  EXPECT_TRUE(Near(q[3], Color(1, 1, 0, 1)));
  EXPECT_TRUE(Near(PixelAt(image, 25, 25), Color(0.5f, 0, 0, 1)));
  EXPECT_EQ(renderer->stats().drawCalls, 1);  // both quads share the texture
}

TEST_F(GlDraw2D, PassesDrawEveryFrameLowestOrderFirstOverTheScene) {
  MakeRenderer(UnitBox(), Plain(Color(1, 1, 1, 1)), {0, 0, 3});
  // The higher order is registered first, so red on top proves that order decides and not
  // registration.
  const int overlay = renderer->AddDrawPass(100, [](Draw2D& d) {
    d.FillRect({{0, 0}, {160, 240}}, Color(1, 0, 0, 1));
  });
  renderer->AddDrawPass(0, [](Draw2D& d) { d.FillRect({{0, 0}, {320, 240}}, Color(0, 0, 1, 1)); });
  for (int frame = 0; frame < 2; ++frame) {
    const FrameImage& image = Frame();
    EXPECT_TRUE(Near(PixelAt(image, 80, 120), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(PixelAt(image, 240, 120), Color(0, 0, 1, 1)));
  }
  renderer->RemoveDrawPass(overlay);
  EXPECT_TRUE(Near(PixelAt(Frame(), 80, 120), Color(0, 0, 1, 1)));
}

TEST_F(GlDraw2D, ProgramsAreCompiledWhenAFrameFirstNeedsThemAndTheRestOnceTheStartIsOver) {
  auto* backend = dynamic_cast<GlRenderBackend*>(&renderer->backend());
  ASSERT_NE(backend, nullptr);
  EXPECT_EQ(backend->builtPrograms(), 0);
  const int panel = renderer->AddDrawPass(0, [](Draw2D& d) { d.FillRect({{10, 10}, {40, 30}}, Color(1.0f)); });
  world->Step();
  EXPECT_EQ(backend->builtPrograms(), 1);  // the interface only: no camera, no scene
  renderer->RemoveDrawPass(panel);
  // The panel is gone and the test adds no mesh, so the remaining programs get built without a
  // draw that needs them.
  world->Step(40);
  EXPECT_EQ(backend->builtPrograms(), 4);
}

}  // namespace
