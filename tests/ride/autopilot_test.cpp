// The demo rider on a small road: four lanes between two rails, a bike tuned like the first garage
// bike, and traffic boxes cruising forward. It must keep the throttle open, get round what is in
// its lane without touching it, not sit behind a crawling vehicle, slow down when every lane is
// shut, and after a crash take the revive when a video comes or ride the scene again when none
// does.

#include "ride/autopilot.h"

#include <string>
#include <vector>

#include "bike_fixture.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/overlay/overlay.h"
#include "framework/plugin_manager.h"
#include "ride/collision_controller.h"

namespace ride_test {
namespace {

constexpr float kLane[4] = {-5.25f, -1.75f, 1.75f, 5.25f};
constexpr float kRail = 8.85f;
constexpr const char* kScene = "AutopilotRoad";

// Traffic that holds its speed, as a vehicle on a free road does.
class Cruise : public Component {
 public:
  float speed = 0.0f;
  void FixedUpdate() override {
    if (auto* body = GetComponent<Rigidbody>(); body && !body->isKinematic()) body->SetVelocity({0.0f, 0.0f, speed});
  }
};

// The offline hub, or one whose rewarded video always plays to the end, at once or after a while
// on screen as a full-screen panel.
class VideoHub : public framework::PluginManager {
 public:
  bool hasVideo = false;
  float videoSeconds = 0.0f;
  std::vector<framework::RewardType_Quorvex> asked;
  void ShowRewardedVideoAd(framework::RewardType_Quorvex placement) override {
    asked.push_back(placement);
    if (!hasVideo) {
      PluginManager::ShowRewardedVideoAd(placement);
    } else if (videoSeconds <= 0.0f) {
      ReviveRide();
    } else {
      PanelSpec video;
      video.title = "Video";
      panel_ = Overlay::Get().ShowPanel(video, [](const std::string&) {});
      endsAt_ = Time::realtimeSinceStartup() + videoSeconds;
    }
  }
  void Update() override {
    PluginManager::Update();
    if (panel_ == 0 || Time::realtimeSinceStartup() < endsAt_) return;
    Overlay::Get().ClosePanel(panel_);
    panel_ = 0;
    ReviveRide();
  }

 private:
  int panel_ = 0;
  double endsAt_ = 0.0;
};

class AutopilotTest : public RideTest {
 protected:
  // Everything a ride scene holds, with the bike in `lane` (a lane's x) and throttle by hand.
  void BuildRide(float startX = kLane[2]) {
    PlayerPrefs::SetFloat("SteerSpeed", 14.0f);
    PlayerPrefs::SetInt("ThrottleMode", 1);
    PlayerPrefs::SetInt("SelectedDriveType", 1);
    for (float x : {-kRail, kRail}) {
      GameObject* rail = GameObject::Create("Rail");
      rail->tag = "Road";
      rail->transform()->SetPosition({x, 1.0f, 2000.0f});
      rail->AddComponent<BoxCollider>()->SetSize({0.4f, 2.0f, 4000.0f});
    }
    bike = MakeBike(75000.0f, 275.0f);
    bike.body->SetDrag(4.0f);
    bike.root->transform()->SetPosition({startX, 0.43f, 0.0f});
    crash = bike.root->AddComponent<CollisionController>();

    input = MakeInputSystem();
    manager = MakeManager();
    manager->SaveMeObj = Panel("SaveMe");
    manager->finishMenu = Panel("FinishMenu");
    manager->healthImage = Panel("HealthImage");
    manager->OffWhenLvldone2 = input->controlsParent;

    pilot = GameObject::Create("Autopilot")->AddComponent<Autopilot>();
    pilot->steerButtonInput = 0.0123f;
  }

  GameObject* Car(float x, float z, float speed) {
    GameObject* car = GameObject::Create("Car");
    car->tag = "Traffic Car";
    car->transform()->SetPosition({x, 0.75f, z});
    auto* body = car->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(1000.0f);
    car->AddComponent<BoxCollider>()->SetSize({2.0f, 1.5f, 4.0f});
    car->AddComponent<Cruise>()->speed = speed;
    return car;
  }

