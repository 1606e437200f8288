/*
 * Checks which widget a pointer reaches when several overlap, and what that widget reports. The
 * fixture places two overlapping buttons; a parameterised table rearranges them and clicks one
 * fixed spot, while the remaining tests play mouse, touch and helper presses step by step. Buttons
 * append "down", "up" and "click" entries to the shared `events` list, so the tests can check the
 * order of the reactions as well as their number. Scripted input takes effect in a world step,
 * while the ui helpers act at once.
 */
#include <functional>

#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_simulation.h"
#include "ui_scene.h"

namespace ui_testing {
namespace {

// "Back" and, made after it and overlapping its centre, "Front" inside a full-screen "Panel".
class RoutingTest : public UiScene {
 public:
  RoutingTest() {
    back = MakeButton("Back", {200, 200});
    panel = GameObject::Create("Panel", canvas->transform());
    // Back spans x 150 to 250 and Front 180 to 280, so x = 200 hits both, 160 only Back and 270
    // only Front.
    front = MakeButton("Front", {230, 200}, {100, 100}, panel->transform());
  }
  Button* back = nullptr;
  Button* front = nullptr;
  GameObject* panel = nullptr;
};

struct RouteCase {
  const char* name;
  // Runs from outside the fixture class, so the widgets it rearranges have to be public there.
  std::function<void(RoutingTest&)> arrange;
  std::vector<std::string> clicks;  // who reacts to a click at Back's centre
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class RoutingTable : public RoutingTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RoutingTable, ClickAtTheBackWidgetsCentre) {
  GetParam().arrange(*this);
  // The result is ignored on purpose: in many cases the click is meant to land on another widget
  // or on none.
  ui::Click(back);
  std::vector<std::string> clicks;
  for (auto& e : events) {
    // Cuts the six characters of " click", so "Front click" becomes "Front"; the down and up
    // entries are dropped.
    if (e.ends_with(" click")) clicks.push_back(e.substr(0, e.size() - 6));
  }
  EXPECT_EQ(clicks, GetParam().clicks);
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutingTable,
    ::testing::Values(
        RouteCase{"LaterSiblingOnTop", [](RoutingTest&) {}, {"Front"}},
        RouteCase{"NotInteractableAbsorbs", [](RoutingTest& t) { t.front->interactable = false; }, {}},
        RouteCase{"DisabledButtonsImageStillBlocks", [](RoutingTest& t) { t.front->SetEnabled(false); }, {}},
        RouteCase{"DisabledAndNotRaycastPassesThrough",
                  [](RoutingTest& t) {
                    t.front->SetEnabled(false);
                    // A disabled button still has its Image, which catches pointers by itself.
                    // Both must be switched off before Back can be reached.
                    t.front->GetComponent<Image>()->raycastTarget = false;
                  },
                  {"Back"}},
        RouteCase{"InactiveObjectIsSkipped", [](RoutingTest& t) { t.front->gameObject()->SetActive(false); }, {"Back"}},
        RouteCase{"InactiveParentIsSkipped", [](RoutingTest& t) { t.panel->SetActive(false); }, {"Back"}},
        RouteCase{"ChildLabelClicksItsButton",
                  [](RoutingTest& t) {
                    // The label lies inside Front and has no click handler of its own, so the
                    // click has to find its way up to the button.
                    GameObject* label = GameObject::Create("Label", t.front->transform());
                    label->AddComponent<Text>()->text = "GO";
                  },
                  {"Front"}},
        RouteCase{"BackRaisedToLastSibling", [](RoutingTest& t) { t.back->transform()->SetAsLastSibling(); }, {"Back"}},
        RouteCase{"HigherCanvasPanelBlocks",
                  [](RoutingTest&) {
                    auto* overlay = GameObject::Create("Overlay")->AddComponent<Canvas>();
                    overlay->sortOrder = 1;
                    // This Image has no widget to react, yet it lies on the higher canvas, so the
                    // click ends there and the expected list is empty.
                    GameObject::Create("Shade", overlay->transform())->AddComponent<Image>();
                  },
                  {}},
        RouteCase{"LowerCanvasStaysBelow",
                  [](RoutingTest&) {
                    auto* under = GameObject::Create("Under")->AddComponent<Canvas>();
                    under->sortOrder = -1;
                    GameObject::Create("Shade", under->transform())->AddComponent<Image>();
                  },
                  {"Front"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutingTest, MouseClickIsDownAndUpOnTheSameWidget) {
  const Vector2 onBack{160, 200}, onFront{270, 200};
  input().MovePointer(onBack);
  input().PressMouse();
  world.Step();
  input().MovePointer(onFront);
  input().ReleaseMouse();
  world.Step();
  // The release goes to the widget that took the press, even though the pointer is now over Front.
  // Front hears nothing, and Back gets no click.
  EXPECT_EQ(events, (std::vector<std::string>{"Back down", "Back up"}));

  events.clear();
  // Press and release both arrive before a single step and must still come out as a complete
  // click.
  input().PressMouse();
  input().ReleaseMouse();
  world.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"Front down", "Front up", "Front click"}));
}

TEST_F(RoutingTest, TwoFingersHoldTwoControlsApart) {
  Button* left = MakeButton("SteerLeft", {100, 100});
  Button* throttle = MakeButton("Throttle", {1180, 100});
  input().TouchDown(0, {100, 100});
  world.Step();
  input().TouchDown(1, {1180, 100});
  world.Step();
  EXPECT_TRUE(left->isPressed());
  EXPECT_TRUE(throttle->isPressed());
  EXPECT_TRUE(Input::IsPointerOverUi(1));

  // Each finger keeps its own control: lifting finger 0 clicks SteerLeft and leaves Throttle
  // pressed under finger 1.
  input().TouchUp(0);
  world.Step();
  EXPECT_FALSE(left->isPressed());
  EXPECT_TRUE(throttle->isPressed());
  input().TouchUp(1);
  world.Step(2);
  EXPECT_EQ(events, (std::vector<std::string>{"SteerLeft down", "Throttle down", "SteerLeft up", "SteerLeft click",
                                              "Throttle up", "Throttle click"}));
}

TEST_F(RoutingTest, OneControlHeldByTwoFingersLetsGoWithTheLast) {
  Button* throttle = MakeButton("Throttle", {1180, 100});
  ASSERT_TRUE(ui::PointerDown(throttle, 0));
  ASSERT_TRUE(ui::PointerDown(throttle, 1));
  ui::PointerUp(throttle, 0);
  EXPECT_TRUE(throttle->isPressed());
  // The first finger to lift gives a click but no "up", because the other still holds the button.
  // The "up" comes with the last one.
  EXPECT_EQ(events, (std::vector<std::string>{"Throttle down", "Throttle click"}));
  ui::PointerUp(throttle, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"Throttle down", "Throttle click", "Throttle up", "Throttle click"}));
}

