/*
 * Drives the overlay through its public calls and reads the result back in several ways: as a list
 * from Shown() or Kinds(), as objects found by path under "Overlay", and through Press(), which
 * answers whether the named button took the press. The id returned by ShowDialog or ShowPanel ties
 * these together, being both the handle for pressing and closing and part of the object's name.
 * The first two tests cover scene changes, stacking and closing; the parameterised one measures
 * the laid-out rectangles at several window sizes.
 */
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/ui_simulation.h"
#include "overlay_fixture.h"

namespace overlay_testing {
namespace {

// The dialog is opened in one scene and answered in the next with the same id, so its callback has
// to outlive the load as well as its objects.
TEST_F(OverlayTest, ItSurvivesASceneLoadAndStaysAboveTheNewScene) {
  SceneManager::Register("Menu", 2, [](SceneStages&) { GameObject::Create("Menu Root"); });
  SceneManager::Register("Level1", 4, [](SceneStages&) {
    // A game canvas placed high, with a full-screen button: the overlay must still win.
    auto* canvas = GameObject::Create("Ride Canvas")->AddComponent<ui::Canvas>();
    canvas->sortOrder = 1000;
    GameObject* pause = GameObject::Create("Ride Pause", canvas->transform());
    pause->AddComponent<ui::RectTransform>()->StretchToParent();
    pause->AddComponent<ui::Image>();
    pause->AddComponent<ui::Button>();
  });
  SceneManager::LoadScene("Menu");
  world.Step();
  // A vector rather than a bool, so the final check catches a callback that never ran or ran twice
  // as well as a wrong answer.
  std::vector<bool> answers;
  const int id = overlay().ShowDialog({"Highway Throttle", "Do you want to exit?", "Yes", "No"},
                                      [&](bool yes) { answers.push_back(yes); });
  overlay().ShowToast("Loading the ride", 5.0f);

  SceneManager::LoadScene("Level1");
  world.Step();
  // Proves the new scene is really loaded; without it the checks on the overlay would say nothing
  // about surviving a load.
  ASSERT_NE(GameObject::Find("Ride Pause"), nullptr);
  EXPECT_EQ(GameObject::Find("Menu Root"), nullptr);
  GameObject* root = GameObject::Find("Overlay");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->scene(), world.engine().persistentScene());
  EXPECT_EQ(Kinds(), (std::vector<OverlayKind>{OverlayKind::Dialog, OverlayKind::Toast}));
  // The ride's full-screen button would be in the way of this press if the overlay were drawn
  // beneath it, as the loading dim is in the next test.
  EXPECT_TRUE(overlay().Press(id, "No"));
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(OverlayTest, ShownReportsEverythingBottomToTop) {
  const int dialog = overlay().ShowDialog({"Highway Throttle", "Rate us?", "Yes", "No"}, nullptr);
  const int panel = overlay().ShowPanel({"FACEBOOK",
                                         {"Sandbox rewarded video", "Watch to revive"},
                                         {{"Skip", "skip"}, {"Close", "close", true}},
                                         5.0f,
                                         {"house_ad.png", 512, 256}},
                                        nullptr);
  overlay().SetLoading(true);
  overlay().ShowToast("Facebook App Not Installed");

  const std::vector<OverlayItem> shown = overlay().Shown();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].kind, OverlayKind::Dialog);
  EXPECT_EQ(shown[0].id, dialog);
  EXPECT_EQ(shown[0].title, "Highway Throttle");
  EXPECT_EQ(shown[0].text, "Rate us?");
  EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Yes", "No"}));
  EXPECT_EQ(shown[1].kind, OverlayKind::Panel);
  EXPECT_EQ(shown[1].id, panel);
  EXPECT_EQ(shown[1].title, "FACEBOOK");
  EXPECT_EQ(shown[1].text, "Sandbox rewarded video\nWatch to revive");
  // Close carries the true flag that holds it back until the countdown ends, so just Skip is
  // listed while 5 s remain.
  EXPECT_EQ(shown[1].buttons, std::vector<std::string>{"Skip"});
  EXPECT_FLOAT_EQ(shown[1].countdownLeft, 5.0f);
  EXPECT_EQ(shown[2].kind, OverlayKind::Loading);
  EXPECT_EQ(shown[3].kind, OverlayKind::Toast);
  EXPECT_EQ(shown[3].text, "Facebook App Not Installed");
  EXPECT_TRUE(overlay().isLoading());
  GameObject* picture = GameObject::Find("Overlay/Panel " + std::to_string(panel) + "/Picture");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetComponent<ui::Image>()->sprite.name, "house_ad.png");

  EXPECT_FALSE(overlay().Press(panel, "Skip")) << "under the loading dim";
  overlay().SetLoading(false);
  EXPECT_TRUE(overlay().Press(panel, "Skip"));
  overlay().CloseDialog(panel);  // the wrong kind: refused
  EXPECT_TRUE(world.HasLog("is a panel, not a dialog", LogLevel::Error));
  // Dialog, panel and toast: the refused CloseDialog left the panel open, and so did the press on
  // Skip.
  EXPECT_EQ(Kinds().size(), 3u);
  overlay().ClosePanel(panel);
  EXPECT_EQ(Kinds(), (std::vector<OverlayKind>{OverlayKind::Dialog, OverlayKind::Toast}));
}