  // Rides for `seconds`; false as soon as the bike crashes.
  bool RideWithoutCrash(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
      world.Step();
      if (!bike.controller->enabled()) return false;
    }
    return true;
  }

  float BikeX() const { return bike.root->transform()->position().x; }
  float BikeZ() const { return bike.root->transform()->position().z; }

  TestBike bike;
  CollisionController* crash = nullptr;
  InputSystem* input = nullptr;
  GameManager* manager = nullptr;
  Autopilot* pilot = nullptr;

 private:
  static GameObject* Panel(const std::string& name) {
    GameObject* panel = GameObject::Create(name);
    panel->SetActive(false);
    return panel;
  }
};

TEST_F(AutopilotTest, KeepsTheThrottleOpenOnAnOpenRoad) {
  BuildRide();
  ASSERT_TRUE(RideWithoutCrash(6.0));
  EXPECT_TRUE(bike.controller->isThrottle);
  EXPECT_FALSE(bike.controller->isBrake);
  EXPECT_GT(bike.controller->currentSpeed, 110.0f);
  EXPECT_GT(BikeZ(), 400.0f);
  EXPECT_LT(std::fabs(BikeX()), kRail - 1.0f);
}

class AutopilotAround : public AutopilotTest, public ::testing::WithParamInterface<float> {};

// In an inner lane, and in the lane beside the rail where the only way round is inwards.
TEST_P(AutopilotAround, ChangesLaneRoundAVehicleAheadWithoutTouchingIt) {
  const float lane = GetParam();
  BuildRide(lane);
  GameObject* car = Car(lane, 160.0f, 20.0f);
  float widest = 0.0f;
  bool passed = false;
  for (int i = 0; i < 8 * 60 && !passed; ++i) {
    world.Step();
    ASSERT_TRUE(bike.controller->enabled()) << "crashed at x " << BikeX();
    const float carZ = car->transform()->position().z;
    if (std::fabs(BikeZ() - carZ) < 4.0f) widest = std::max(widest, std::fabs(BikeX() - lane));
    passed = BikeZ() > carZ + 10.0f;
  }
  EXPECT_TRUE(passed);
  EXPECT_GT(widest, 2.0f) << "alongside the vehicle the bike was in another lane";
}

INSTANTIATE_TEST_SUITE_P(Lanes, AutopilotAround, ::testing::Values(kLane[2], kLane[0]));

TEST_F(AutopilotTest, BrakesBehindARowThatShutsTheRoad) {
  BuildRide();
  // Five abreast: no gap between them, or beside the rails, is wide enough for the bike.
  for (float x : {-6.6f, -3.3f, 0.0f, 3.3f, 6.6f}) Car(x, 220.0f, 25.0f);
  bool braked = false;
  for (int i = 0; i < 10 * 60; ++i) {
    world.Step();
    ASSERT_TRUE(bike.controller->enabled()) << "crashed at t " << i / 60.0;
    braked = braked || pilot->braking();
  }
  EXPECT_TRUE(braked);
  EXPECT_LT(bike.controller->currentSpeed, 60.0f) << "following the row, not racing it";
}

struct StuckCase {
  const char* name;
  std::vector<float> beside;  // lanes of more slow vehicles level with the first
};

class AutopilotStuck : public AutopilotTest, public ::testing::WithParamInterface<StuckCase> {};

// Nose to tail with a vehicle crawling along (one a crash left without its drive, pushed by the
// bike): the rider gets out from behind it within seconds, whichever side is open, through the
// gap between two lanes when only the far lane is free.
TEST_P(AutopilotStuck, GetsOutFromBehindACrawlingVehicleWithinSeconds) {
  const StuckCase& c = GetParam();
  BuildRide(kLane[2]);
  GameObject* crawler = Car(kLane[2], 3.05f, 2.0f);
  for (float x : c.beside) Car(x, 3.05f, 2.0f);
  double past = -1.0;
  for (int i = 0; i < 12 * 60 && past < 0.0; ++i) {
    world.Step();
    ASSERT_TRUE(bike.controller->enabled()) << "crashed at t " << i / 60.0;
    if (BikeZ() > crawler->transform()->position().z + 10.0f) past = i / 60.0;
  }
  EXPECT_GE(past, 0.0) << "still behind it after 12 s";
  EXPECT_LT(past, 6.0);
}

INSTANTIATE_TEST_SUITE_P(Sides, AutopilotStuck,
                         ::testing::Values(StuckCase{"Alone", {}}, StuckCase{"RightShut", {kLane[3]}},
                                           StuckCase{"LeftShut", {kLane[1]}},
                                           StuckCase{"OnlyTheFarLaneOpen", {kLane[1], kLane[3]}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A faster vehicle come up behind, its nose on the bike's tail corner: it is not in the bike's way,
// and braking would only have it shove the bike along (and the bike hold it back) for as long as
// they stay together. The rider keeps the throttle open and rides off.
TEST_F(AutopilotTest, NeverBrakesForAVehicleWhoseNoseIsOnItsTail) {
  BuildRide(kLane[2]);
  // Settled on its line of an empty road first, then slowed to below the vehicle's pace.
  ASSERT_TRUE(RideWithoutCrash(3.0));
  bike.body->SetVelocity({0.0f, 0.0f, 40.0f});
  // The bike's box is 0.6 x 2, the car's 2 x 4: they overlap by a few hundredths at the corner.
  GameObject* pusher = Car(BikeX() + 1.27f, BikeZ() - 2.95f, 60.0f);
  bool braked = false;
  for (int i = 0; i < 4 * 60; ++i) {
    ASSERT_TRUE(RideWithoutCrash(1.0 / 60.0));
    braked = braked || pilot->braking();
  }
  EXPECT_FALSE(braked);
  EXPECT_GT(bike.controller->currentSpeed, 100.0f);
  EXPECT_GT(BikeZ() - pusher->transform()->position().z, 30.0f);
}

struct CrashCase {
  const char* name;
  bool hasVideo;
  int ridesOfTheScene;  // scene loads seen: 1 when the revive carries on, 2 when the ride starts again
  float videoSeconds = 0.0f;
};

class AutopilotCrash : public AutopilotTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(AutopilotCrash, TakesTheReviveOrRidesAgain) {
  const CrashCase& c = GetParam();
  GameObject* hubObject = GameObject::Create("PluginManager");
  DontDestroyOnLoad(hubObject);
  auto* hub = hubObject->AddComponent<VideoHub>();
  hub->hasVideo = c.hasVideo;
  hub->videoSeconds = c.videoSeconds;
  SceneManager::Register(kScene, 1, [this](SceneStages&) { BuildRide(); });
  SceneManager::LoadScene(kScene);
  world.StepSeconds(2.0);
  ASSERT_TRUE(bike.controller->enabled());

  crash->Dead();
  world.StepSeconds(6.0 + c.videoSeconds);
  EXPECT_EQ(hub->asked, std::vector{framework::RewardType_Quorvex::WatchToResume});
  EXPECT_EQ(world.engine().scenesVisited(), std::vector<std::string>(c.ridesOfTheScene, kScene));
  ASSERT_NE(bike.controller, nullptr);
  EXPECT_TRUE(bike.controller->enabled()) << "riding again";
  EXPECT_FALSE(manager->SaveMeObj->activeSelf());
  EXPECT_FALSE(manager->finishMenu->activeSelf());
  EXPECT_TRUE(bike.controller->isThrottle);
}

INSTANTIATE_TEST_SUITE_P(Offers, AutopilotCrash,
                         ::testing::Values(CrashCase{"Revive", true, 1}, CrashCase{"Offline", false, 2},
                                           // Longer than the rider waits for a video that never comes.
                                           CrashCase{"ReviveAfterAVideoWatchedToTheEnd", true, 1, 8.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ride_test
