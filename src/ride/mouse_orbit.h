#pragma once
// A camera circling its target: by default it turns on its own a few degrees every frame; with
// automatic turning off and dragging allowed, the mouse turns it instead.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ride {

class MouseOrbit : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  float distance = 10.0f;
  float xSpeed = 250.0f;
  float ySpeed = 120.0f;
  float yMinLimit = -20.0f;
  float yMaxLimit = 80.0f;
  // Degrees per frame of the automatic turn.
  float rotatespeed = 5.0f;
  float x = 0.0f;
  float y = 0.0f;
  bool AutoRotate = true;
  bool canDrag = false;

  // For the scene's controls: whether the mouse may turn the camera.
  void SetCanDrag(bool state);

  void Start() override;
  void LateUpdate() override;
};

}  // namespace ride
