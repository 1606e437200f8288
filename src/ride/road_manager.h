#pragma once
// Where the ride is in the level's cycle of road segments; one per ride scene, shared by every
// NextTrigger.

#include "engine/core/component.h"

namespace ride {

class RoadManager : public engine::Component {
 public:
  // Index into the segments' AllThemes of the segment most recently moved forward.
  int roadIndex = 0;
};

}  // namespace ride
