// The ride's feedback: the near-miss banner and its runs, the ride's coin counter counting up, the
// finish tally with the level's best, and the lens widening with the bike's real speed.

#include <gtest/gtest.h>

#include <string>

#include "bike_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ride/crash_moment.h"
#include "ride/near_miss_banner.h"
#include "ride/ride_tally.h"
#include "ride/speed_sense.h"

namespace ride_test {
namespace {

// Drives the ride's feedback components through the data they watch: the RideStats totals, the
// bike's speed or position, and whether the finish menu is shown. The totals run across rides, so
// fixtures fill them with an earlier ride's numbers before the first frame and expect only the
// difference to show. After that each test changes a total or moves the bike, steps the world and
// reads the texts, colours, poses or stored best. The helpers here build texts and record near
// passes for the banner and tally tests.
ui::Text* MakeText(const std::string& name, Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<ui::RectTransform>();
  return go->AddComponent<ui::Text>();
}

// A near pass as the score trigger and the game manager record it.
void NearPass(int earned) {
  // Pass count and coins change together, before the next frame, so the banner finds the amount
  // that belongs to the pass.
  RideStats::Get().nearPasses++;
  RideStats::Get().coinsEarned += earned;
}

class NearMissBannerTest : public RideTest {
 protected:
  NearMissBannerTest() {
    // RideStats is shared by all tests, so whatever an earlier one left has to go first.
    RideStats::Reset();
    RideStats::Get().coinsEarned = 5000;  // an earlier ride's coins are not this ride's
    GameObject* group = GameObject::Create("NearMiss");
    group->AddComponent<ui::RectTransform>()->anchoredPosition = {0.0f, 120.0f};
    banner = GameObject::Create("Banner")->AddComponent<NearMissBanner>();
    banner->banner = group;
    banner->caption = MakeText("Caption", group->transform());
    banner->amount = MakeText("Amount", group->transform());
    banner->rideCoins = MakeText("RideCoins");
    // The first frame fixes the starting totals: the 5000 coins set above count as zero, and the
    // ride counter reads +0.
    world.Step();
  }
  bool Shown() const { return banner->banner->activeSelf(); }
  float Height() const { return banner->banner->GetComponent<ui::RectTransform>()->anchoredPosition.y; }

  NearMissBanner* banner = nullptr;
};

TEST_F(NearMissBannerTest, APassPopsABannerThatRisesFadesAndGoes) {
  EXPECT_FALSE(Shown());
  NearPass(165);
  world.Step();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(banner->amount->text, "+165");
  // Taken in the frame the banner appears, as the starting height for the rise.
  const float low = Height();
  world.StepSeconds(0.6);
  EXPECT_GT(Height(), low) << "it rises";
  EXPECT_LT(banner->caption->color.a, 1.0f) << "and fades";
  // 0.6 + 0.6 makes 1.2 seconds in all, a little over the banner's life.
  world.StepSeconds(0.6);
  EXPECT_FALSE(Shown()) << "gone after about a second";
}

TEST_F(NearMissBannerTest, PassesInQuickSuccessionShowTheirRun) {
  struct Case {
    double after;  // seconds since the previous pass
    int run;
    const char* amount;
  };
  // Gaps of 1.0 and 2.5 seconds carry the run on, while 4.0 starts it again at 1. A run of one
  // shows the amount without a multiplier.
  const Case cases[] = {{0.0, 1, "+160"}, {1.0, 2, "x2 +160"}, {2.5, 3, "x3 +160"}, {4.0, 1, "+160"}};
  for (const Case& c : cases) {
    world.StepSeconds(c.after);
    NearPass(160);
    world.Step();
    EXPECT_EQ(banner->run(), c.run) << c.after;
    EXPECT_EQ(banner->amount->text, c.amount) << c.after;
  }
}

TEST_F(NearMissBannerTest, TheRideCoinsCountUpToWhatTheRideEarnedAndNoFurther) {
  EXPECT_EQ(banner->rideCoins->text, "+0");
  NearPass(900);
  world.Step();
  // After a single frame the counter must lie strictly between 0 and 900.
  EXPECT_GT(banner->shownCoins(), 0);
  EXPECT_LT(banner->shownCoins(), 900) << "it counts rather than jumps";
  long long before = banner->shownCoins();
  // Long enough for the count to finish. Each frame is compared with the one before, so a counter
  // that overshot and came back would fail.
  for (int i = 0; i < 240; ++i) {
    world.Step();
    EXPECT_GE(banner->shownCoins(), before);
    before = banner->shownCoins();
  }
  EXPECT_EQ(banner->shownCoins(), 900);
  EXPECT_EQ(banner->rideCoins->text, "+900");
}

class RideTallyTest : public RideTest {
 protected:
  RideTallyTest() {
    RideStats::Reset();
    // Left in the totals on purpose: a tally that used them whole would show 7000 units too many.
    RideStats::Get().distance = 7000.0;  // an earlier ride
    RideStats::Get().nearPasses = 40;
    finish = GameObject::Create("FinishMenu");
    finish->SetActive(false);
    tally = GameObject::Create("Tally")->AddComponent<RideTally>();
    tally->finishMenu = finish;
    tally->coinsText = MakeText("Coins");
    tally->distanceText = MakeText("Distance");
    tally->topSpeedText = MakeText("TopSpeed");
    tally->nearPassesText = MakeText("NearPasses");
    tally->bestText = MakeText("Best");
    tally->newBestBadge = GameObject::Create("NewBest");
    world.Step();
  }
  // Rides `units` at `speed`, passing `passes` vehicles, then shows the finish.
  void Ride(double units, float speed, int passes) {
    BikeController* bike = MakeSpeedSource();
    // The speed is set and stepped while the finish menu is still hidden, so the tally sees it
    // during the ride. The menu is shown last, once distance and passes are complete.
    bike->currentSpeed = speed;
    world.Step();
    RideStats::Get().distance += units;
    for (int i = 0; i < passes; ++i) NearPass(170);
    finish->SetActive(true);
    world.Step();
  }
  // The key is made from the active scene's name, so each level has its own best.
  std::string Best() const { return tally->BestKey(engine::SceneManager::GetActiveScene().name); }

