/*
 * Builds the road as a grid of flat quads. Sanitised() makes the sizes usable, Bands() splits the
 * width into coloured strips by rising x, and BuildRoadSegment() cuts each strip along z wherever
 * a dash starts or ends. Dashes are a matter of colour alone: in a gap the marking strip is
 * painted as asphalt.
 */
#include "engine/render/road_mesh.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/mesh_builder.h"

namespace engine {
namespace {

// A band of the road across x; `dashed` bands alternate marking and asphalt along z.
struct Band {
  float x0;
  float x1;
  Color color;
  bool dashed;
};

RoadSegmentOptions Sanitised(const RoadSegmentOptions& in) {
  RoadSegmentOptions o = in;
  o.length = std::max(o.length, 0.1f);
  o.lanes = std::clamp(o.lanes, 1, 64);
  o.laneWidth = std::max(o.laneWidth, 0.1f);
  // At most half a lane, so asphalt remains between two neighbouring markings.
  o.markingWidth = std::clamp(o.markingWidth, 0.0f, o.laneWidth * 0.5f);
  o.dashLength = std::max(o.dashLength, 0.1f);
  o.dashGap = std::max(o.dashGap, 0.0f);
  o.edgeStripWidth = std::max(o.edgeStripWidth, 0.0f);
  o.shoulderWidth = std::max(o.shoulderWidth, 0.0f);
  const bool changed = o.length != in.length || o.lanes != in.lanes || o.laneWidth != in.laneWidth ||
                       o.markingWidth != in.markingWidth || o.dashLength != in.dashLength || o.dashGap != in.dashGap ||
                       o.edgeStripWidth != in.edgeStripWidth || o.shoulderWidth != in.shoulderWidth;
  if (changed) Log::Error("A road segment was asked for with impossible sizes; they were clamped");
  return o;
}

// With the default options the lanes span x = -7 to 7, markings are centred on -3.5, 0 and 3.5,
// the edge strips reach 7.25 and the shoulders 8.75.
std::vector<Band> Bands(const RoadSegmentOptions& o) {
  const float lanesHalf = static_cast<float>(o.lanes) * o.laneWidth * 0.5f;
  std::vector<Band> bands;
  auto add = [&](float x0, float x1, const Color& c, bool dashed) {
    // Drops bands without width, such as a shoulder of 0, which would give quads without area.
    if (x1 > x0) bands.push_back({x0, x1, c, dashed});
  };
  const float edge = lanesHalf + o.edgeStripWidth;
  add(-edge - o.shoulderWidth, -edge, o.shoulder, false);
  add(-edge, -lanesHalf, o.edgeStrip, false);
  float x = -lanesHalf;
  for (int lane = 1; lane < o.lanes; ++lane) {
    const float boundary = -lanesHalf + static_cast<float>(lane) * o.laneWidth;
    add(x, boundary - o.markingWidth * 0.5f, o.asphalt, false);
    add(boundary - o.markingWidth * 0.5f, boundary + o.markingWidth * 0.5f, o.marking, true);
    x = boundary + o.markingWidth * 0.5f;
  }
  add(x, lanesHalf, o.asphalt, false);
  add(lanesHalf, edge, o.edgeStrip, false);
  add(edge, edge + o.shoulderWidth, o.shoulder, false);
  return bands;
}

}  // namespace

std::shared_ptr<Mesh> BuildRoadSegment(const RoadSegmentOptions& options) {
  const RoadSegmentOptions o = Sanitised(options);
  // Every band is cut at the same places along z, so neighbouring bands share their corners and
  // no T-junction can open a crack between them.
  std::vector<float> cuts{0.0f};
  std::vector<bool> dashOn;
  bool on = true;
  // A length of 20 with dash 3 and gap 6 is cut at 0, 3, 9, 12, 18 and 20. dashOn[i] describes the
  // piece from cuts[i] to cuts[i + 1], so it has one entry fewer.
  for (float z = 0.0f; z < o.length; on = !on) {
    const float step = on ? o.dashLength : o.dashGap;
    // A gap of 0 adds no cut, but `on` still flips, so the next dash follows directly and the
    // marking becomes solid.
    if (step <= 0.0f) continue;
    z = std::min(o.length, z + step);
    cuts.push_back(z);
    dashOn.push_back(on);
  }
  MeshBuilder builder;
  for (const Band& band : Bands(o)) {
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
      const float z0 = cuts[i], z1 = cuts[i + 1];
      const Color& c = band.dashed && !dashOn[i] ? o.asphalt : band.color;
      // By the right-hand rule this corner order faces +y; swapping x0 and x1 would turn the quad
      // over.
      builder.AddQuad(Vector3(band.x1, 0, z0), Vector3(band.x0, 0, z0), Vector3(band.x0, 0, z1),
                      Vector3(band.x1, 0, z1), c);
    }
  }
  return builder.Build();
}

}  // namespace engine
