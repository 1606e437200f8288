#pragma once
// The speedometer needle: turns with a smoothed copy of the bike's speed.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ride {

class BikeController;

class Needle : public engine::Component {
 public:
  // A speed of maxVel turns the needle by maxAngle degrees; faster turns it further.
  float maxAngle = 100.0f;
  float maxVel = 200.0f;
  // Fixed tilt of the needle about its x axis.
  float xAxisDegree = 21.0f;
  engine::Ref<BikeController> bike;
  // Only z is used: the sign and scale of the turn.
  engine::Vector3 rotationAxis{0, 0, 0};
  float speed = 0.0f;

  void Start() override;
  void Update() override;
};

}  // namespace ride
