#pragma once
// A 1280 x 720 window with one canvas, and widgets placed by their centre in reference pixels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/test_world.h"

namespace ui_testing {

using namespace engine;
using namespace engine::ui;

class UiScene : public ::testing::Test {
 protected:
  UiScene() {
    Screen::SetSize(1280, 720);
    canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
  }
  ~UiScene() override { Screen::SetSize(1280, 720); }

  // A widget with an Image (so it is drawn and catches pointers) on `parent`, or on the canvas.
  template <class T>
  T* Make(const std::string& name, Vector2 center, Vector2 size = {100, 100}, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent ? parent : canvas->transform());
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = center;
    rt->sizeDelta = size;
    go->AddComponent<Image>();
    return go->AddComponent<T>();
  }

  // A button that writes its clicks into `events` as "<name> click", and its presses and releases.
  Button* MakeButton(const std::string& name, Vector2 center, Vector2 size = {100, 100}, Transform* parent = nullptr) {
    Button* b = Make<Button>(name, center, size, parent);
    b->onClick.AddListener([this, name] { events.push_back(name + " click"); });
    b->onPointerDown.AddListener([this, name] { events.push_back(name + " down"); });
    b->onPointerUp.AddListener([this, name] { events.push_back(name + " up"); });
    return b;
  }

  ScriptedInput& input() { return *InputService::Get().sourceAs<ScriptedInput>(); }

  testing_support::TestWorld world;
  Canvas* canvas = nullptr;
  std::vector<std::string> events;
};

}  // namespace ui_testing
