#pragma once
// A side sensor of a traffic vehicle: a trigger volume beside it that tells the vehicle whether
// the neighbouring lane is free. The right-hand sensor also counts the road edge as taken; the
// left-hand one only other traffic.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "traffic/traffic_car.h"

namespace traffic {

class AIMoveTrigger : public engine::Component {
 public:
  bool isRight = false;
  engine::Ref<TrafficCar> tCar;

  void Awake() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

 private:
  // Whether `other` takes the lane this sensor watches.
  bool Blocks(const engine::Collider* other) const;
  void SetFree(bool free);
};

}  // namespace traffic
