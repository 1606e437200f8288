/*
 * Checks toasts and the loading screen from the player's side: what is on screen at a given real
 * second, and whether clicks reach a game button beneath. Toasts wait in a queue and let clicks
 * through, while loading blocks them until it is switched off. Pausing game time with a time scale
 * of 0 shows that both run on real time.
 */
#include <cmath>

#include "engine/ui/ui_simulation.h"
#include "overlay_fixture.h"

namespace overlay_testing {
namespace {

using ToastTest = OverlayTest;

TEST_F(ToastTest, ToastsQueueOneAtATimeInRealTimeWhileTheGameIsPaused) {
  Time::SetTimeScale(0.0f);
  overlay().ShowToast("Saved", 1.0f);
  overlay().ShowToast("Coins +50", 0.5f);
  overlay().ShowToast("Internet Not Available");  // the default 2 s
  struct Checkpoint {
    double at;  // real seconds since the first toast
    const char* toast;
  };
  // The durations add up: Saved runs to 1.0 s, Coins +50 to 1.5 s and the last toast to 3.5 s.
  // Checkpoints sit 0.1 s either side of each change, clear of step rounding.
  const Checkpoint checkpoints[] = {{0.0, "Saved"},
                                    {0.9, "Saved"},
                                    {1.1, "Coins +50"},
                                    {1.4, "Coins +50"},
                                    {1.6, "Internet Not Available"},
                                    {3.4, "Internet Not Available"},
                                    {3.6, ""}};
  double now = 0.0;
  for (const Checkpoint& c : checkpoints) {
    world.StepSeconds(c.at - now);
    now = c.at;
    EXPECT_EQ(overlay().currentToast(), c.toast) << "at " << c.at << " s";
    const bool drawn = GameObject::Find("Overlay/Toast") != nullptr;
    EXPECT_EQ(drawn, *c.toast != '\0') << "at " << c.at << " s";
    EXPECT_EQ(TextOf("Overlay/Toast/Text"), drawn ? c.toast : "<none>");
    EXPECT_EQ(Kinds().size(), drawn ? 1u : 0u) << "one toast on screen at a time";
  }
  EXPECT_EQ(Time::time(), 0.0f);
}

TEST_F(ToastTest, AToastSitsAtTheBottomCentreAndLetsClicksThrough) {
  overlay().ShowToast("Level unlocked");
  const ui::Rect toast = RectOf("Overlay/Toast");
  EXPECT_NEAR(toast.center().x, 640.0f, 0.5f);
  EXPECT_LT(toast.max().y, 720.0f / 4.0f);
  // Centred on the toast, so the click lands where the toast is drawn.
  ui::Button* under = MakeGameButton("Steer", toast.center());
  EXPECT_TRUE(ui::Click(under));
  EXPECT_EQ(gameClicks, std::vector<std::string>{"Steer"});
}

TEST_F(ToastTest, BadToastsAreGuarded) {
  overlay().ShowToast("", 1.0f);
  EXPECT_EQ(overlay().currentToast(), "");
  EXPECT_TRUE(world.HasLog("empty toast", LogLevel::Error));

  overlay().ShowToast("Hi", -1.0f);
  EXPECT_TRUE(world.HasLog("it shows for 2 s", LogLevel::Error));
  // 1.9 s falls just inside the 2 s fallback and the further 0.2 s, 2.1 s in total, just past it.
  world.StepSeconds(1.9);
  EXPECT_EQ(overlay().currentToast(), "Hi");
  world.StepSeconds(0.2);
  EXPECT_EQ(overlay().currentToast(), "");
}

TEST_F(ToastTest, LoadingBlocksTheGameAndItsSpinnerTurnsInRealTime) {
  Time::SetTimeScale(0.0f);
  ui::Button* play = MakeGameButton("Play", {640, 360});
  overlay().SetLoading(true);
  EXPECT_TRUE(overlay().isLoading());
  EXPECT_FALSE(ui::Click(play));

  GameObject* dot = GameObject::Find("Overlay/Loading/Spinner/Dot 0");
  ASSERT_NE(dot, nullptr);
  const Vector2 before = dot->GetComponent<ui::RectTransform>()->anchoredPosition;
  world.StepSeconds(0.25);
  const Vector2 after = dot->GetComponent<ui::RectTransform>()->anchoredPosition;
  // A quarter turn clockwise: from straight up to straight right, on the same ring.
  EXPECT_NEAR(glm::length(after), glm::length(before), 1e-3f);
  // With y upwards, straight up is 90 degrees and straight right is 0, so clockwise comes out
  // negative; a quarter turn in 0.25 s means one turn a second.
  const float turned = std::atan2(after.y, after.x) - std::atan2(before.y, before.x);
  EXPECT_NEAR(turned * Mathf::Rad2Deg, -90.0f, 0.5f);

  overlay().SetLoading(false);
  EXPECT_FALSE(overlay().isLoading());
  EXPECT_TRUE(ui::Click(play));
  EXPECT_EQ(gameClicks, std::vector<std::string>{"Play"});
}

}  // namespace
}  // namespace overlay_testing
