#pragma once
// A visible piece of scenery: an object with a mesh, placed in its parent.

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/mesh.h"

namespace content {

engine::GameObject* Solid(const std::string& name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                          const engine::Vector3& at = engine::Vec3::zero);

}  // namespace content
