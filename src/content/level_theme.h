#pragma once
// What makes one ride level look like itself: its sky and light, the colours of the road and the
// land beside it, the roadside scenery of its three road segments and the paint of its traffic.
// Every ride level is the same road and the same ride; only the theme differs.

#include <string>
#include <vector>

#include "engine/render/color.h"

namespace content {

// The scenery along a road segment.
enum class Scenery {
  Forest,     // trees and pines
  Fields,     // fences, hay bales, the odd barn
  Village,    // low houses with roofs
  Dunes,      // sand ridges and cacti
  Canyon,     // rock walls close to the road
  Outpost,    // fuel station signs, poles, billboards
  Downtown,   // tall towers with lit windows
  Riverside,  // warehouses and cranes
  Suburb,     // low blocks and trees
};

struct LevelTheme {
  std::string scene;
  engine::Color skyTop, skyBottom;
  // Fog fades towards the horizon colour, so traffic created far ahead arrives out of the haze.
  float fogStart = 140.0f;
  float fogEnd = 560.0f;
  engine::Color ambient;
  engine::Color sunColor;
  float sunIntensity = 1.1f;
  float sunPitch = 42.0f, sunYaw = -35.0f;
  engine::Color land;
  engine::Color asphalt, shoulder;
  // Street lamps shine (point lights) after dark.
  bool night = false;
  // One per road segment, in cycle order.
  std::vector<Scenery> segments;
  engine::Color trafficTint{1.0f};
  // The clock of the timed drive types: a checkpoint opens every segment (a whole number of
  // kSegmentStretch units, road_segments.h) and sets the countdown to checkpointTime seconds, or to
  // emptyRoadCheckpointTime on the road without spawned traffic, where nothing holds the bike up.
  float segmentLength = 792.0f;
  int checkpointTime = 30;
  int emptyRoadCheckpointTime = 30;
};

inline constexpr const char* kLevel1 = "Level1";
inline constexpr const char* kLevel2 = "Level2";
inline constexpr const char* kLevel3 = "Level3";

// Level1 (countryside by day), Level2 (desert highway), Level3 (city at night), in that order.
const std::vector<LevelTheme>& LevelThemes();
const LevelTheme& ThemeFor(const std::string& scene);

}  // namespace content
