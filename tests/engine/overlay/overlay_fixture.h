#pragma once
// A headless 1280 x 720 world with a game canvas under the overlay, and read-back helpers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
#include "engine/overlay/overlay.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/test_world.h"

namespace overlay_testing {

using namespace engine;

class OverlayTest : public ::testing::Test {
 protected:
  OverlayTest() { Screen::SetSize(1280, 720); }
  ~OverlayTest() override { Screen::SetSize(1280, 720); }

  Overlay& overlay() { return Overlay::Get(); }
  ScriptedInput& input() { return *InputService::Get().sourceAs<ScriptedInput>(); }

  // A button of the game, on a game canvas, centred at `center` in reference pixels; its clicks
  // are written to gameClicks.
  ui::Button* MakeGameButton(const std::string& name, Vector2 center, Vector2 size = {200, 100}) {
    if (!gameCanvas) gameCanvas = GameObject::Create("Game Canvas")->AddComponent<ui::Canvas>();
    GameObject* go = GameObject::Create(name, gameCanvas->transform());
    ui::RectTransform* rt = go->AddComponent<ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = center;
    rt->sizeDelta = size;
    go->AddComponent<ui::Image>();
    ui::Button* button = go->AddComponent<ui::Button>();
    button->onClick.AddListener([this, name] { gameClicks.push_back(name); });
    return button;
  }

  // The screen rectangle of the active object of that name (an empty one when there is none).
  static ui::Rect RectOf(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go ? ui::PlacementOf(go).rect : ui::Rect{};
  }
  static std::string TextOf(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    ui::Text* text = go ? go->GetComponent<ui::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
  std::vector<OverlayKind> Kinds() {
    std::vector<OverlayKind> kinds;
    for (const OverlayItem& item : overlay().Shown()) kinds.push_back(item.kind);
    return kinds;
  }
  OverlayItem ItemWithId(int id) {
    for (const OverlayItem& item : overlay().Shown()) {
      if (item.id == id) return item;
    }
    ADD_FAILURE() << "nothing with id " << id << " is shown";
    return {};
  }

  testing_support::TestWorld world;
  ui::Canvas* gameCanvas = nullptr;
  std::vector<std::string> gameClicks;
};

}  // namespace overlay_testing
