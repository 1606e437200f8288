#pragma once
// A straight road segment for the ride: lanes with dashed markings between them, a solid strip
// along each edge and a shoulder outside it, all painted with vertex colours on one flat mesh.
//
// The segment starts at z = 0 and ends at z = length (so its bounds' z size is its length, which
// is how the ride lines segments up), is centred on x = 0 and lies at y = 0 facing up. Dashes
// start at z = 0; a length that is a whole number of dash periods keeps the pattern going across
// segments.

#include <memory>

#include "engine/render/mesh.h"

namespace engine {

struct RoadSegmentOptions {
  float length = 100.0f;
  int lanes = 4;
  float laneWidth = 3.5f;
  float markingWidth = 0.15f;
  float dashLength = 3.0f;
  float dashGap = 6.0f;
  float edgeStripWidth = 0.25f;
  float shoulderWidth = 1.5f;
  Color asphalt{0.23f, 0.23f, 0.25f, 1.0f};
  Color marking{0.92f, 0.92f, 0.88f, 1.0f};
  Color edgeStrip{0.95f, 0.95f, 0.92f, 1.0f};
  Color shoulder{0.45f, 0.43f, 0.38f, 1.0f};
};

// Out-of-range options are clamped (at least one lane, positive lengths) with an error line.
std::shared_ptr<Mesh> BuildRoadSegment(const RoadSegmentOptions& options = {});

}  // namespace engine
