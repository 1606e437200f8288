/*
 * Makes a mesh object under a parent, positioned in the parent's space, and returns it so that
 * callers can add more components.
 */
#include "content/solid.h"

#include <utility>

#include "engine/render/mesh_renderer.h"

namespace content {

engine::GameObject* Solid(const std::string& name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                          const engine::Vector3& at) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(at);
  go->AddComponent<engine::MeshRenderer>()->mesh = std::move(mesh);
  return go;
}

}  // namespace content