struct WindowCase {
  const char* name;
  int width;
  int height;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class OverlayLayout : public OverlayTest, public ::testing::WithParamInterface<WindowCase> {};

// Half a pixel of slack on each side absorbs rounding in the layout; an edge at -0.4 still counts
// as inside a screen starting at 0.
bool Inside(const ui::Rect& inner, const ui::Rect& outer) {
  return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f &&
         inner.max().x <= outer.max().x + 0.5f && inner.max().y <= outer.max().y + 0.5f;
}

TEST_P(OverlayLayout, PartsStayOnScreenWhereTheyBelongAtAnyWindowSize) {
  const WindowCase& c = GetParam();
  Screen::SetSize(c.width, c.height);
  const ui::Rect screen{{0, 0}, {static_cast<float>(c.width), static_cast<float>(c.height)}};
  overlay().ShowToast("Internet Not Available");
  const int id = overlay().ShowDialog({"Highway Throttle", "Do you want to exit?", "Yes", "No"}, nullptr);
  const std::string dialog = "Overlay/Dialog " + std::to_string(id);

  const ui::Rect toast = RectOf("Overlay/Toast");
  EXPECT_TRUE(Inside(toast, screen));
  EXPECT_NEAR(toast.center().x, screen.center().x, 0.5f);
  // Y grows upwards, so this keeps the toast's top edge in the lowest quarter: below 180 in a
  // 720-high window.
  EXPECT_LT(toast.max().y, screen.size.y * 0.25f);

  const ui::Rect box = RectOf(dialog + "/Box");
  EXPECT_TRUE(Inside(box, screen));
  EXPECT_NEAR(box.center().x, screen.center().x, 0.5f);
  EXPECT_NEAR(box.center().y, screen.center().y, 0.5f);
  EXPECT_GT(box.size.x, screen.size.x * 0.3f) << "readable, not a speck";
  EXPECT_EQ(RectOf(dialog).size, screen.size) << "the blocker covers the whole window";

  const ui::Rect yes = RectOf(dialog + "/Yes");
  const ui::Rect no = RectOf(dialog + "/No");
  const ui::Rect message = RectOf(dialog + "/Message");
  EXPECT_TRUE(Inside(yes, box));
  EXPECT_TRUE(Inside(no, box));
  EXPECT_TRUE(Inside(message, box));
  EXPECT_LT(yes.max().x, no.min.x) << "side by side, yes first";
  EXPECT_LT(yes.max().y, message.min.y) << "buttons under the message";
}

// The shapes range from 5:4 (1280 by 1024) to 20:9 (2400 by 1080), with FullHd keeping the
// reference's 16:9 at a larger size, so both scaling and changes of proportion are exercised.
INSTANTIATE_TEST_SUITE_P(Windows, OverlayLayout,
                         ::testing::Values(WindowCase{"Reference", 1280, 720}, WindowCase{"FullHd", 1920, 1080},
                                           WindowCase{"WidePhone", 2400, 1080}, WindowCase{"Small", 800, 480},
                                           WindowCase{"Tall", 1280, 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace overlay_testing
