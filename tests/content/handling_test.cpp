// How each of the ten bikes rides with the on-screen buttons, measured in simulated time on the
// real scene: time to 100, top speed, braking, a lane change with full button steering, and a lane
// change with every other way of steering.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/bike_tuning.h"
#include "ride/input_system.h"
#include "ride_scene_fixture.h"

namespace content_test {
namespace {

constexpr float kLane = 3.5f;
// Handling is measured on the free ride, without spawned traffic, and with the placed traffic
// cleared away (ClearTheRoad): nothing to run into.
constexpr int kEmptyRoad = 3;

struct Figures {
  double toHundred = -1.0;
  float topSpeed = 0.0f;
  float brakeDistance = 0.0f;  // from top speed until below half of it
  float brakeFloor = 0.0f;     // the speed the brake holds after three seconds
  double laneChange = -1.0;    // full right button from straight ahead until one lane across
  float peakSideSpeed = 0.0f;
  float drift = 0.0f;          // further sideways after letting go
};

class Handling : public RideScene, public ::testing::WithParamInterface<int> {
 protected:
  Figures Measure() {
    Figures f;
    f.toHundred = SecondsUntil([&] { return Speed() >= 100.0f; }, 10.0);
    world.StepSeconds(12.0);
    f.topSpeed = Speed();

    const float brakeFrom = BikeAt().z;
    Press("BrakeButton");
    SecondsUntil([&] { return Speed() < f.topSpeed * 0.5f; }, 5.0);
    f.brakeDistance = BikeAt().z - brakeFrom;
    world.StepSeconds(3.0);
    f.brakeFloor = Speed();
    Lift("BrakeButton");
    world.StepSeconds(8.0);

    const float startX = BikeAt().x;
    Press("SteerRight");
    float previousX = startX;
    f.laneChange = SecondsUntil(
        [&] {
          const float x = BikeAt().x;
          f.peakSideSpeed = std::max(f.peakSideSpeed, (x - previousX) * 60.0f);
          previousX = x;
          return x - startX >= kLane;
        },
        3.0);
    Lift("SteerRight");
    const float releasedAt = BikeAt().x;
    world.StepSeconds(2.0);
    f.drift = BikeAt().x - releasedAt;
    return f;
  }
};

TEST_P(Handling, RidesLikeABikeWithTheButtons) {
  const int bike = GetParam();
  Load({.bike = bike, .driveType = kEmptyRoad});
  ClearTheRoad();
  const Figures f = Measure();
  const auto& tuning = content::DefaultBikeTunings()[static_cast<size_t>(bike)];
  std::printf("%-13s to100 %.2f s  top %.1f  brake %.1f u (holds %.0f)  lane %.2f s  side %.1f u/s  drift %.2f u\n",
              tuning.name.c_str(), f.toHundred, f.topSpeed, f.brakeDistance, f.brakeFloor, f.laneChange, f.peakSideSpeed, f.drift);

  EXPECT_TRUE(Controller()->enabled()) << "the bike crashed while being measured";
  EXPECT_GT(f.toHundred, 0.5);
  EXPECT_LT(f.toHundred, 4.0);
  EXPECT_GE(f.topSpeed, 120.0f);
  EXPECT_LE(f.topSpeed, 265.0f);
  EXPECT_GT(f.brakeDistance, 0.0f);
  // Half the speed gone within 0.6 s worth of riding at top speed.
  EXPECT_LT(f.brakeDistance, f.topSpeed * 0.6f);
  EXPECT_LT(f.brakeFloor, f.topSpeed * 0.3f);
  EXPECT_GT(f.laneChange, 0.2);
  EXPECT_LT(f.laneChange, 1.2);
  EXPECT_LT(f.peakSideSpeed, 15.0f);
  EXPECT_LT(f.drift, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(TenBikes, Handling, ::testing::Range(0, 10));

// Every way of steering crosses a lane in about the buttons' time (0.7 to 0.9 s) at the first-run
// steering speed on every bike, and a tilt however hard steers no harder than a held button.
enum class Control { Buttons, Keyboard, Stick, Tilt, Wheel };

struct SteerWay {
  const char* name;
  Control control;
  float amount = 1.0f;  // g of tilt, degrees of wheel
};

class SteeringRide : public RideScene {
 protected:
  // Seconds from straight ahead at riding speed until one lane across, with `way` held.
  double LaneSeconds(int bike, const SteerWay& way, float steerSpeed = 14.0f) {
    // Nothing held over from the ride before.
    script.ReleaseKey(KeyCode::D);
    script.SetGamepadStick({0.0f, 0.0f});
    script.ClearAcceleration();
    const bool keyboard = way.control == Control::Keyboard || way.control == Control::Stick;
    Load({.bike = bike, .driveType = kEmptyRoad, .steerSpeed = steerSpeed, .keyboard = keyboard});
    ClearTheRoad();
    // The pause menu's choice of steer mode.
    const int mode = way.control == Control::Tilt ? 0 : way.control == Control::Wheel ? 2 : 1;
    PlayerPrefs::SetInt("SteerMode", mode);
    FindObjectOfType<ride::InputSystem>()->UpdateSettings();
    world.StepSeconds(2.0);
    const float startX = BikeAt().x;
    switch (way.control) {
      case Control::Buttons:
        Press("SteerRight");
        break;
      case Control::Keyboard:
        script.PressKey(KeyCode::D);
        break;
      case Control::Stick:
        script.SetGamepadStick({1.0f, 0.0f});
        break;
      case Control::Tilt:
        script.SetAcceleration({way.amount, 0.0f, 0.0f});
        break;
      case Control::Wheel:
        TurnWheel(way.amount);
        break;
    }
    peakSteer = 0.0f;
    return SecondsUntil(
        [&] {
          peakSteer = std::max(peakSteer, std::fabs(Controller()->steerInput));
          return BikeAt().x - startX >= kLane;
        },
        3.0);
  }

  // The most the steering asked during the last lane change.
  float peakSteer = 0.0f;
};

class Steering : public SteeringRide, public ::testing::WithParamInterface<int> {};

const SteerWay kButtons{"buttons", Control::Buttons};
const SteerWay kWays[] = {{"keyboard", Control::Keyboard},
                          {"gamepad stick", Control::Stick},
                          {"half-g tilt", Control::Tilt, 0.5f},
                          {"wheel turned fully", Control::Wheel, 120.0f}};

TEST_P(Steering, EveryWayCrossesALaneInTheButtonsTime) {
  const double buttons = LaneSeconds(GetParam(), kButtons);
  const float fullPress = peakSteer;
  EXPECT_GT(buttons, 0.65);
  EXPECT_LT(buttons, 0.9);
  for (const SteerWay& way : kWays) {
    SCOPED_TRACE(way.name);
    const double seconds = LaneSeconds(GetParam(), way);
    EXPECT_GT(seconds, 0.65);
    EXPECT_LT(seconds, 0.95);
  }
  EXPECT_GT(LaneSeconds(GetParam(), {"3 g tilt", Control::Tilt, 3.0f}), 0.65);
  EXPECT_LE(peakSteer, fullPress * 1.00001f) << "a hard tilt asked more than a held button";
}

// The steering-speed setting, from 4 to 30, changes how fast the keyboard and a light tilt steer.
TEST_F(SteeringRide, TheSteeringSpeedSettingChangesHowFast) {
  for (const SteerWay& way : {kWays[0], SteerWay{"0.3 g tilt", Control::Tilt, 0.3f}}) {
    SCOPED_TRACE(way.name);
    const double slow = LaneSeconds(0, way, 4.0f);
    const double quick = LaneSeconds(0, way, 30.0f);
    EXPECT_GT(quick, 0.0);
    EXPECT_TRUE(slow < 0.0 || slow > 1.5 * quick) << slow << " s at 4, " << quick << " s at 30";
  }
}

INSTANTIATE_TEST_SUITE_P(TenBikes, Steering, ::testing::Range(0, 10));

// Each bike up the garage is faster than the one before it.
TEST_F(RideScene, TopSpeedsRiseThroughTheGarage) {
  float previous = 0.0f;
  for (int bike : {0, 4, 9}) {
    Load({.bike = bike, .driveType = kEmptyRoad});
    ClearTheRoad();
    world.StepSeconds(10.0);
    EXPECT_GT(Speed(), previous + 40.0f) << "bike " << bike;
    previous = Speed();
  }
}

}  // namespace
}  // namespace content_test
