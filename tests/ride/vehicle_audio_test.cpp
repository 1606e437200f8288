// The bike's sound: engine and gear sources at start, the gearbox's shift points and pace, and the
// engine pitch that follows the gears.

#include "ride/vehicle_audio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bike_fixture.h"
#include "engine/audio/audio_clip.h"

namespace ride_test {
namespace {

std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds) {
  return AudioClip::Create(name, 1, 8000, std::vector<float>(static_cast<size_t>(seconds * 8000), 0.1f));
}

class VehicleAudioTest : public RideTest {
 protected:
  // The bike's speed is set by hand; its throttle hand shows when the gearbox asks for the
  // gear-change animation.
  void Build(std::shared_ptr<AudioClip> shiftClip = Tone("Shift", 0.1f)) {
    bike = MakeSpeedSource();
    GameObject* hand = GameObject::Create("Hand", bike->transform());
    GameObject::Create("Grip", hand->transform());
    auto* animation = hand->AddComponent<Animation>();
    auto twist = std::make_shared<AnimationClip>("Throttle");
    twist->AddRotationKey("Grip", 0.0f, kIdentity);
    twist->AddRotationKey("Grip", 0.5f, Euler(-40, 0, 0));
    animation->AddClip(twist, "Throttle");
    bike->handANim = animation;
    throttleClip = &(*animation)["Throttle"];

    audio = bike->gameObject()->AddComponent<VehicleAudio>();
    audio->EngineSound = Tone("Engine", 2.0f);
    audio->gearShiftClip = std::move(shiftClip);
    audio->horn = Tone("Horn", 1.0f);
    world.Step();
  }

  // Runs frames and notes every gear seen and the speed at each start of the shift sound.
  void Ride(int frames, float speedStep = 0.0f) {
    for (int i = 0; i < frames; ++i) {
      bike->currentSpeed += speedStep;
      world.Step();
      const bool sounding = audio->gearSource->isPlaying();
      if (sounding && !shiftSounding) shiftSpeeds.push_back(bike->currentSpeed);
      shiftSounding = sounding;
      if (gears.empty() || gears.back() != audio->currentGear) gears.push_back(audio->currentGear);
    }
  }

  void Hold(float speed, double seconds) {
    bike->currentSpeed = speed;
    Ride(static_cast<int>(seconds * 60));
  }

  float pitch() const { return audio->engineSource->pitch(); }

