#pragma once
// Scene helpers shared by the render tests: a camera, a sun, boxes, and pixel reading.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_service.h"
#include "engine/window/window.h"
#include "engine/window/window_service.h"
#include "support/test_world.h"
#include "virtual_display.h"

namespace render_test {

inline engine::Camera* MakeCamera(const engine::Vector3& position, const engine::Vector3& eulerDegrees = {}) {
  engine::GameObject* go = engine::GameObject::Create("Camera");
  go->tag = engine::Camera::kMainCameraTag;
  go->transform()->SetPosition(position);
  go->transform()->SetEulerAngles(eulerDegrees);
  return go->AddComponent<engine::Camera>();
}

inline engine::Light* MakeSun(const engine::Vector3& direction, float intensity = 1.0f) {
  engine::GameObject* go = engine::GameObject::Create("Sun");
  go->transform()->SetForward(direction);
  auto* light = go->AddComponent<engine::Light>();
  light->intensity = intensity;
  return light;
}

inline std::shared_ptr<engine::Mesh> UnitBox() { return engine::MeshBuilder().AddBox(engine::Vec3::one).Build(); }

inline std::shared_ptr<engine::Material> Plain(const engine::Color& color) {
  auto m = std::make_shared<engine::Material>();
  m->color = color;
  return m;
}

inline engine::MeshRenderer* MakeRenderer(std::shared_ptr<engine::Mesh> mesh,
                                          std::shared_ptr<engine::Material> material, const engine::Vector3& position,
                                          const std::string& name = "Box") {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetPosition(position);
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->SetMaterial(std::move(material));
  return r;
}

struct Rgb {
  int r, g, b;
  int brightness() const { return r + g + b; }
};

inline Rgb PixelAt(const engine::FrameImage& image, int x, int y) {
  EXPECT_TRUE(x >= 0 && y >= 0 && x < image.width && y < image.height) << x << ", " << y << " is off the frame";
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return {-1, -1, -1};
  const uint8_t* p = image.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

// Within `tolerance` per channel of a colour given as 0..1.
inline ::testing::AssertionResult Near(const Rgb& got, const engine::Color& want, int tolerance = 3) {
  const int r = static_cast<int>(want.r * 255.0f + 0.5f), g = static_cast<int>(want.g * 255.0f + 0.5f),
            b = static_cast<int>(want.b * 255.0f + 0.5f);
  if (std::abs(got.r - r) <= tolerance && std::abs(got.g - g) <= tolerance && std::abs(got.b - b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << got.r << ", " << got.g << ", " << got.b << ") is not near (" << r
                                       << ", " << g << ", " << b << ")";
}

// One hidden window for the whole test process, never closed, as the game keeps one window for
// its whole run (closing GL windows would also unload the GL driver between tests). Null where
// there is no display.
inline std::shared_ptr<engine::Window> SharedWindow(int width, int height) {
  static auto* window = new std::shared_ptr<engine::Window>(
      VirtualDisplay::Shared().available()
          ? engine::Window::Create(
                {.title = "render test", .width = width, .height = height, .vsync = false, .hidden = true})
          : nullptr);
  return *window;
}

// A headless test world with the shared window and the GL renderer, skipped where no display can
// be had. Each test starts from a windowed kWidth x kHeight window with no events waiting.
class GlSceneTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  void SetUp() override {
    if (!VirtualDisplay::Shared().available()) GTEST_SKIP() << VirtualDisplay::Shared().problem();
    world = std::make_unique<testing_support::TestWorld>();
    window = SharedWindow(kWidth, kHeight);
    if (!window) GTEST_SKIP() << "No GL window could be opened on the display";
    if (window->fullScreen()) window->SetFullScreen(false);
    SDL_SetWindowSize(window->sdlWindow(), kWidth, kHeight);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_EQ(window->drawableSize().width, kWidth);
    ASSERT_TRUE(engine::WindowService::Install(world->engine(), window));
    renderer = &engine::RenderService::Get();
    ASSERT_EQ(renderer->backend().name(), "gl");
  }

  void TearDown() override {
    renderer = nullptr;
    window.reset();
    world.reset();
  }

  // Runs one frame and returns what it drew.
  const engine::FrameImage& Frame() {
    renderer->CaptureNextFrame();
    world->Step();
    const engine::FrameImage* image = renderer->lastCapture();
    EXPECT_NE(image, nullptr);
    static const engine::FrameImage none;
    return image ? *image : none;
  }

  // The pixel where a world point lands on the window.
  Rgb PixelOf(const engine::FrameImage& image, const engine::Vector3& world) {
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return PixelAt(image, static_cast<int>(s.x), static_cast<int>(s.y));
  }

  std::unique_ptr<testing_support::TestWorld> world;
  std::shared_ptr<engine::Window> window;
  engine::RenderService* renderer = nullptr;
};

}  // namespace render_test
