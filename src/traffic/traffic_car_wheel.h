#pragma once
// The drive of a traffic vehicle that runs on wheel colliders: a steady push along the object's
// forward axis, wheels held straight, and the rear pair (entries 2 and 3) driven by the vertical
// input axis within ±moveSpeed.

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace traffic {

class TrafficCar_Wheel : public engine::Component {
 public:
  float moveSpeed = 0.0f;
  engine::Ref<engine::Rigidbody> car;
  // Its local position becomes the body's centre of mass.
  engine::Ref<engine::Transform> COM;
  std::array<engine::Ref<engine::WheelCollider>, 4> wheel_Colliders;

  void Start() override;
  void Update() override;
};

}  // namespace traffic
