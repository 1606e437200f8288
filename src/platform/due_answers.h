#pragma once
// The sandboxes answer after a latency: each keeps its answers in waiting with the real time they
// are due. TakeDue moves out those due by `now` (within the engine's clock slack), in the order they
// were queued, so that answers they queue in turn wait for a later frame.

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/core/engine.h"

namespace platform {

template <class Pending>
std::vector<Pending> TakeDue(std::vector<Pending>& pending, double now) {
  const auto split = std::stable_partition(pending.begin(), pending.end(),
                                           [now](const Pending& p) { return p.due > now + engine::kClockSlack; });
  std::vector<Pending> due;
  std::move(split, pending.end(), std::back_inserter(due));
  pending.erase(split, pending.end());
  return due;
}

}  // namespace platform
