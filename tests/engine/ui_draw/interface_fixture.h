/*
 * Gives interface tests a canvas and a render backend that copies the overlay quads of each drawn
 * frame into a list shared with the fixture. A test puts widgets under root(), calls Frame() to
 * step the world once, then picks quads out by texture or colour and compares their extent with
 * the widget's placed rectangle. The render service owns the backend, but both sides hold the
 * list, so it can be read after the step. Each draw overwrites that list, so quads needed across
 * frames must be copied.
 */
#pragma once
// A headless 1280 x 720 world whose renderer keeps the 2D list of each frame, so tests read what
// the interface pass drew without a GPU.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
#include "engine/render/render_service.h"
#include "support/test_world.h"
#include "widget_builder.h"

namespace ui_draw_testing {

using Quad = Draw2D::Quad;
using Quads = std::vector<Quad>;

// Draws nothing; remembers the frame's 2D list.
class RecordingBackend : public RenderBackend {
 public:
  explicit RecordingBackend(std::shared_ptr<Quads> sink) : sink_(std::move(sink)) {}
  std::string_view name() const override { return "recording"; }
  int maxAntiAliasing() const override { return 0; }
  // A frame without an overlay empties the list, so quads of an earlier frame can't pass for new
  // ones.
  int Draw(const RenderFrame& frame) override {
    *sink_ = frame.overlay ? frame.overlay->quads() : Quads{};
    return 0;
  }
  bool ReadPixels(FrameImage&) override { return false; }
  void Present() override {}

 private:
  std::shared_ptr<Quads> sink_;
};

// Alpha counts like the other channels: with the default tolerance 0.5 matches 0.5005 but not
// 0.502.
inline bool SameColor(const Color& a, const Color& b, float tolerance = 1e-3f) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), Color(tolerance)));
}

inline float Brightness(const Color& c) { return c.r + c.g + c.b; }

inline Quads PlainQuads(const Quads& quads) {
  Quads out;
  std::copy_if(quads.begin(), quads.end(), std::back_inserter(out), [](const Quad& q) { return !q.texture; });
  return out;
}

inline Quads WithTexture(const Quads& quads, const std::shared_ptr<Texture>& texture) {
  Quads out;
  std::copy_if(quads.begin(), quads.end(), std::back_inserter(out),
               [&](const Quad& q) { return q.texture == texture; });
  return out;
}

inline Quads WithColor(const Quads& quads, const Color& color) {
  Quads out;
  std::copy_if(quads.begin(), quads.end(), std::back_inserter(out),
               [&](const Quad& q) { return SameColor(q.color, color); });
  return out;
}

// The box around a set of quads.
inline PixelRect Extent(const Quads& quads) {
  if (quads.empty()) return {};
  // Starts inside out, so the first quad sets both corners.
  Vector2 lo(1e9f), hi(-1e9f);
  for (const Quad& q : quads) {
    lo = glm::min(lo, q.rect.min);
    hi = glm::max(hi, q.rect.min + q.rect.size);
  }
  return {lo, hi - lo};
}

inline bool Inside(const PixelRect& inner, const Rect& outer, float slack = 0.5f) {
  return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
         inner.min.x + inner.size.x <= outer.max().x + slack && inner.min.y + inner.size.y <= outer.max().y + slack;
}

class InterfaceTest : public ::testing::Test {
 protected:
  InterfaceTest() {
    Screen::SetSize(1280, 720);
    RenderService::Get().SetBackend(std::make_unique<RecordingBackend>(drawn_));
    canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
  }
  // The screen size outlives the fixture, so a test that changed it must not pass it on.
  ~InterfaceTest() override { Screen::SetSize(1280, 720); }

  // Runs one frame and returns its 2D list.
  const Quads& Frame() {
    world.Step();
    return *drawn_;
  }

  ScriptedInput& input() { return *InputService::Get().sourceAs<ScriptedInput>(); }
  Transform* root() { return canvas->transform(); }
  static Rect RectOf(const Component* c) { return RectOf(c->gameObject()); }
  static Rect RectOf(const GameObject* go) { return PlacementOf(go).rect; }

  testing_support::TestWorld world;
  Canvas* canvas = nullptr;

 private:
  // Initialised before the constructor body runs, so the backend never receives a null list.
  std::shared_ptr<Quads> drawn_ = std::make_shared<Quads>();
};

}  // namespace ui_draw_testing
