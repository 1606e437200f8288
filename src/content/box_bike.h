#pragma once
// The bike built from primitives out of the tuning table's measurements alone: what rides when a
// bike's model file is missing or damaged.

#include <string>

#include "content/bike_model.h"
#include "content/bike_tuning.h"
#include "engine/core/game_object.h"

namespace content {

BikeParts BuildBoxParts(const BikeTuning& tuning, engine::Transform* carBody);

// A new empty object under `parent` at `at`: how the bike's rig and parts are made.
engine::GameObject* ChildAt(const std::string& name, engine::Transform* parent,
                            const engine::Vector3& at = engine::Vec3::zero);

}  // namespace content
