/*
 * Drives a small menu with scripted key taps and checks where the focus goes and which widgets
 * react. The fixture lays out three buttons and a slider, Tap plays one key over one world step,
 * and focused() reads the result from the event system. Button reactions arrive in the `events`
 * list that the scene fixture fills. Focus carries over from tap to tap, so the order of taps
 * within a test matters.
 */
#include "engine/ui/slider.h"
#include "engine/ui/ui_simulation.h"
#include "ui_scene.h"

namespace ui_testing {
namespace {

// A menu column: "Play" above "Garage" above "Quit", and a volume slider right of "Garage".
class KeyboardTest : public UiScene {
 protected:
  KeyboardTest() {
    play = MakeButton("Play", {640, 500});
    garage = MakeButton("Garage", {640, 380});
    quit = MakeButton("Quit", {640, 260});
    volume = Make<Slider>("Volume", {1000, 380}, {300, 40});
  }

  // Shift goes down before the step and is let go after it, so the step that handles the key sees
  // Shift held.
  void Tap(KeyCode key, bool shift = false) {
    if (shift) input().PressKey(KeyCode::LeftShift);
    input().TapKey(key);
    world.Step();
    if (shift) input().ReleaseKey(KeyCode::LeftShift);
  }
  Selectable* focused() const { return EventSystem::Get().focused(); }

  Button *play = nullptr, *garage = nullptr, *quit = nullptr;
  Slider* volume = nullptr;
};

TEST_F(KeyboardTest, TabAndArrowsMoveTheFocusAndReturnPresses) {
  struct Step {
    KeyCode key;
    bool shift;
    const char* focus;  // null: nothing focused
  };
  // Each row continues from the focus the previous row left. Tab visits Volume before Quit
  // although Quit was made first, so the order follows the layout, not creation, and it wraps
  // round at both ends.
  const Step steps[] = {
      {KeyCode::DownArrow, false, nullptr},  // arrows alone do not start keyboard use
      {KeyCode::Tab, false, "Play"},         {KeyCode::Tab, false, "Garage"},
      {KeyCode::Tab, false, "Volume"},       {KeyCode::Tab, false, "Quit"},
      {KeyCode::Tab, false, "Play"},         {KeyCode::Tab, true, "Quit"},
      {KeyCode::UpArrow, false, "Garage"},   {KeyCode::RightArrow, false, "Volume"},
      {KeyCode::LeftArrow, false, "Volume"},  // the slider uses Left and Right itself
      {KeyCode::DownArrow, false, "Quit"},
  };
  for (const Step& s : steps) {
    Tap(s.key, s.shift);
    // No focus becomes an empty name, which matches the empty string used for a null `focus`
    // below.
    const std::string name = focused() ? focused()->gameObject()->name : "";
    EXPECT_EQ(name, s.focus ? s.focus : "") << "after key " << static_cast<int>(s.key);
  }
  EXPECT_EQ(quit->currentSelectionState(), SelectionState::Selected);
  Tap(KeyCode::Return);
  Tap(KeyCode::Space);
  // Keys produce a click without the "down" and "up" entries that a pointer press leaves.
  EXPECT_EQ(events, (std::vector<std::string>{"Quit click", "Quit click"}));
}

TEST_F(KeyboardTest, SliderStepsWithLeftAndRight) {
  volume->maxValue = 1.0f;
  volume->SetValue(0.5f);
  // Three tabs pass Play and Garage to reach the slider.
  Tap(KeyCode::Tab);
  Tap(KeyCode::Tab);
  Tap(KeyCode::Tab);
  ASSERT_EQ(focused(), volume);
  Tap(KeyCode::RightArrow);
  // One step is a tenth of the range here: 0.5 + 0.1 = 0.6.
  EXPECT_NEAR(volume->value(), 0.6f, 1e-5);
  volume->wholeNumbers = true;
  volume->maxValue = 10.0f;
  Tap(KeyCode::LeftArrow);
  // A step of 1 down lands on 0 either way: from 0.6 rounded to 1 directly, or from 0.6 itself by
  // clamping -0.4.
  EXPECT_FLOAT_EQ(volume->value(), 0.0f);
}

TEST_F(KeyboardTest, HiddenAndCoveredWidgetsAreSkipped) {
  garage->gameObject()->SetActive(false);
  GameObject* shade = GameObject::Create("Shade", canvas->transform());
  RectTransform* rt = shade->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->anchoredPosition = {1000, 380};  // over the slider
  // Spans 800 to 1200 by 330 to 430, which covers the whole slider at 850 to 1150 by 360 to 400.
  rt->sizeDelta = {400, 100};
  shade->AddComponent<Image>();

  Tap(KeyCode::Tab);
  Tap(KeyCode::Tab);
  // With Garage hidden and Volume covered, the tab order shrinks to Play and Quit, so the next Tab
  // wraps to Play.
  EXPECT_EQ(focused(), quit);
  Tap(KeyCode::Tab);
  EXPECT_EQ(focused(), play);
}

TEST_F(KeyboardTest, PointerPressTakesTheFocusAway) {
  Tap(KeyCode::Tab);
  ASSERT_EQ(focused(), play);
  ui::Click(quit);
  EXPECT_EQ(focused(), nullptr);
  Tap(KeyCode::Space);  // the ride's horn key must not press anything now
  EXPECT_EQ(events, (std::vector<std::string>{"Quit down", "Quit up", "Quit click"}));
}

}  // namespace
}  // namespace ui_testing
