#pragma once
// The sense of speed the chase view gives: the camera's field of view widens as the bike goes
// faster, and streaks of wind race out along both edges of the screen once it is fast. Both follow
// how fast the bike (the object tagged "Player") really moves down the road, measured here from its
// position, so a crashed bike sliding to a stop calms the picture too; smoothed so a bump does not
// make it breathe. The camera's place is the follow camera's alone; only its lens changes here.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

namespace engine {
class Camera;
}

namespace ride {

class SpeedSense : public engine::Component {
 public:
  engine::Ref<engine::Camera> view;
  // The field of view at and below `calmSpeed`, and how many degrees it gains by `fullSpeed`.
  float baseFieldOfView = 58.0f;
  float widenBy = 14.0f;
  float calmSpeed = 60.0f;
  float fullSpeed = 240.0f;
  // Streaks show above this speed and are at their strongest at `fullSpeed`.
  float streakSpeed = 120.0f;
  // The streaks, each a thin image on the HUD; they move outward from their resting place.
  std::vector<engine::Ref<engine::ui::Image>> streaks;
  float streakTravel = 260.0f;  // reference pixels per loop
  float streakLoopsPerSecond = 2.5f;

  // 0 below the calm speed, 1 at full speed, smoothed.
  float rush() const { return rush_; }
  // The speed measured last frame, in units per second along the road.
  float speed() const { return speed_; }

  void Start() override;
  void LateUpdate() override;

 private:
  struct Rest {
    float x = 0.0f;
    float y = 0.0f;
    float phase = 0.0f;
  };
  std::vector<Rest> rests_;
  engine::Ref<engine::Transform> bike_;
  float lastZ_ = 0.0f;
  float speed_ = 0.0f;
  float rush_ = 0.0f;
  float streakRush_ = 0.0f;
};

}  // namespace ride
