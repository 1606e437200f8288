#pragma once
// The bike templates: each bike's model (bike_model.h) carrying every component the ride expects
// of a bike (drive, crash, sound, wheels, rider animator, leaning body, handlebar, speedometer,
// throttle hand, the rider's tuck and the rider's-eye camera).
//
// Layout of a bike (names are what other content finds them by):
//   <name> "Player": Rigidbody, BoxCollider, BikeController, CollisionController, VehicleAudio,
//                    WheelRotator
//     COM
//     ParentCar                      the upright pose the lean returns to
//       RiderRig: Animator, Wheelie  states "Ride", "Wheelie", "Dead"
//         CarBody                    leans; BikeController.carBody
//           Lift                     pivots on the rear tyre's contact: the wheelie
//             Frame, RearWheel, FrontWheel
//             Rider: RiderTuck       thrown off by "Dead"; its Torso tucks in at speed
//             Handlebar: SteeringWheelLean
//               RightHand: Animation "Throttle" (twists Grip)
//               Dash: the dial, Needle, SpeedText
//     CameraPivot: CameraLean
//       Cockpit Camera               disabled; the ride's view switch turns it on
//     ScoreAnchor                    where near-pass scores appear

#include <vector>

#include "content/bike_model.h"
#include "content/bike_tuning.h"
#include "engine/core/game_object.h"

namespace content {

inline constexpr const char* kCockpitCameraName = "Cockpit Camera";

// Builds one bike at the origin, in the scene being built.
engine::GameObject* BuildBike(const BikeTuning& tuning);

// One template per table row, in table order.
std::vector<engine::Prefab> BikePrefabs(const std::vector<BikeTuning>& table);

// A bike to look at outside a ride (title menu, garage): the ride's template with everything that
// would ride, sound or crash switched off before it starts (their Start looks for the ride's manager
// and input, and the drive pushes the body), and a body that only goes where it is put.
engine::Prefab ShowroomBike(engine::Prefab rideBike);

}  // namespace content