  GameObject* finish = nullptr;
  RideTally* tally = nullptr;
};

TEST_F(RideTallyTest, TheFinishShowsThisRidesTalliesAndStoresABeatenBest) {
  PlayerPrefs::SetFloat(Best(), 2500.0f);
  Ride(3460.0, 187.6f, 3);
  ASSERT_TRUE(tally->finished());
  // Three passes at 170 coins each.
  EXPECT_EQ(tally->coinsText->text, "+510");
  // Cut, not rounded: 3460 units are 3.46 km and would round to 3.5. The top speed of 187.6
  // likewise shows as 187.
  EXPECT_EQ(tally->distanceText->text, "3.4 KM");
  EXPECT_EQ(tally->topSpeedText->text, "187 KMH");
  EXPECT_EQ(tally->nearPassesText->text, "3");
  EXPECT_EQ(tally->bestText->text, "3.4 KM");
  EXPECT_TRUE(tally->newBestBadge->activeSelf());
  // The best is stored in units at full precision; only the text is shortened.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Best(), 0.0f), 3460.0f);
}

TEST_F(RideTallyTest, AShorterRideKeepsTheBestAndShowsNoBadge) {
  PlayerPrefs::SetFloat(Best(), 9000.0f);
  Ride(1200.0, 90.0f, 0);
  EXPECT_FALSE(tally->newBestBadge->activeSelf());
  EXPECT_EQ(tally->bestText->text, "9.0 KM");
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Best(), 0.0f), 9000.0f);
  // Later rides' tallies do not change a finish already shown.
  RideStats::Get().distance += 50000.0;
  // The distance is now 1200 + 50000 = 51200, well over the best of 9000, so a tally that read it
  // again would overwrite the stored value.
  world.Step(3);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Best(), 0.0f), 9000.0f);
}

class SpeedSenseTest : public RideTest {
 protected:
  SpeedSenseTest() {
    // This bike has no controller, so the speed can only come from how far its transform moves per
    // frame.
    bike = GameObject::Create("Bike");
    bike->tag = "Player";
    GameObject* eye = GameObject::Create("Main Camera");
    camera = eye->AddComponent<engine::Camera>();
    sense = eye->AddComponent<SpeedSense>();
    sense->view = camera;
    GameObject* streak = GameObject::Create("Streak");
    streak->AddComponent<ui::RectTransform>()->anchoredPosition = {-430.0f, 0.0f};
    sense->streaks.emplace_back(streak->AddComponent<ui::Image>());
    world.Step();
  }
  // Moves the bike down the road at `speed` for `seconds`.
  void RideAt(float speed, double seconds) {
    // One frame per kFrame of time, so passing kFrame as seconds moves the bike exactly one step.
    for (double t = 0.0; t < seconds; t += kFrame) {
      Vector3 p = bike->transform()->position();
      p.z += speed * kFrame;
      bike->transform()->SetPosition(p);
      world.Step();
    }
  }