  BikeController* bike = nullptr;
  VehicleAudio* audio = nullptr;
  AnimationState* throttleClip = nullptr;
  std::vector<float> shiftSpeeds;
  std::vector<int> gears;
  bool shiftSounding = false;
};

TEST_F(VehicleAudioTest, EnginePlaysAtTheEffectsVolumeLessThreeTenths) {
  struct Case {
    float stored;  // negative: no "FXVolume" stored
    float volume;
  };
  for (const Case& c : {Case{0.7f, 0.4f}, Case{1.0f, 0.7f}, Case{0.2f, 0.0f}, Case{-1.0f, 0.0f}}) {
    SCOPED_TRACE(c.stored);
    if (c.stored >= 0.0f) {
      PlayerPrefs::SetFloat("FXVolume", c.stored);
    } else {
      PlayerPrefs::DeleteKey("FXVolume");
    }
    Build();
    AudioSource& engineSource = *audio->engineSource;
    EXPECT_NEAR(engineSource.volume(), c.volume, 1e-6f);
    EXPECT_EQ(engineSource.clip(), audio->EngineSound);
    EXPECT_TRUE(engineSource.loop);
    EXPECT_TRUE(engineSource.isPlaying());
    EXPECT_FLOAT_EQ(engineSource.spatialBlend(), 0.43f);
    EXPECT_FALSE(audio->gearSource->isPlaying());
    EXPECT_FALSE(audio->gearSource->loop);
    Destroy(bike->gameObject());
    world.Step();
  }
}

TEST_F(VehicleAudioTest, ShiftsUpJustAboveEachSeventhOfTheRangeUpToGearSix) {
  Build();
  Ride(3100, 0.1f);  // 0 to 310 units per second, slowly enough to see each shift point
  const std::vector<float> points = {42.857f, 85.714f, 128.571f, 171.429f, 214.286f, 257.143f};
  ASSERT_EQ(shiftSpeeds.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_GT(shiftSpeeds[i], points[i]);
    EXPECT_LT(shiftSpeeds[i], points[i] + 0.15f);
  }
  EXPECT_EQ(gears, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  Hold(310.0f, 2.0);
  EXPECT_EQ(audio->currentGear, 6) << "gear 6 is never left upwards";
  EXPECT_EQ(shiftSpeeds.size(), points.size());
}

TEST_F(VehicleAudioTest, ASuddenChangeOfSpeedWalksThroughTheGears) {
  Build();
  Hold(300.0f, 0.05);
  EXPECT_EQ(audio->currentGear, 0) << "the new gear takes effect after GearShiftDelay";
  EXPECT_FLOAT_EQ(throttleClip->speed, -2.0f) << "each up-shift twists the throttle hand back";
  Hold(300.0f, 3.0);
  EXPECT_EQ(gears, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(shiftSpeeds.size(), 6u);

  Hold(0.0f, 1.0);
  EXPECT_EQ(gears, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(shiftSpeeds.size(), 6u) << "down-shifts make no gear sound";
}

TEST_F(VehicleAudioTest, NoShiftAtASteadySpeedExactlyOnAGearBoundary) {
  struct Case {
    float first;
    float then;
    int gear;
  };
  // Four gears over 200 units per second: the boundaries 50, 100 and 150 are exact in floats.
  const Case cases[] = {{50, 50, 0}, {60, 50, 1}, {100, 100, 1}, {120, 100, 2}, {120, 99, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.then));
    Build();
    audio->totalGears = 4;
    audio->nextGearSpeed = 200.0f;
    Hold(c.first, 2.0);
    Hold(c.then, 2.0);
    EXPECT_EQ(audio->currentGear, c.gear);
    Destroy(bike->gameObject());
    world.Step();
  }
}

TEST_F(VehicleAudioTest, MissingShiftClipStillShiftsAndTwistsTheHand) {
  Build(nullptr);
  Hold(50.0f, 0.05);
  EXPECT_FLOAT_EQ(throttleClip->speed, -2.0f);
  Hold(50.0f, 0.5);
  EXPECT_EQ(audio->currentGear, 1);
  EXPECT_FALSE(audio->gearSource->isPlaying());
}

TEST_F(VehicleAudioTest, PitchRisesThroughEachGear) {
  struct Case {
    float speed;
    float multiplier;
    float pitch;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0.7f},                       // bottom of gear 0
      {300.0f / 14.0f, 1.0f, 1.2f},             // half-way through gear 0
      {300.0f * 1.5f / 7.0f, 1.0f, 1.332653f},  // half-way through gear 1: revs start from 13/49
      {300.0f, 1.0f, 1.7f},                     // top of gear 6
      {300.0f, 0.5f, 0.85f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Build();
    audio->pitchMultiplier = c.multiplier;
    Hold(c.speed, 4.0);
    EXPECT_NEAR(pitch(), c.pitch, 2e-3f);
    Destroy(bike->gameObject());
    world.Step();
  }
}

TEST_F(VehicleAudioTest, GearFactorIsSmoothedTwiceAFrame) {
  Build();
  Hold(300.0f, 1.0 / 60.0);
  // Two lerps of 5/60 towards 1 in gear 0, where the revolutions are the gear factor itself.
  const float twice = 1.0f - (11.0f / 12.0f) * (11.0f / 12.0f);
  EXPECT_NEAR(audio->GearFactor, twice, 1e-5f);
  EXPECT_NEAR(pitch(), 0.7f + twice, 1e-5f);
}

}  // namespace
}  // namespace ride_test
