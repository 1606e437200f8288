#pragma once
// The traffic of the ride levels: six kinds of vehicle (small car, sedan, SUV, van, truck, bus),
// each a box-shaped body tagged "Traffic Car" carrying every traffic component.
//
// Layout of a vehicle (names are what tests find them by):
//   <kind> "Traffic Car": Rigidbody, BoxCollider(s), TrafficCar, DestroyByDistance
//                         (the van also TrafficCar_Wheel, on four WheelColliders)
//     Body                the model, no collider
//     HeadLamps, TailLamps  the lamps, drawn unlit (VehicleLamps brightens the tail lamps on the
//                         brakes); at night also Headlight, a spot light on the road ahead
//     LeftIndicators, RightIndicators  blinking while the vehicle changes lane to that side
//     RaycastSpot         just in front of the bumper, so the ray starts clear of the vehicle
//     NearPass            trigger volume with ScoreTrigger, a lane-splitting gap around the body
//     RightSensor, LeftSensor   triggers with AIMoveTrigger over the neighbouring lanes
//
// Every trigger sits on the "Ignore Raycast" layer and rays skip triggers anyway (the physics
// default), so an obstacle ray stops only on solid bodies: the vehicle ahead, the bike, a wall.
//
// Speeds: TrafficCar pushes with moveSpeed x 100000 per second of frame time against a drag of 1,
// so a clear road settles at moveSpeed x 100000 / 60 / mass units per second; each kind's
// minForce/maxForce are worked back from the speed range it should cruise at (all well below
// the slowest bike's top speed, so the rider overtakes). All but the van float with their height
// locked, like the bike; the van stands on its wheels and needs the ground the spawner carries.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/color.h"

namespace content {

struct VehicleKind {
  std::string name;
  float width, height, length;
  float mass;
  // Free-road cruising speed range, units per second.
  float minSpeed, maxSpeed;
  engine::Color paint;
  bool onWheels = false;
};

// In spawn rotation order.
const std::vector<VehicleKind>& VehicleKinds();

// minForce/maxForce for a cruising speed of `speed` on a body of `mass` (60 frames a second).
float ForceForSpeed(float speed, float mass);

struct TrafficOptions {
  // Spawned traffic drives at once; traffic placed in a road segment waits for its checkpoint.
  bool isActive = true;
  float distanceToDestroy = 750.0f;
  // Tints the paint of every kind, so each level's traffic looks its own.
  engine::Color tint{1.0f};
  // At night the head lamps also light the road ahead.
  bool night = false;
};

// Builds one vehicle at the parent's origin (or the scene's), in the scene being built.
engine::GameObject* BuildTrafficVehicle(const VehicleKind& kind, const TrafficOptions& options,
                                        engine::Transform* parent = nullptr);

// One template per kind, in VehicleKinds() order.
std::vector<engine::Prefab> TrafficPrefabs(const TrafficOptions& options);

}  // namespace content
