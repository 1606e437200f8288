// A render resolution of another shape than the window: the frame is drawn at that size and shown
// scaled to fit between black bars, pointers land on the picture's pixels, screenshots keep its size.

#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/image_io.h"
#include "render_scene.h"

using namespace engine;
using namespace render_test;

namespace {

const Color kSky(0.2f, 0.4f, 0.6f, 1.0f);
const Color kMarker(1.0f, 0.0f, 0.0f, 1.0f);
const Color kBlack(0.0f, 0.0f, 0.0f, 1.0f);

class RenderResolution : public GlSceneTest {
 protected:
  void SetUp() override {
    GlSceneTest::SetUp();
    if (IsSkipped()) return;
    Camera* camera = MakeCamera(Vec3::zero);
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = kSky;
  }

  // Makes the window `size` and waits until it reports it.
  void ResizeWindow(Resolution size) {
    SDL_SetWindowSize(window->sdlWindow(), size.width, size.height);
    ASSERT_TRUE(world->StepUntil([&] { return window->drawableSize().width == size.width; }, 60));
  }

  void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    const Uint32 id = SDL_GetWindowID(window->sdlWindow());
    if (type == SDL_MOUSEMOTION) {
      e.motion = {type, 0, id, 0, 0, x, y, 0, 0};
    } else {
      e.button = {type, 0, id, 0, SDL_BUTTON_LEFT, static_cast<Uint8>(type == SDL_MOUSEBUTTONDOWN), 1, 0, x, y};
    }
    SDL_PushEvent(&e);
  }

  void PushFinger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 1;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1.0f;
    e.tfinger.windowID = SDL_GetWindowID(window->sdlWindow());
    SDL_PushEvent(&e);
  }
};

TEST_F(RenderResolution, PictureIsCentredBetweenBlackBarsAndKeepsItsShape) {
  struct Case {
    const char* name;
    Resolution window;
    Resolution render;
    ScreenRect picture;  // in window pixels, from the bottom left
  };
  const Case cases[] = {
      {"wide picture, bars above and below", {320, 240}, {160, 90}, {0, 30, 320, 180}},
      {"tall picture, bars at the sides", {320, 240}, {100, 200}, {100, 0, 120, 240}},
      {"window resized afterwards", {400, 200}, {160, 90}, {22, 0, 356, 200}},
  };
  for (const Case& c : cases) {
    for (int quality : {2, 4}) {  // without and with anti-aliasing
      SCOPED_TRACE(std::string(c.name) + ", quality level " + std::to_string(quality));
      QualitySettings::SetQualityLevel(quality);
      Screen::SetResolution(c.render.width, c.render.height, false);
      ResizeWindow(c.window);
      ASSERT_EQ(Screen::width(), c.render.width);
      ASSERT_EQ(Screen::height(), c.render.height);
      // The interface sees the render resolution: this covers the picture's bottom-left quarter.
      renderer->draw2D().FillRect({{0, 0}, {c.render.width / 2.0f, c.render.height / 2.0f}}, kMarker);
      renderer->CaptureNextWindow();
      const FrameImage& frame = Frame();
      const FrameImage* shown = renderer->lastWindowCapture();
      ASSERT_NE(shown, nullptr);

      EXPECT_EQ(frame.width, c.render.width);
      EXPECT_EQ(frame.height, c.render.height);
      EXPECT_TRUE(Near(PixelAt(frame, c.render.width * 3 / 4, c.render.height * 3 / 4), kSky));
      EXPECT_TRUE(Near(PixelAt(frame, c.render.width / 4, c.render.height / 4), kMarker));

      ASSERT_EQ(shown->width, c.window.width);
      ASSERT_EQ(shown->height, c.window.height);
      const ScreenRect& p = c.picture;
      EXPECT_TRUE(Near(PixelAt(*shown, p.x + p.width * 3 / 4, p.y + p.height * 3 / 4), kSky));
      EXPECT_TRUE(Near(PixelAt(*shown, p.x + p.width / 4, p.y + p.height / 4), kMarker));
      // Just inside each edge of the picture, and on the bars beyond it.
      EXPECT_TRUE(Near(PixelAt(*shown, p.x + 1, p.y + p.height - 2), kSky));
      EXPECT_TRUE(Near(PixelAt(*shown, p.x + p.width - 2, p.y + 1), kSky));
      EXPECT_TRUE(Near(PixelAt(*shown, p.x + 1, p.y + 1), kMarker));
      if (p.y > 0) {
        EXPECT_TRUE(Near(PixelAt(*shown, c.window.width / 2, p.y - 1), kBlack));
        EXPECT_TRUE(Near(PixelAt(*shown, c.window.width / 2, p.y + p.height), kBlack));
        EXPECT_TRUE(Near(PixelAt(*shown, 0, 0), kBlack));
      }
      if (p.x > 0) {
        EXPECT_TRUE(Near(PixelAt(*shown, p.x - 1, c.window.height / 2), kBlack));
        EXPECT_TRUE(Near(PixelAt(*shown, p.x + p.width, c.window.height / 2), kBlack));
        EXPECT_TRUE(Near(PixelAt(*shown, c.window.width - 1, c.window.height - 1), kBlack));
      }
    }
  }
}

