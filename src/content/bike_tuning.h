#pragma once
// The ten bikes of the garage as numbers: what they cost, how they look and how they ride. The
// table is read from assets/bikes.json so the bikes can be re-tuned without a rebuild; the same
// values live in code as the fallback for a missing or broken table.
//
// How the numbers ride (60 Hz frames and physics steps): the throttle raises speedFactor by 5000
// a frame up to 10 x moveSpeed, so the drive reaches 11 x moveSpeed after moveSpeed / 30000
// seconds, and the top speed is 11 x moveSpeed / (6 x mass x drag). moveSpeed is a multiple of
// 500 so that the throttle lands exactly on its ceiling. The drag is high so a sideways push dies
// out within a bike length instead of carrying the bike into the road edge.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/serial/json_record.h"

namespace content {

struct BikeTuning {
  std::string name = "Bike";
  int price = 0;
  // Paint as "#rrggbb".
  std::string primaryColor = "#c0392b";
  std::string secondaryColor = "#1c1f24";
  std::string riderColor = "#2c3e50";
  // Shape, in world units.
  float wheelRadius = 0.33f;
  float wheelBase = 1.45f;
  float tankLength = 0.6f;
  float seatHeight = 0.85f;
  float handlebarHeight = 1.05f;
  // 0 naked, 1 half fairing, 2 full fairing.
  int fairing = 0;
  // Drive and body.
  float moveSpeed = 75000.0f;
  bool Boost = false;
  float mass = 275.0f;
  float drag = 4.0f;
  float leanValue = 0.43f;
  float leanSpeed = 4.3f;
  // What a held steer button asks of the steering: small, because the side force is huge.
  float steerButtonInput = 0.012f;
  // Gearbox and engine note.
  int totalGears = 6;
  float nextGearSpeed = 140.0f;
  float PitchMin = 0.7f;
  float PitchMax = 1.7f;
  // What the keyboard's and the tilt's steering commands are multiplied by, so that the full
  // keyboard axis at the default steering speed (14) asks about what a held steer button asks.
  float steerScale = 0.026f;
  // The bike's model under assets/ (a .glb made by tools/models/); empty or unusable: the bike is
  // built from primitives out of the measurements above.
  std::string model{};
  // The engine's sound, one of the names in content/bike_voice.h.
  std::string voice = "commuter";
  HT_RECORD(name, price, primaryColor, secondaryColor, riderColor, wheelRadius, wheelBase, tankLength, seatHeight,
            handlebarHeight, fairing, moveSpeed, Boost, mass, drag, leanValue, leanSpeed, steerButtonInput, totalGears,
            nextGearSpeed, PitchMin, PitchMax, steerScale, model, voice)
};

struct BikeTable {
  std::vector<BikeTuning> bikes;
  HT_RECORD(bikes)
};

// The built-in table, in garage order.
const std::vector<BikeTuning>& DefaultBikeTunings();

// The table in `file`, or the built-in one (after one error line) when the file is missing,
// unreadable, or holds no bikes.
std::vector<BikeTuning> LoadBikeTunings(const std::filesystem::path& file);
// assets/bikes.json under the application's assets folder, read once per run.
const std::vector<BikeTuning>& BikeTunings();

}  // namespace content
