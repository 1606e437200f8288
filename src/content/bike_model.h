#pragma once
// The visible bike and rider: from the bike's model file (assets/models/*.glb, made by the
// scripts in tools/models/) or, when that is missing or damaged, built from primitives. Either
// way the parts form the same tree under CarBody, named as the rest of the template expects:
//
//   Lift                      pivots on the rear tyre's contact: the wheelie
//     Frame, RearWheel, FrontWheel
//     Handlebar               SteeringWheelLean turns it
//       RightHand / Grip      the "Throttle" clip twists Grip
//       Dash / Needle / NeedleShape, Dash / SpeedText
//     Rider                   thrown off by "Dead"
//       Arms                  hands stay on the grips (model only)
//       Torso                 tucks in at speed (model only); hidden in the cockpit view
//         Helmet              hidden in the cockpit view

#include <filesystem>

#include "content/bike_tuning.h"
#include "engine/core/transform.h"

namespace content {

inline constexpr const char* kHelmetName = "Helmet";
inline constexpr const char* kTorsoName = "Torso";
// How high a bike's origin rides above the surface its wheels stand on.
inline constexpr float kBikeRideHeight = 0.43f;
// The dial leans back towards the rider by this much (Needle.xAxisDegree); the models' dials too.
inline constexpr float kBikeDialTilt = 21.0f;

struct BikeParts {
  engine::Transform* lift = nullptr;
  engine::Transform* rearWheel = nullptr;
  engine::Transform* frontWheel = nullptr;
  engine::Transform* handlebar = nullptr;
  engine::Transform* rightHand = nullptr;
  engine::Transform* needle = nullptr;
  engine::Transform* speedText = nullptr;
  engine::Transform* rider = nullptr;
  // Null on the primitive bike, whose rider is one piece.
  engine::Transform* torso = nullptr;
  // In the bike's own space: the centre of mass and the rider's eye.
  engine::Vector3 com{0.0f};
  engine::Vector3 eye{0.0f};
};

// The parts from `file`, built under `carBody`; false (after one error line, nothing built) when
// the file cannot be used or lacks a part.
bool BuildModelParts(const std::filesystem::path& file, const BikeTuning& tuning, engine::Transform* carBody,
                     BikeParts& parts);

}  // namespace content
