// The ride levels built headless: the ride starts on the stored bike, the camera and the HUD follow
// it, the road goes on, the views switch and are remembered, and a crash into the rail runs the
// revive offer to the end.

#include <algorithm>
#include <string>
#include <vector>

#include "content/bike_builder.h"
#include "content/road_segments.h"
#include "engine/anim/animator.h"
#include "engine/overlay/overlay.h"
#include "engine/render/camera.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "menus/localization/language_handler.h"
#include "ride/game_manager.h"
#include "ride_scene_fixture.h"
#include "text_ink.h"

namespace content_test {
namespace {

std::string TextOf(const std::string& name) {
  ui::Text* text = ui::Find<ui::Text>(name);
  return text ? text->text : "<none>";
}

Transform* Descendant(Transform* root, const std::string& name) {
  for (Transform* child : root->children()) {
    if (child->gameObject()->name == name) return child;
    if (Transform* found = Descendant(child, name)) return found;
  }
  return nullptr;
}

Camera* CameraOn(const std::string& name) {
  for (Camera* camera : FindObjectsOfType<Camera>(true)) {
    if (camera->gameObject()->name == name) return camera;
  }
  return nullptr;
}

TEST_F(RideScene, TheRideStartsOnTheStoredBikeWithCameraAndReadoutsFollowing) {
  Load({.bike = 3, .coins = 1234});
  ASSERT_NE(Bike(), nullptr);
  EXPECT_EQ(Bike()->name, "Tourer");
  EXPECT_EQ(FindObjectsOfType<ride::BikeController>().size(), 1u);
  EXPECT_EQ(TextOf("TotalScore"), "1234");

  world.StepSeconds(3.0);
  const float z = BikeAt().z;
  EXPECT_GT(z, 100.0f);
  Camera* chase = Camera::main();
  ASSERT_NE(chase, nullptr);
  EXPECT_EQ(chase->gameObject()->name, "Main Camera");
  EXPECT_NEAR(chase->transform()->position().z, z - 14.0f, 5.0f);
  EXPECT_EQ(TextOf("SpeedReadout"), std::to_string(static_cast<int>(Speed())) + " KMH");
  EXPECT_EQ(TextOf("DistanceReadout").substr(0, 2), "0.");
  EXPECT_FALSE(Shown("TimeTrialMenu"));
}

TEST_F(RideScene, TimedDriveTypesShowTheLevelsCountdown) {
  for (const char* scene : {content::kLevel1, content::kLevel2, content::kLevel3}) {
    const content::LevelTheme& theme = content::ThemeFor(scene);
    for (int driveType : {0, 2}) {
      SCOPED_TRACE(std::string(scene) + " drive type " + std::to_string(driveType));
      Load({.driveType = driveType, .scene = scene});
      EXPECT_TRUE(Shown("TimeTrialMenu"));
      const int clock = driveType == 0 ? theme.checkpointTime : theme.emptyRoadCheckpointTime;
      world.StepSeconds(2.05);
      EXPECT_EQ(TextOf("TimeCount"), std::to_string(clock - 2) + " s");
    }
  }
}

// The first bike on the empty timed road, ridden flat out down the middle: it reaches every
// checkpoint with a few seconds to spare, the fastest bike with many more; a long brake, or the
// time a crash costs, ends the ride at zero, and a checkpoint shows what it added.
TEST_F(RideScene, TheClockOfATimedRideIsTightOnTheFirstBike) {
  for (const char* scene : {content::kLevel1, content::kLevel2, content::kLevel3}) {
    SCOPED_TRACE(scene);
    const int clock = content::ThemeFor(scene).emptyRoadCheckpointTime;
    int spare[2] = {};
    for (int bike : {0, 9}) {
      Load({.bike = bike, .driveType = 2, .scene = scene});
      ClearTheRoad();
      auto* manager = FindObjectOfType<ride::GameManager>();
      int least = clock, checkpoints = 0, previous = manager->checkpointTime;
      bool bonusSeen = false;
      for (int frame = 0; frame < 75 * 60; ++frame) {
        world.Step();
        if (manager->checkpointTime > previous) {
          ++checkpoints;
          least = std::min(least, previous);
        }
        previous = manager->checkpointTime;
        bonusSeen = bonusSeen || Shown("TimeBonus");
      }
      EXPECT_FALSE(Shown("FinishMenu"));
      EXPECT_GE(checkpoints, 3);
      EXPECT_TRUE(bonusSeen);
      spare[bike == 0 ? 0 : 1] = least;
    }
    EXPECT_GE(spare[0], 2) << "a few seconds to spare on the first bike";
    EXPECT_LE(spare[0], 7) << "but not so many that a long brake costs nothing";
    EXPECT_GE(spare[1], spare[0] + 4) << "a faster bike buys time";

    // Eight seconds on the brake in one segment cost the first bike its ride.
    Load({.bike = 0, .driveType = 2, .scene = scene});
    ClearTheRoad();
    world.StepSeconds(4.0);
    Press("BrakeButton");
    world.StepSeconds(8.0);
    Lift("BrakeButton");
    EXPECT_GT(SecondsUntil([&] { return Shown("FinishMenu"); }, clock), 0.0);
  }
}

// A fresh install's first launch rides before the garage ever ran: the ride seeds what would
// otherwise read 0 and ride badly, and the throttle is automatic, so a player who touches nothing
// rides off. Stored choices are kept.
TEST_F(RideScene, TheFirstRideOnAFreshInstallRidesOffByItself) {
  struct Case {
    bool fresh;
    int throttleMode;
    float steerSpeed, fxVolume;
    int vibrate;
  };
  for (const Case c : {Case{true, 0, 14.0f, 0.7f, 3}, Case{false, 1, 20.0f, 0.2f, 0}}) {
    SCOPED_TRACE(c.fresh ? "fresh install" : "stored settings");
    content::RegisterRideLevel(content::ThemeFor(content::kLevel1), 1);
    for (const char* key : {"ThrottleMode", "SteerSpeed", "FXVolume", "Vibrate"}) PlayerPrefs::DeleteKey(key);
    if (!c.fresh) {
      PlayerPrefs::SetInt("ThrottleMode", c.throttleMode);
      PlayerPrefs::SetFloat("SteerSpeed", c.steerSpeed);
      PlayerPrefs::SetFloat("FXVolume", c.fxVolume);
      PlayerPrefs::SetInt("Vibrate", c.vibrate);
    }
    SceneManager::LoadScene(content::kLevel1);
    world.Step(2);
    EXPECT_EQ(PlayerPrefs::GetInt("ThrottleMode", -1), c.throttleMode);
    EXPECT_EQ(PlayerPrefs::GetFloat("SteerSpeed", -1.0f), c.steerSpeed);
    EXPECT_EQ(PlayerPrefs::GetFloat("FXVolume", -1.0f), c.fxVolume);
    EXPECT_EQ(PlayerPrefs::GetInt("Vibrate", -1), c.vibrate);
    world.StepSeconds(3.0);
    if (c.fresh) {
      EXPECT_GT(Speed(), 100.0f) << "automatic throttle";
    } else {
      EXPECT_LT(Speed(), 20.0f) << "manual throttle, GAS never pressed";
    }
  }
}

// Whether the segments, each `length` long, lay unbroken road from `from` to `to` along z.
bool RoadCovers(float length, float from, float to) {
  std::vector<float> starts;
  for (int i = 0; i < content::kSegments; ++i) {
    starts.push_back(GameObject::Find("Segment " + std::to_string(i))->transform()->position().z);
  }
  std::sort(starts.begin(), starts.end());
  float reached = from;
  for (float start : starts) {
    if (start <= reached + 0.01f) reached = std::max(reached, start + length);
  }
  return starts.front() <= from && reached >= to;
}

TEST_F(RideScene, EveryLevelsRoadGoesOnWithoutGapsUnderALongRide) {
  for (const char* scene : {content::kLevel1, content::kLevel2, content::kLevel3}) {
    SCOPED_TRACE(scene);
    // The fastest bike on an empty road, so nothing stops it.
    Load({.bike = 9, .driveType = 3, .scene = scene});
    const float length = content::ThemeFor(scene).segmentLength;
    int gaps = 0;
    for (int frame = 0; frame < 20 * 60; ++frame) {
      world.Step();
      const float z = BikeAt().z;
      // Behind the chase camera and as far ahead as it can see.
      gaps += !RoadCovers(length, z - 30.0f, z + 600.0f);
    }
    EXPECT_EQ(gaps, 0);
    EXPECT_GT(BikeAt().z, 4000.0f) << "a few kilometres, so every segment moved on more than once";
    int under = 0;
    for (GameObject* rail : GameObject::FindGameObjectsWithTag("Road")) {
      const float start = rail->transform()->position().z;
      under += start <= BikeAt().z && BikeAt().z < start + length;
    }
    EXPECT_EQ(under, 2) << "a rail on each side beside the bike";
    EXPECT_TRUE(Controller()->enabled());
  }
}

TEST_F(RideScene, KeyAndButtonSwitchTheViewAndTheChoiceOutlivesTheRide) {
  PlayerPrefs::DeleteKey("CameraView");
  Load();
  Camera* cockpit = CameraOn(content::kCockpitCameraName);
  ASSERT_NE(cockpit, nullptr);
  EXPECT_EQ(Camera::main(), CameraOn("Main Camera"));

  script.TapKey(KeyCode::C);
  world.Step();
  EXPECT_EQ(Camera::main(), cockpit);
  EXPECT_EQ(PlayerPrefs::GetInt("CameraView", -1), 1);

  // The next ride opens in the cockpit, and the button brings the chase view back.
  Load();
  EXPECT_EQ(Camera::main(), CameraOn(content::kCockpitCameraName));
  EXPECT_TRUE(Click("ViewButton"));
  world.Step();
  EXPECT_EQ(Camera::main(), CameraOn("Main Camera"));
  EXPECT_EQ(PlayerPrefs::GetInt("CameraView", -1), 0);
}

TEST_F(RideScene, ACrashIntoTheRailOffersTheReviveAndTheCloseButtonEndsTheRide) {
  Load({.coins = 500});
  world.StepSeconds(3.0);
  ASSERT_GT(Speed(), 30.0f);

  // Hold right until the bike meets the rail.
  ASSERT_TRUE(Press("SteerRight"));
  ASSERT_GT(SecondsUntil([&] { return !Controller()->enabled(); }, 6.0), 0.0);
  Lift("SteerRight");
  // Near passes on the way across the lanes count too.
  const std::string coins = TextOf("TotalScore");
  EXPECT_GE(std::stoi(coins), 500);
  EXPECT_TRUE(Shown("SaveMe"));
  EXPECT_TRUE(Shown("HealthImage"));
  auto* rider = Bike()->GetComponentInChildren<Animator>();
  ASSERT_NE(rider, nullptr);
  EXPECT_TRUE(rider->GetBool("Dead"));
  world.StepSeconds(0.5);
  EXPECT_EQ(rider->currentState(), "Dead");

  // Offline there is no video: the offer stays open and the hub says why.
  ASSERT_TRUE(Click("WatchButton"));
  world.Step();
  EXPECT_EQ(Overlay::Get().currentToast(), "Network Not Available");
  EXPECT_TRUE(Shown("SaveMe"));
  EXPECT_FALSE(Shown("FinishMenu"));

  ASSERT_TRUE(Click("CloseButton"));
  EXPECT_FALSE(Shown("SaveMe"));
  world.StepSeconds(0.2);
  EXPECT_TRUE(Shown("FinishMenu"));
  EXPECT_FALSE(Shown("HealthImage"));
  EXPECT_FALSE(Shown("Controls"));
  EXPECT_EQ(TextOf("EndMenuScore"), coins);

  // Retry loads a fresh ride through the loading screen.
  ASSERT_TRUE(Click("FinishRetryButton"));
  ASSERT_GT(SecondsUntil([&] { return !Shown("FinishMenu"); }, 2.0), 0.0);
  world.Step(1);
  EXPECT_FALSE(Shown("FinishMenu"));
  EXPECT_TRUE(Controller()->enabled());
  EXPECT_LT(BikeAt().z, 5.0f);
}

// The first ride's help lies over the road, clear of every control and readout, its lines on it in
// each language; the timed drive types show their countdown too.
TEST_F(RideScene, TheFirstRideHelpCoversNoControlAndItsLinesStayOnIt) {
  RideChoices timed;
  timed.driveType = 0;
  Load(timed);
  GameObject* help = GameObject::Find("StartingHelp");
  ASSERT_TRUE(help && help->activeInHierarchy());
  const ui::Rect covers = ui::PlacementOf(help).rect;
  int controls = 0;
  for (const ui::Selectable* control : FindObjectsOfType<ui::Selectable>()) {
    if (!control->isActiveAndEnabled()) continue;
    ++controls;
    EXPECT_FALSE(content_test_support::Overlap(covers, ui::PlacementOf(control->gameObject()).rect))
        << control->gameObject()->name;
  }
  EXPECT_GT(controls, 5);
  for (const char* readout : {"CoinPlate", "SpeedPlate", "TimeTrialMenu"}) {
    ASSERT_TRUE(Shown(readout)) << readout;
    EXPECT_FALSE(content_test_support::Overlap(covers, ui::PlacementOf(GameObject::Find(readout)).rect)) << readout;
  }
  for (int language = 0; language < 5; ++language) {
    menus::LanguageHandler::instance()->SetLanguageIndex(language);
    for (const ui::Text* line : help->GetComponentsInChildren<ui::Text>()) {
      EXPECT_TRUE(content_test_support::Within(content_test_support::InkOf(*line), covers, 8.0f))
          << "language " << language << ": " << line->text;
    }
  }
}

TEST_F(RideScene, AWheelieLiftsTheFrontWheel) {
  Load();
  world.StepSeconds(3.0);
  auto height = [&](const char* wheel) { return Descendant(Bike()->transform(), wheel)->position().y; };
  const float level = height("FrontWheel") - height("RearWheel");
  ASSERT_TRUE(Press("WheelieButton"));
  Lift("WheelieButton");
  world.StepSeconds(1.0);
  EXPECT_GT(height("FrontWheel") - height("RearWheel"), level + 0.4f);
}

}  // namespace
}  // namespace content_test
