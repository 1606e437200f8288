#pragma once
// A showroom camera: drag with the mouse to turn around the target, the scroll wheel zooms with
// damping, and steering keys swing the camera back behind the target.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ride {

class CameraOrbit : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  // The camera looks at this height above the target's origin.
  float targetHeight = 1.7f;
  float distance = 10.0f;
  float maxDistance = 20.0f;
  float minDistance = 0.6f;
  float xSpeed = 200.0f;
  float ySpeed = 200.0f;
  int yMinLimit = -80;
  int yMaxLimit = 80;
  int zoomRate = 40;
  float rotationDampening = 3.0f;
  float zoomDampening = 5.0f;
  float xDeg = 0.0f;
  float yDeg = 0.0f;
  float currentDistance = 0.0f;
  float desiredDistance = 0.0f;
  float correctedDistance = 0.0f;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace ride
