#pragma once
// Alternates two lights, as on a patrol car or a roadside beacon: after t1 seconds l1 is on (and
// l2 off) for t2 seconds, then l2 is on for t1 seconds, and so on. The lights keep their
// configured intensities until the first switch. In a garage scene the object removes itself, so
// the same template can stand in the garage without flashing there.

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/render/light.h"

namespace traffic {

class LightFlasher : public engine::Component {
 public:
  float t1 = 0.0f;
  float t2 = 0.0f;
  engine::Ref<engine::Light> l1;
  engine::Ref<engine::Light> l2;

  void Start() override;

 private:
  engine::Coroutine Flash();
};

}  // namespace traffic
