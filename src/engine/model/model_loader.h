#pragma once
// Models made outside the code: glTF 2.0 binaries (.glb) read into the engine's meshes and
// materials, with the node tree and its names kept so content finds the parts it drives.
//
// glTF is right-handed with +z towards the viewer; the engine is left-handed with +z forward. A
// file is mirrored along x on the way in (positions, normals, rotations and triangle winding), so
// a model faces the way it faces in the file and its named pivots stay where they were modelled.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

struct ModelNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  Vector3 position{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 scale{1.0f};
  // Null for a pivot without geometry. Part i of the mesh is drawn with materials[i].
  std::shared_ptr<Mesh> mesh;
  std::vector<std::shared_ptr<Material>> materials;
};

class Model {
 public:
  std::vector<ModelNode> nodes;
  std::vector<int> roots;

  // Index of the first node called `name`, or -1.
  int Find(std::string_view name) const;
  // The node's pose relative to the model's origin.
  Matrix4x4 ModelSpace(int node) const;
  // Builds the node and everything under it as objects under `parent`, each at its own local
  // pose and named as in the file; returns the node's object (null, with a line, for no node).
  GameObject* Instantiate(int node, Transform* parent) const;
};

// Reads a .glb; null, after one error line naming the file and what is wrong, when it is missing
// or damaged.
std::shared_ptr<const Model> LoadModel(const std::filesystem::path& file);

// LoadModel once per path for the whole run: the garage and the ride build the same bike often.
// A file that failed is not tried again.
std::shared_ptr<const Model> CachedModel(const std::filesystem::path& file);

}  // namespace engine
