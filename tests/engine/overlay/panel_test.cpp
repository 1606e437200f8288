/*
 * Exercises panels through the life their owner gives them: ShowPanel with a list of buttons,
 * presses by label or by id, then ClosePanel. A press reports the button's id to the callback and
 * leaves the panel open, so closing it is up to the owner, even from within the callback.
 * Countdowns, which hold back flagged buttons, are followed in real time, and PanelRoot gives the
 * place to hang further content.
 */
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_simulation.h"
#include "overlay_fixture.h"

namespace overlay_testing {
namespace {

class PanelTest : public OverlayTest {
 protected:
  int Show(const PanelSpec& panel) {
    return overlay().ShowPanel(panel, [this](const std::string& button) { pressed.push_back(button); });
  }
  std::vector<std::string> pressed;
};

TEST_F(PanelTest, TheCountdownRevealsTheCloseButtonInRealTime) {
  // Game time stands still from here, so the countdown can reach zero only if it runs on real
  // time.
  Time::SetTimeScale(0.0f);
  const int id = Show({"ENGINEADS", {"Sandbox interstitial"}, {{"Skip", "skip"}, {"Close", "close", true}}, 3.0f, {}});
  const std::string countdown = "Overlay/Panel " + std::to_string(id) + "/Countdown/Text";
  EXPECT_FALSE(overlay().Press(id, "close"));
  EXPECT_TRUE(pressed.empty());

  struct Checkpoint {
    double at;
    const char* number;  // "<none>": the countdown is gone
    std::vector<std::string> buttons;
  };
  // The number is the time left rounded up: at 0.5 s, 2.5 s remain and it reads 3; at 2.5 s, 0.5 s
  // remain and it reads 1. Close joins the list once nothing is left.
  const std::vector<Checkpoint> checkpoints = {{0.0, "3", {"Skip"}},
                                               {0.5, "3", {"Skip"}},
                                               {1.5, "2", {"Skip"}},
                                               {2.5, "1", {"Skip"}},
                                               {3.1, "<none>", {"Skip", "Close"}}};
  double now = 0.0;
  for (const Checkpoint& c : checkpoints) {
    world.StepSeconds(c.at - now);
    now = c.at;
    const OverlayItem item = ItemWithId(id);
    EXPECT_EQ(TextOf(countdown), c.number) << "at " << c.at << " s";
    EXPECT_EQ(item.buttons, c.buttons) << "at " << c.at << " s";
    EXPECT_NEAR(item.countdownLeft, std::max(0.0, 3.0 - c.at), 1e-3) << "at " << c.at << " s";
  }

  EXPECT_TRUE(overlay().Press(id, "Close"));
  EXPECT_EQ(pressed, std::vector<std::string>{"close"});
  EXPECT_EQ(Kinds(), std::vector<OverlayKind>{OverlayKind::Panel}) << "open until its owner closes it";
  overlay().ClosePanel(id);
  EXPECT_TRUE(overlay().Shown().empty());
}

TEST_F(PanelTest, ExitPageButtonsReportTheirIdsAndAnAnswerMayCloseThePage) {
  // Declared ahead of the call because the callback captures it by reference; the id is assigned
  // when ShowPanel returns, before the first press uses it.
  int id = 0;
  id = overlay().ShowPanel(
      {"Exit", {"Thanks for riding"}, {{"Close", "close"}, {"Rate it", "rateit"}, {"No", "no"}}, 0.0f, {}},
      [&](const std::string& button) {
        pressed.push_back(button);
        if (button == "no") overlay().ClosePanel(id);
      });
  EXPECT_EQ(ItemWithId(id).buttons, (std::vector<std::string>{"Close", "Rate it", "No"}));
  EXPECT_TRUE(overlay().Press(id, "Rate it"));
  EXPECT_TRUE(overlay().Press(id, "close"));
  EXPECT_EQ(Kinds(), std::vector<OverlayKind>{OverlayKind::Panel});
  EXPECT_TRUE(overlay().Press(id, "No"));
  EXPECT_TRUE(overlay().Shown().empty());
  EXPECT_FALSE(overlay().Press(id, "Close"));
  EXPECT_EQ(pressed, (std::vector<std::string>{"rateit", "close", "no"}));
}

TEST_F(PanelTest, ABrokenCountdownShowsEveryButtonAtOnce) {
  // A countdown of -4 s is reported as an error and dropped, so the flagged button is offered at
  // once instead of waiting.
  const int id = Show({"VUNGLE", {}, {{"Close", "close", true}}, -4.0f, {}});
  EXPECT_TRUE(world.HasLog("shown without one", LogLevel::Error));
  EXPECT_EQ(ItemWithId(id).buttons, std::vector<std::string>{"Close"});
  EXPECT_TRUE(overlay().Press(id, "close"));
  EXPECT_EQ(pressed, std::vector<std::string>{"close"});
}

TEST_F(PanelTest, ContentDrawnOnAPanelLeavesItsButtonsTheirClicks) {
  const int id = Show({"ADMOB", {}, {{"Close", "close"}}, 0.0f, {}});
  const int dialog = overlay().ShowDialog({"Quit?", "", "Yes", "No"}, nullptr);
  EXPECT_EQ(overlay().PanelRoot(dialog), nullptr) << "a dialog is not a panel";
  EXPECT_EQ(overlay().PanelRoot(id + 100), nullptr);
  overlay().CloseDialog(dialog);
  Transform* root = overlay().PanelRoot(id);
  ASSERT_NE(root, nullptr);
  // A picture over the whole panel that catches no pointer, as an ad's creative does.
  GameObject* cover = GameObject::Create("Creative", root);
  cover->AddComponent<ui::RectTransform>()->StretchToParent();
  // With raycastTarget on, this picture, stretched over the whole panel, could take the press
  // meant for Close.
  cover->AddComponent<ui::Image>()->raycastTarget = false;
  world.Step();
  EXPECT_TRUE(overlay().Press(id, "close"));
  EXPECT_EQ(pressed, std::vector<std::string>{"close"});
  overlay().ClosePanel(id);
  EXPECT_EQ(overlay().PanelRoot(id), nullptr);
}

}  // namespace
}  // namespace overlay_testing