  GameObject* bike = nullptr;
  engine::Camera* camera = nullptr;
  SpeedSense* sense = nullptr;
};

TEST_F(SpeedSenseTest, TheLensWidensWithTheBikesRealSpeedAndCalmsWhenItSlows) {
  struct Case {
    float speed;
    float fieldOfView;
    bool streaks;
  };
  // Run in this order on one bike, so the last case starts from 300 and shows the lens narrowing
  // again.
  const Case cases[] = {{40.0f, 58.0f, false}, {150.0f, 65.0f, true}, {300.0f, 72.0f, true}, {0.0f, 58.0f, false}};
  for (const Case& c : cases) {
    // Three seconds give the smoothed speed and lens time to settle within the tolerances below.
    RideAt(c.speed, 3.0);
    EXPECT_NEAR(sense->speed(), c.speed, 0.5f);
    EXPECT_NEAR(camera->fieldOfView, c.fieldOfView, 0.6f) << c.speed;
    float brightest = 0.0f;
    // Takes the brightest of 30 frames, because a streak's alpha changes over time and one frame
    // might catch it dark.
    for (int i = 0; i < 30; ++i) {
      RideAt(c.speed, kFrame);
      brightest = std::max(brightest, sense->streaks.front()->color.a);
    }
    EXPECT_EQ(brightest > 0.05f, c.streaks) << c.speed;
  }
  // On the lowest quality level a slow machine is spared the streaks; the lens still widens.
  engine::QualitySettings::SetQualityLevel(0);
  float brightest = 0.0f;
  for (int i = 0; i < 120; ++i) {
    RideAt(300.0f, kFrame);
    brightest = std::max(brightest, sense->streaks.front()->color.a);
  }
  // Must be exactly 0 over all 120 frames, although at 300 the streaks showed on the earlier
  // quality level.
  EXPECT_EQ(brightest, 0.0f);
  EXPECT_GT(camera->fieldOfView, 68.0f);
}

TEST_F(RideTest, ACrashBurstsSparksThatDieOutAndJoltsTheCameraBackToRest) {
  RideStats::Reset();
  GameObject* bike = GameObject::Create("Bike");
  bike->tag = "Player";
  bike->transform()->SetPosition({1.0f, 0.4f, 300.0f});
  GameObject* eye = GameObject::Create("Main Camera");
  // A tilted rest pose shows that the camera returns to its own rotation and not to zero.
  eye->transform()->SetLocalEulerAngles({9.0f, 0.0f, 0.0f});
  // Read before CrashMoment is added, so no jolt can be part of it.
  const Quaternion rest = eye->transform()->localRotation();
  auto* moment = eye->AddComponent<CrashMoment>();
  engine::MeshBuilder shape;
  shape.AddBox({0.1f, 0.1f, 0.1f});
  moment->sparkMesh = shape.Build();
  world.Step(3);
  EXPECT_EQ(moment->sparksAlive(), 0) << "nothing before a crash";

  // Raising the counter is the whole signal; no collision takes place in this test.
  RideStats::Get().crashes++;
  world.Step();
  EXPECT_EQ(moment->sparksAlive(), moment->sparks);
  EXPECT_GT(moment->jolt(), 0.0f);
  world.StepSeconds(0.3);
  // Sparks are picked out by name among the untagged objects, as the component is not asked for
  // them here.
  for (GameObject* spark : GameObject::FindGameObjectsWithTag("Untagged")) {
    if (spark->name == "Spark") {
      EXPECT_GE(spark->transform()->position().y, 0.05f) << "no spark sinks into the road";
    }
  }
  // Reads the camera afresh on each call, so the same measure serves during the jolt and after it.
  const auto turnedFromRest = [&] { return engine::Angle(eye->transform()->localRotation(), rest); };
  EXPECT_GT(turnedFromRest(), 0.01f) << "the camera jolts";
  world.StepSeconds(2.0);
  EXPECT_EQ(moment->sparksAlive(), 0);
  // The jolt has to end at exactly 0, while the rotation is allowed a small rounding error.
  EXPECT_EQ(moment->jolt(), 0.0f);
  EXPECT_LT(turnedFromRest(), 1e-3f) << "and settles where it was";
}

}  // namespace
}  // namespace ride_test
