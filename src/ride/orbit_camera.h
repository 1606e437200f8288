#pragma once
// A showcase camera turned by dragging one finger, with inertia: after the finger lifts the view
// coasts to a stop; two fingers stop it at once. It starts with a slow drift so a still screen
// still shows the model from changing sides.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace ride {

class OrbitCamera : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  float distance = 5.0f;
  float xSpeed = 105.0f;
  float ySpeed = 100.0f;
  float yMinLimit = -20.0f;
  float yMaxLimit = 80.0f;
  // Declared limits only: this camera does not zoom.
  float distanceMin = 0.5f;
  float distanceMax = 15.0f;
  engine::Ref<engine::Rigidbody> rigidbody;
  float x = 0.0f;  // yaw
  float y = 0.0f;  // pitch
  // The last pointer position, in viewport units.
  engine::Vector3 IniialValue{0.0f};
  // Drag velocity in viewport units per frame.
  engine::Vector3 DiffValue{0.0f};
  // A one-finger drag is in progress.
  bool Scroller = false;
  // Yaw kept within [-15, 65], no pitch, the camera on the other side of the target.
  bool TrainSelection = false;

  // Pixels to 0..1 of the screen on each axis.
  engine::Vector3 ConvertToViewport(const engine::Vector3& MousePos) const;

  void Start() override;
  void LateUpdate() override;

 private:
  void FollowPointer();
};

}  // namespace ride
