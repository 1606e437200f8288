#pragma once
// The road of a ride level: three long segments, one per scenery of the level's theme, laid end
// to end and cycled by their checkpoints (NextTrigger) into an endless road.
//
// Layout of a segment (origin at its start; it ends the theme's segmentLength further along z):
//   Segment <i>
//     Road             the road mesh, NextTrigger.root: its bounds measure the segment
//     Verge, Scenery   the land and the roadside props, one mesh each
//     RailLeft, RailRight   tagged "Road", with their colliders
//     Beacons          two flashing lamps (LightFlasher) on the rails at the segment's start
//     Checkpoint       trigger volume across the road near the start, with NextTrigger;
//                      its children are the segment's placed traffic, switched on after startDelay
//       Parked         NextTrigger.vehicles: a patrol car with flashing lights beyond the rail,
//                      left standing where the ride started it
//
// The checkpoint sits at the start, so the bike entering segment k brings segment k + 1 to k's
// end: at least one whole segment lies ahead, longer than the view reaches through the fog, and
// the segment before stays behind the camera until the bike leaves k.

#include <vector>

#include "content/level_theme.h"
#include "engine/core/game_object.h"

namespace content {

inline constexpr int kLanes = 4;
inline constexpr float kLaneWidth = 3.5f;
// Wide hard shoulders: a vehicle in an outer lane may change lanes outwards (its left-hand sensor
// does not see the rail) and has room there.
inline constexpr float kShoulderWidth = 3.5f;
inline constexpr float kRailX = kLanes * kLaneWidth * 0.5f + 0.25f + kShoulderWidth + 0.1f;
// A segment is a whole number of these: 9-unit dash periods, 33-unit posts and 66-unit lamps, so
// the markings and the roadside run on across segments.
inline constexpr float kSegmentStretch = 198.0f;
inline constexpr int kSegments = 3;
inline constexpr float kPlacedTrafficFrom = 80.0f, kPlacedTrafficTo = 240.0f;
// The road starts a little behind the bike's spawn point, under the chase camera's view; each
// checkpoint stands ahead of that, so the bike meets the first one just after the start.
inline constexpr float kRoadStartZ = -40.0f;
inline constexpr float kCheckpointZ = 50.0f;

// Centre of lane i (0 = leftmost).
float LaneX(int lane);

// Placed traffic stands in the first stretch of each segment and is cleared once this far from
// the bike. It must reach the farthest segment of the opening layout, and be shorter than the
// cycle's jump (kSegments x segmentLength) minus the view, so that a placed vehicle still alive
// when its segment moves on lands beyond the fog and goes at its next check (segments of four
// stretches or more).
float PlacedTrafficReach(float segmentLength);

// Builds the level's segments, laid out from kRoadStartZ, with their checkpoints sharing one cycle.
// Without traffic the segments carry no placed vehicles.
std::vector<engine::GameObject*> BuildRoadSegments(const LevelTheme& theme, bool withTraffic);

}  // namespace content