TEST_F(RoutingTest, HidingAHeldControlReleasesItWithoutAClick) {
  Button* throttle = MakeButton("Throttle", {1180, 100}, {100, 100}, panel->transform());
  ASSERT_TRUE(ui::PointerDown(throttle));
  // Hiding the parent releases the button at once, without waiting for a step.
  panel->SetActive(false);
  EXPECT_EQ(events, (std::vector<std::string>{"Throttle down", "Throttle up"}));
  panel->SetActive(true);
  // Showing the panel again does not bring the press back, so this release finds nothing to let go
  // and adds no event.
  EXPECT_FALSE(ui::PointerUp(throttle));
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(RoutingTest, PointerOverUiFollowsHitAreas) {
  struct Case {
    Vector2 at;
    bool over;
  };
  GameObject* decoration = GameObject::Create("Decoration", canvas->transform());
  RectTransform* rt = decoration->AddComponent<RectTransform>();
  rt->anchoredPosition = {0, 0};  // centre of the screen
  decoration->AddComponent<Image>()->raycastTarget = false;
  // (200, 200) lies on the buttons. (640, 360) lies on the decoration, which is drawn but is no
  // raycast target, and at (1000, 600) there is no hit area.
  const Case cases[] = {{{200, 200}, true}, {{640, 360}, false}, {{1000, 600}, false}};
  for (const Case& c : cases) {
    input().MovePointer(c.at);
    world.Step();
    EXPECT_EQ(Input::IsPointerOverUi(), c.over) << c.at.x << "," << c.at.y;
  }
}

TEST_F(RoutingTest, HiddenOrCoveredWidgetsIgnoreTheHelpers) {
  // The helper obeys the same hit rules as a real pointer and reports whether the widget got its
  // click.
  EXPECT_FALSE(ui::Click(back));  // Front covers it
  front->gameObject()->SetActive(false);
  EXPECT_TRUE(ui::Click(back));
  back->gameObject()->SetActive(false);
  EXPECT_FALSE(ui::Click(ui::Find<Button>("Back")));
  // An unknown name gives null and leaves an error in the log that quotes the name.
  EXPECT_EQ(ui::Find<Button>("Nobody"), nullptr);
  EXPECT_TRUE(world.HasLog("named 'Nobody'", LogLevel::Error));
}

}  // namespace
}  // namespace ui_testing
