#pragma once
// A traffic vehicle's tail lamps: dim while it drives on, bright while it slows down or stands
// (a driver on the brake), as a rider behind reads them; and its indicators, blinking on the side
// it moves to while it changes lane. The lamps are renderers of their own whose colour tint is set
// here, so one lamp mesh and material serve all traffic. The speed is measured from the vehicle's
// own movement down the road.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/render/color.h"
#include "engine/render/mesh_renderer.h"
#include "traffic/traffic_car.h"

namespace traffic {

class VehicleLamps : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> tail;
  // Front and rear indicator of each side; hidden while they are dark.
  engine::Ref<engine::MeshRenderer> leftIndicators;
  engine::Ref<engine::MeshRenderer> rightIndicators;
  float blinksPerSecond = 1.5f;
  engine::Color driving{0.55f, 0.06f, 0.04f, 1.0f};
  engine::Color braking{1.0f, 0.16f, 0.08f, 1.0f};
  // Slowing by more than this (units per second, each second) or slower than standStill is braking.
  float brakeDeceleration = 3.0f;
  float standStill = 1.0f;
  // Braking shows at least this long, so a touch of the brakes is seen.
  float holdSeconds = 0.4f;

  bool onTheBrakes() const { return brakingUntil_ > engine::Time::time(); }
  // -1 left, 1 right, 0 none: the side the vehicle is moving to.
  int indicating() const { return indicating_; }

  void Start() override;
  void Update() override;

 private:
  float lastZ_ = 0.0f;
  float speed_ = -1.0f;  // unknown until the second frame
  float brakingUntil_ = -1.0f;
  int indicating_ = 0;
  engine::Ref<TrafficCar> car_;
};

}  // namespace traffic
