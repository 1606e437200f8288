#pragma once
// The rider tucks in behind the bars as the bike gathers speed: the torso (with the helmet)
// pitches forward about the pelvis, eased so that gear changes do not jerk it. The arms stay on
// the grips, so the angle is kept small enough for the shoulders to stay together.

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace ride {
class BikeController;
}

namespace content {

class RiderTuck : public engine::Component {
 public:
  engine::Ref<engine::Transform> torso;
  // Extra forward pitch, in degrees, at and above fullTuckSpeed.
  float tuckAngle = 7.0f;
  // Below this the rider sits as modelled.
  float startSpeed = 40.0f;
  float fullTuckSpeed = 140.0f;
  // How fast the pose follows the speed (per second).
  float ease = 2.5f;

  float tuck() const { return tuck_; }

  void Start() override;
  void Update() override;

 private:
  engine::Ref<ride::BikeController> racer_;
  engine::Quaternion rest_{1.0f, 0.0f, 0.0f, 0.0f};
  float tuck_ = 0.0f;
};

}  // namespace content
