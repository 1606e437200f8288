/*
 * Checks the value widgets: slider, dropdown and toggle. Each section has a fixture that builds
 * the widget and records its change notifications in a list, so a test can tell a value that moved
 * from a listener that was told. The setters with "WithoutNotify" change the value and leave the
 * list alone, which the tests also use to prepare a state. Clicks and drags go through the ui
 * helpers, and a world step is taken where objects must have gone.
 */
#include "engine/ui/dropdown.h"
#include "engine/ui/dropdown_item.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_simulation.h"
#include "ui_scene.h"

namespace ui_testing {
namespace {

// --- Slider: the steering-speed and volume controls ---

class SliderTest : public UiScene {
 protected:
  SliderTest() {
    slider = Make<Slider>("SteerSpeed", {640, 360}, {400, 40});
    slider->maxValue = 10.0f;
    // Values land here in the order they are announced, so the list shows both how many
    // notifications came and what they carried.
    slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
  }
  Slider* slider = nullptr;
  std::vector<float> changes;
};

struct SliderCase {
  bool wholeNumbers;
  float set;
  float value;
};

TEST_F(SliderTest, ValueIsClampedAndRounded) {
  const SliderCase cases[] = {
      {false, 12.0f, 10.0f}, {false, -3.0f, 0.0f}, {false, 2.25f, 2.25f},
      {true, 3.4f, 3.0f},    {true, 3.6f, 4.0f},   {true, 11.0f, 10.0f},
  };
  for (const SliderCase& c : cases) {
    slider->wholeNumbers = c.wholeNumbers;
    // Puts every case on the same starting value, so none depends on the result of the one before.
    slider->SetValueWithoutNotify(5.0f);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.value) << "set " << c.set << " whole " << c.wholeNumbers;
  }
}

TEST_F(SliderTest, ListenersHearOnlyRealChanges) {
  slider->wholeNumbers = true;
  slider->SetValue(5.0f);
  slider->SetValue(5.0f);
  slider->SetValue(5.2f);  // rounds to the same value
  slider->SetValue(40.0f);
  slider->SetValue(11.0f);  // clamps to the same value
  slider->SetValueWithoutNotify(2.0f);
  // Setting 5 is heard; 5 again and 5.2, which rounds to 5, are not. 40 clamps to 10 and is heard,
  // 11 clamps to the same 10 and is not, and the silent 2 moves the value without an entry.
  EXPECT_EQ(changes, (std::vector<float>{5.0f, 10.0f}));
  EXPECT_FLOAT_EQ(slider->value(), 2.0f);
}

TEST_F(SliderTest, DraggingFollowsThePointerAlongTheRectangle) {
  ASSERT_TRUE(ui::DragSlider(slider, 7.5f));
  EXPECT_NEAR(slider->value(), 7.5f, 1e-3);
  EXPECT_NEAR(slider->normalizedValue(), 0.75f, 1e-4);
  // The whole drag counts as one change.
  ASSERT_EQ(changes.size(), 1u);

  slider->interactable = false;
  // A slider that is not interactable refuses the drag and keeps its value.
  EXPECT_FALSE(ui::DragSlider(slider, 2.0f));
  EXPECT_NEAR(slider->value(), 7.5f, 1e-3);
}

// --- Dropdown: the steer and throttle mode choices ---

class DropdownTest : public UiScene {
 protected:
  DropdownTest() {
    dropdown = Make<Dropdown>("SteerModeDrop", {640, 400}, {300, 40});
    caption = GameObject::Create("Label", dropdown->transform())->AddComponent<Text>();
    dropdown->captionText = caption;
    dropdown->AddOptions({"Accelerometer", "Buttons", "SteeringWheel"});
    dropdown->onValueChanged.AddListener([this](int v) { chosen.push_back(v); });
    // Placed clear of the open list: the dropdown's lower edge is at 380 and three rows of 40
    // reach down to 260, while this button ends at 150.
    other = MakeButton("Other", {640, 100});
  }
  Dropdown* dropdown = nullptr;
  Text* caption = nullptr;
  Button* other = nullptr;
  std::vector<int> chosen;
};

TEST_F(DropdownTest, ValueIsClampedAndShownInTheCaption) {
  // Nothing has been chosen yet; adding the options is enough to show the first one.
  EXPECT_EQ(caption->text, "Accelerometer");
  dropdown->SetValue(9);
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(caption->text, "SteeringWheel");
  dropdown->SetValue(2);
  dropdown->SetValueWithoutNotify(1);
  EXPECT_EQ(caption->text, "Buttons");
  // 9 clamps to the last index, 2, and is announced once. Setting 2 again changes nothing, and the
  // silent 1 reaches the caption but not the listener.
  EXPECT_EQ(chosen, (std::vector<int>{2}));
}

TEST_F(DropdownTest, ClickOpensTheListAndARowChooses) {
  ASSERT_TRUE(ui::Click(dropdown));
  ASSERT_TRUE(dropdown->isExpanded());
  Transform* rows = dropdown->list()->transform();
  // One row per option; the ASSERT also guards the GetChild(0) below.
  ASSERT_EQ(rows->childCount(), 3);
  // The first row hangs right under the dropdown.
  const Rect own = dropdown->rectTransform()->screenRect();
  const Rect first = rows->GetChild(0)->gameObject()->GetComponent<RectTransform>()->screenRect();
  // y grows upwards, so the row's upper edge meets the dropdown's lower edge.
  EXPECT_NEAR(first.max().y, own.min.y, 1e-3);
  EXPECT_NEAR(first.size.y, own.size.y, 1e-3);

  EXPECT_TRUE(ui::SelectOption(dropdown, 2));
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(chosen, (std::vector<int>{2}));
  EXPECT_EQ(caption->text, "SteeringWheel");
  // The dropdown counts as closed at once, but its list and blocker objects are looked for only
  // after a step.
  world.Step();
  EXPECT_EQ(GameObject::Find("Dropdown List"), nullptr);
  EXPECT_EQ(GameObject::Find("Blocker"), nullptr);
}

TEST_F(DropdownTest, ClickingOutsideTheOpenListOnlyClosesIt) {
  ASSERT_TRUE(ui::Click(dropdown));
  // The open list takes this click and closes, so Other gets not even a "down". The same click
  // works once the list is gone.
  EXPECT_FALSE(ui::Click(other));
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_TRUE(chosen.empty());
  EXPECT_TRUE(ui::Click(other));
}

TEST_F(DropdownTest, HiddenDropdownCannotBeChosenAndClosesItsList) {
  ASSERT_TRUE(ui::Click(dropdown));
  dropdown->gameObject()->SetActive(false);
  // Hiding closes the list immediately, with no step in between.
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_FALSE(ui::SelectOption(dropdown, 1));
  EXPECT_EQ(dropdown->value(), 0);
}

TEST_F(DropdownTest, DestroyingTheDropdownTakesItsOpenListAlong) {
  ASSERT_TRUE(ui::Click(dropdown));
  Destroy(dropdown->gameObject());
  world.Step();
  EXPECT_EQ(GameObject::Find("Dropdown List"), nullptr);
  EXPECT_EQ(GameObject::Find("Blocker"), nullptr);
  // A blocker left behind would swallow this click.
  EXPECT_TRUE(ui::Click(other));

  // A list still open when the scene goes goes with it.
  Dropdown* second = Make<Dropdown>("QualityDrop", {640, 400}, {300, 40});
  second->AddOptions({"Low", "High"});
  ASSERT_TRUE(ui::Click(second));
  // The next scene builds nothing, so a row found after the load could only have survived from the
  // old one.
  world.engine().RegisterScene("Next", 1, [](SceneStages&) {});
  world.engine().RequestSceneLoad("Next");
  world.Step();
  EXPECT_TRUE(FindObjectsOfType<DropdownItem>(true).empty());
}

// --- Toggle: keyboard mode, music, options ---

class ToggleTest : public UiScene {
 protected:
  Toggle* MakeToggle(const std::string& name, Vector2 at) {
    Toggle* t = Make<Toggle>(name, at);
    // Shares the `events` list with the buttons and records the new state, as in "Low off".
    t->onValueChanged.AddListener([this, name](bool on) { events.push_back(name + (on ? " on" : " off")); });
    return t;
  }
};

TEST_F(ToggleTest, ClicksFlipAndNotifyOnChangesOnly) {
  Toggle* keyboard = MakeToggle("UseKeyboard", {300, 300});
  EXPECT_TRUE(ui::Click(keyboard));
  EXPECT_TRUE(keyboard->isOn());
  keyboard->SetIsOn(true);
  keyboard->SetIsOnWithoutNotify(false);
  EXPECT_TRUE(ui::Click(keyboard));
  // The first click turns it on, SetIsOn(true) changes nothing, and the silent reset turns it off
  // unheard. The second click therefore announces "on" again, and no "off" appears.
  EXPECT_EQ(events, (std::vector<std::string>{"UseKeyboard on", "UseKeyboard on"}));
}

TEST_F(ToggleTest, GroupKeepsOneOn) {
  auto* group = GameObject::Create("Quality")->AddComponent<ToggleGroup>();
  Toggle* low = MakeToggle("Low", {300, 300});
  Toggle* high = MakeToggle("High", {500, 300});
  // Low is switched on silently before it joins, so the group starts with one member on and the
  // list is still empty.
  low->SetIsOnWithoutNotify(true);
  low->SetGroup(group);
  high->SetGroup(group);

  ui::Click(high);
  ui::Click(high);  // already on: stays on
  EXPECT_TRUE(high->isOn());
  EXPECT_FALSE(low->isOn());
  // The member that loses is announced before the one that wins, and the second click on High adds
  // nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"Low off", "High on"}));
}

}  // namespace
}  // namespace ui_testing