TEST_F(RenderResolution, PointerPositionsLandOnThePicturesPixelsAndBarsTakeNoPresses) {
  // 160 x 90 shown at twice its size on a 320 x 240 window: 30 rows of bar above and below.
  Screen::SetResolution(160, 90, false);
  world->Step();
  struct Move {
    int x, y;  // window points, from the top left
    Vector2 expected;
  };
  const Move moves[] = {{160, 120, {80, 45}}, {2, 32, {1, 89}}, {300, 200, {150, 5}}, {160, 10, {80, 100}}};
  for (const Move& m : moves) {
    PushMouse(SDL_MOUSEMOTION, m.x, m.y);
    world->Step();
    EXPECT_NEAR(Input::mousePosition().x, m.expected.x, 1.0f) << m.x << ", " << m.y;
    EXPECT_NEAR(Input::mousePosition().y, m.expected.y, 1.0f) << m.x << ", " << m.y;
  }

  // The pointer is over the bar now: a press there is nobody's.
  PushMouse(SDL_MOUSEBUTTONDOWN, 160, 10);
  world->Step();
  EXPECT_FALSE(Input::GetMouseButton(0));
  PushMouse(SDL_MOUSEBUTTONUP, 160, 10);
  PushMouse(SDL_MOUSEMOTION, 160, 120);
  PushMouse(SDL_MOUSEBUTTONDOWN, 160, 120);
  world->Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // Let go over the bar: the release still arrives.
  PushMouse(SDL_MOUSEMOTION, 160, 235);
  PushMouse(SDL_MOUSEBUTTONUP, 160, 235);
  world->Step();
  EXPECT_FALSE(Input::GetMouseButton(0));

  // Fingers, as fractions of the window.
  PushFinger(SDL_FINGERDOWN, 0.5f, 0.05f);
  world->Step();
  EXPECT_EQ(Input::touchCount(), 0);
  PushFinger(SDL_FINGERUP, 0.5f, 0.05f);
  PushFinger(SDL_FINGERDOWN, 0.25f, 0.5f);
  world->Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_NEAR(Input::GetTouch(0).position.x, 40.0f, 0.01f);
  EXPECT_NEAR(Input::GetTouch(0).position.y, 45.0f, 0.01f);
  PushFinger(SDL_FINGERUP, 0.25f, 0.5f);
  world->Step();
}

TEST_F(RenderResolution, ScreenshotsHoldThePictureAtTheRenderResolution) {
  Screen::SetResolution(200, 100, false);
  const auto asked = world->dataDir() / "asked.png";
  renderer->RequestScreenshot(asked);
  world->Step();
  SDL_Event f12{};
  f12.type = SDL_KEYDOWN;
  f12.key.keysym.sym = SDLK_F12;
  f12.key.keysym.scancode = SDL_SCANCODE_F12;
  SDL_PushEvent(&f12);
  world->Step();
  world->Step();
  for (const auto& file : {asked, world->dataDir() / "screenshot-1.png"}) {
    SCOPED_TRACE(file.filename().string());
    const auto picture = LoadImage(file);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 200);
    EXPECT_EQ(picture->height(), 100);
    for (size_t corner : {size_t{0}, picture->pixels().size() - 4}) {
      const uint8_t* p = picture->pixels().data() + corner;
      EXPECT_TRUE(Near({p[0], p[1], p[2]}, kSky));
    }
  }
}

TEST_F(RenderResolution, WindowSizeAndModeStayThePlayers) {
  Screen::SetResolution(160, 90, true);
  world->Step();
  world->Step();
  EXPECT_FALSE(window->fullScreen());
  EXPECT_FALSE(Screen::fullScreen());  // reported back as the window really is
  EXPECT_EQ(window->drawableSize().width, kWidth);
  EXPECT_EQ(window->drawableSize().height, kHeight);

  // F11 is still the player's, and the picture keeps its resolution in full screen.
  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  f11.key.keysym.scancode = SDL_SCANCODE_F11;
  SDL_PushEvent(&f11);
  world->Step();
  EXPECT_TRUE(window->fullScreen());
  EXPECT_TRUE(Screen::fullScreen());
  EXPECT_EQ(Screen::width(), 160);
  EXPECT_EQ(Frame().width, 160);
  window->SetFullScreen(false);
}

TEST(HeadlessRenderResolution, ScreenReportsItAndNothingIsDrawn) {
  testing_support::TestWorld world;
  RenderService& renderer = RenderService::Get();
  Screen::SetResolution(640, 360, true);
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(Screen::height(), 360);
  EXPECT_EQ(Screen::currentResolution().width, 640);
  world.Step();
  EXPECT_EQ(renderer.backend().name(), "none");
  EXPECT_EQ(renderer.lastFrame().width, 640);
  EXPECT_EQ(renderer.lastFrame().height, 360);
  EXPECT_EQ(renderer.stats().drawCalls, 0);
  // A size reported for the surface itself ends the render resolution.
  Screen::SetSize(800, 600);
  EXPECT_FALSE(Screen::renderResolution());
  EXPECT_EQ(Screen::width(), 800);
}

}  // namespace
