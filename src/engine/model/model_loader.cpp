/*
 * Turns the bytes of a .glb file into a Model: a flat array of nodes linked by index, with meshes
 * and materials that nodes may share. LoadModel parses the file with tinygltf, converts each mesh
 * once through ToMesh, then copies the nodes, links parents to children and refuses anything that
 * is not a proper tree. ToMesh reads its numbers through Reader, which checks an accessor before
 * touching its bytes. A bad mesh part is only left out, while an unreadable file or a bad tree
 * fails the whole load. Model's own methods then walk the finished nodes, and CachedModel keeps
 * results by path.
 */
#include "engine/model/model_loader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <mutex>
#include <optional>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/atomic_file.h"

namespace engine {

namespace {

// Larger than any model the game ships by far; a bigger file is not a model of ours.
constexpr size_t kMaxModelBytes = 64u << 20;

// Models carry their colours as factors; images (none are shipped) are skipped, not decoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  // Reports success, so a file that does contain images still parses.
  return true;
}

// glTF's right-handed frame to the engine's left-handed one: mirror x.
Vector3 Mirror(const Vector3& v) { return {-v.x, v.y, v.z}; }
// A mirror along x keeps turns about x and reverses those about y and z: 90 degrees about y
// becomes -90. The constructor takes w first.
Quaternion Mirror(const Quaternion& q) { return Quaternion(q.w, q.x, -q.y, -q.z); }

// Copies accessor data out of the parsed model as plain vectors. Both public readers go through
// Check first and give nothing if it refuses. It holds a reference to the model, so it must not
// outlive it.
class Reader {
 public:
  explicit Reader(const tinygltf::Model& gltf) : gltf_(gltf) {}

  // Element `i` of an accessor as up to four floats (normalised integers scaled to 0..1).
  // Empty when the accessor, its view or its buffer does not hold what it claims.
  std::optional<std::vector<glm::vec4>> Floats(int accessorIndex, int wantComponents) const {
    const Span span = Check(accessorIndex);
    if (!span.ok) return std::nullopt;
    const tinygltf::Accessor& a = gltf_.accessors[static_cast<size_t>(accessorIndex)];
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    // A caller wanting four components also accepts three, since colours may come as RGB; the fill
    // value below then leaves alpha at 1. Extra components are read but not refused, up to the
    // four a vec4 can hold.
    if (components < wantComponents - (wantComponents == 4 ? 1 : 0) || components > 4) return std::nullopt;
    std::vector<glm::vec4> out(a.count, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    for (size_t i = 0; i < a.count; ++i) {
      const unsigned char* p = span.data + i * span.stride;
      for (int c = 0; c < components; ++c) out[i][c] = Component(p, c, a.componentType, a.normalized);
    }
    return out;
  }

  // Widens 8, 16 or 32 bit indices to 32 bits and refuses other types. The values are not compared
  // with a vertex count here; ToMesh does that, as it knows the part's size.
  std::optional<std::vector<uint32_t>> Indices(int accessorIndex) const {
    const Span span = Check(accessorIndex);
    if (!span.ok) return std::nullopt;
    const tinygltf::Accessor& a = gltf_.accessors[static_cast<size_t>(accessorIndex)];
    if (a.type != TINYGLTF_TYPE_SCALAR) return std::nullopt;
    std::vector<uint32_t> out(a.count);
    for (size_t i = 0; i < a.count; ++i) {
      const unsigned char* p = span.data + i * span.stride;
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
          out[i] = *p;
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
          out[i] = Load<uint16_t>(p);
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
          out[i] = Load<uint32_t>(p);
          break;
        default:
          return std::nullopt;
      }
    }
    return out;
  }

 private:
  struct Span {
    bool ok = false;
    const unsigned char* data = nullptr;
    size_t stride = 0;
  };

  // Copies byte by byte because p may not be aligned for T.
  template <class T>
  static T Load(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }

  // Reads component `c` of the element at `p`. Normalised integers are divided by their largest
  // value, so a byte of 51 becomes 0.2; other integers keep their value. Component types without a
  // case read as 0.
  static float Component(const unsigned char* p, int c, int type, bool normalized) {
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return Load<float>(p + 4 * c);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return p[c] / (normalized ? 255.0f : 1.0f);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return Load<uint16_t>(p + 2 * c) / (normalized ? 65535.0f : 1.0f);
      default:
        return 0.0f;
    }
  }

  // Resolves accessor, view and buffer in turn and returns where the elements start and how far
  // apart they lie. A default Span, with ok false, means refused. Sparse accessors are refused
  // because their replacement values would have to be applied on top of the view. The data pointer
  // refers into the model's own buffer.
  Span Check(int accessorIndex) const {
    if (accessorIndex < 0 || static_cast<size_t>(accessorIndex) >= gltf_.accessors.size()) return {};
    const tinygltf::Accessor& a = gltf_.accessors[static_cast<size_t>(accessorIndex)];
    if (a.sparse.isSparse || a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= gltf_.bufferViews.size()) {
      return {};
    }
    const tinygltf::BufferView& view = gltf_.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf_.buffers.size()) return {};
    const std::vector<unsigned char>& buffer = gltf_.buffers[static_cast<size_t>(view.buffer)].data;
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    // Refusing an empty accessor here also keeps `a.count - 1` below from wrapping round.
    if (componentSize <= 0 || components <= 0 || a.count == 0) return {};
    const size_t element = static_cast<size_t>(componentSize) * static_cast<size_t>(components);
    // A stride of 0 in the file means the elements are tightly packed.
    const size_t stride = view.byteStride != 0 ? view.byteStride : element;
    const size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride: three elements of 12 bytes at
    // stride 16 end at 44, not 48. Interleaved views often stop there.
    const size_t end = start + stride * (a.count - 1) + element;
    if (stride < element || end > view.byteOffset + view.byteLength || end > buffer.size()) return {};
    return {true, buffer.data() + start, stride};
  }

  const tinygltf::Model& gltf_;
};

// Builds a fresh material from the glTF factors. An index outside the list, such as the -1 of a
// part without a material, gives the engine's defaults with only the two flags set.
std::shared_ptr<Material> ToMaterial(const tinygltf::Model& gltf, int index, bool vertexColors) {
  auto m = std::make_shared<Material>();
  m->vertexColors = vertexColors;
  // A model's colours are its own; the renderer's tint does not repaint them.
  m->tinted = false;
  if (index < 0 || static_cast<size_t>(index) >= gltf.materials.size()) return m;
  const tinygltf::Material& src = gltf.materials[static_cast<size_t>(index)];
  const auto& pbr = src.pbrMetallicRoughness;
  if (pbr.baseColorFactor.size() == 4) {
    m->color = Color(static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                     static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3]));
  }
  m->metallic = Mathf::Clamp01(static_cast<float>(pbr.metallicFactor));
  m->roughness = Mathf::Clamp01(static_cast<float>(pbr.roughnessFactor));
  float strength = 1.0f;
  if (auto it = src.extensions.find("KHR_materials_emissive_strength"); it != src.extensions.end()) {
    // Without the key, Get yields a value that is not a number, and the strength stays 1.
    const tinygltf::Value& v = it->second.Get("emissiveStrength");
    if (v.IsNumber()) strength = static_cast<float>(v.GetNumberAsDouble());
  }
  // The strength is multiplied in and not clamped, so a factor of 0.5 with strength 4 gives 2.
  if (src.emissiveFactor.size() == 3) {
    m->emissionColor = Color(static_cast<float>(src.emissiveFactor[0]) * strength,
                             static_cast<float>(src.emissiveFactor[1]) * strength,
                             static_cast<float>(src.emissiveFactor[2]) * strength, 1.0f);
  }
  // Alpha mode MASK is treated as opaque.
  m->transparent = src.alphaMode == "BLEND";
  return m;
}

// Smooth normals for a part that came without any: each vertex gets the area-weighted average of
// the faces round every vertex at the same place, so seams split for colour do not show.
void SmoothNormals(Mesh& mesh, size_t firstVertex, size_t firstIndex) {
  // Keyed by exact coordinates, so only vertices at precisely the same place share a sum. Both
  // loops run to the end of the mesh, so the part must be the last one appended, with its corners
  // already in engine order, since the order decides which way a normal points.
  std::map<std::tuple<float, float, float>, Vector3> sum;
  auto key = [&](uint32_t i) {
    const Vector3& p = mesh.positions[i];
    return std::make_tuple(p.x, p.y, p.z);
  };
  for (size_t t = firstIndex; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    // Left unnormalised on purpose: the length of the cross product is twice the triangle's area,
    // which gives the weighting.
    const Vector3 n = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    for (uint32_t i : {a, b, c}) sum[key(i)] += n;
  }
  for (size_t i = firstVertex; i < mesh.positions.size(); ++i) {
    const Vector3 n = sum[key(static_cast<uint32_t>(i))];
    // A vertex that no triangle uses, or whose faces cancel out, has a zero sum that cannot be
    // normalised, so it gets up.
    mesh.normals[i] = glm::length(n) > 0.0f ? glm::normalize(n) : Vec3::up;
  }
}

// Parts that differ only in base colour are drawn in one call: their colours move into the
// vertices and they share one white material. `vertexRanges` are each part's own vertices.
void MergeByFinish(Mesh& mesh, std::vector<std::shared_ptr<Material>>& materials,
                   const std::vector<std::pair<size_t, size_t>>& vertexRanges) {
  // Base colour is left out because it is what moves into the vertices. vertexColors and tinted
  // need no test, as ToMaterial sets them alike for all parts of one mesh.
  auto sameFinish = [](const Material& a, const Material& b) {
    return a.metallic == b.metallic && a.roughness == b.roughness && a.emissionColor == b.emissionColor &&
           a.transparent == b.transparent && a.unlit == b.unlit && a.mainTexture == b.mainTexture;
  };
  // Each group lists part numbers, in order of first appearance; a part is compared with the first
  // member only.
  std::vector<std::vector<size_t>> groups;
  for (size_t part = 0; part < materials.size(); ++part) {
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& g) { return sameFinish(*materials[g.front()], *materials[part]); });
    if (group == groups.end()) {
      groups.push_back({part});
    } else {
      group->push_back(part);
    }
  }
  // Nothing shares a finish, so mesh and materials stay as they are.
  if (groups.size() == materials.size()) return;

  // ToMesh drops the colours when no part has any. White is the neutral start for the
  // multiplication below.
  if (mesh.colors.empty()) mesh.colors.assign(mesh.positions.size(), Color(1.0f));
  std::vector<uint32_t> indices;
  std::vector<SubMesh> parts;
  std::vector<std::shared_ptr<Material>> merged;
  for (const std::vector<size_t>& group : groups) {
    const auto first = static_cast<uint32_t>(indices.size());
    for (size_t part : group) {
      const SubMesh sub = mesh.subMeshes[part];
      // A draw call covers one unbroken run of indices, so the parts of a group are copied next to
      // each other. With parts of 6, 3 and 9 indices where the first and third match, the new runs
      // are {0, 15} and {15, 3}. Vertices do not move, so the index values stay valid.
      indices.insert(indices.end(), mesh.indices.begin() + sub.firstIndex,
                     mesh.indices.begin() + sub.firstIndex + sub.indexCount);
      // A part alone in its group keeps its colour in the material. Elsewhere the colour is
      // multiplied in, so a vertex colour of 0.5 under a factor of 0.4 becomes 0.2. The ranges do
      // not overlap, so no vertex is multiplied twice.
      if (group.size() > 1) {
        for (size_t v = vertexRanges[part].first; v < vertexRanges[part].second; ++v) {
          mesh.colors[v] *= materials[part]->color;
        }
      }
    }
    parts.push_back({first, static_cast<uint32_t>(indices.size()) - first});
    auto material = std::make_shared<Material>(*materials[group.front()]);
    if (group.size() > 1) material->color = Color(1.0f);
    // Set for lone parts as well, because the mesh now has a colour for every vertex.
    material->vertexColors = true;
    merged.push_back(std::move(material));
  }
  // The three are replaced together: the runs refer to the new index order, and materials[i] must
  // belong to subMeshes[i].
  mesh.indices = std::move(indices);
  mesh.subMeshes = std::move(parts);
  materials = std::move(merged);
}

// One glTF mesh as one engine mesh with a part per triangle primitive (or per finish, see
// MergeByFinish); null if nothing in it can be drawn. `why` says what was wrong.
std::shared_ptr<Mesh> ToMesh(const tinygltf::Model& gltf, const tinygltf::Mesh& src,
                             std::vector<std::shared_ptr<Material>>& materials, std::string& why) {
  // Appends each usable primitive to shared vertex and index arrays and skips the others. `why` is
  // overwritten by each bad part, so the last reason is the one left. `materials` is expected to
  // be empty on entry, since its entries must line up with the sub-meshes.
  const Reader reader(gltf);
  auto mesh = std::make_shared<Mesh>();
  std::vector<std::pair<size_t, size_t>> vertexRanges;
  bool anyColors = false, anyUvs = false;
  // Looked up ahead of the main loop because each material needs to know whether any part of the
  // mesh has colours, including parts that come later.
  for (const tinygltf::Primitive& p : src.primitives) {
    anyColors |= p.attributes.count("COLOR_0") > 0;
    anyUvs |= p.attributes.count("TEXCOORD_0") > 0;
  }
  for (const tinygltf::Primitive& p : src.primitives) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES) {
      why = "a part of \"" + src.name + "\" is not triangles";
      continue;
    }
    const auto position = p.attributes.find("POSITION");
    const auto positions = position == p.attributes.end() ? std::nullopt : reader.Floats(position->second, 3);
    if (!positions) {
      why = "a part of \"" + src.name + "\" has no readable positions";
      continue;
    }
    const size_t count = positions->size();
    // An extra attribute that cannot be read, or whose count differs from the positions, counts as
    // absent. The part is still drawn with the fallback values below.
    auto optional = [&](const char* name, int components) -> std::optional<std::vector<glm::vec4>> {
      const auto it = p.attributes.find(name);
      if (it == p.attributes.end()) return std::nullopt;
      auto values = reader.Floats(it->second, components);
      if (values && values->size() != count) return std::nullopt;
      return values;
    };
    const auto normals = optional("NORMAL", 3);
    const auto colors = optional("COLOR_0", 4);
    const auto uvs = optional("TEXCOORD_0", 2);
    std::vector<uint32_t> indices;
    if (p.indices >= 0) {
      auto read = reader.Indices(p.indices);
      if (!read) {
        why = "a part of \"" + src.name + "\" has unreadable indices";
        continue;
      }
      indices = std::move(*read);
    } else {
      // Without an index list, the vertices form triangles in the order they are stored.
      for (uint32_t i = 0; i < count; ++i) indices.push_back(i);
    }
    if (indices.size() % 3 != 0) {
      why = "a part of \"" + src.name + "\" has a broken triangle list";
      continue;
    }
    // Where this part begins in the shared arrays: the offset for its indices, and the sizes to
    // return to if it turns out bad.
    const size_t base = mesh->positions.size();
    const size_t firstIndex = mesh->indices.size();
    for (size_t i = 0; i < count; ++i) {
      mesh->positions.push_back(Mirror(Vector3((*positions)[i])));
      mesh->normals.push_back(normals ? Mirror(Vector3((*normals)[i])) : Vec3::up);
      mesh->colors.push_back(colors ? Color((*colors)[i]) : Color(1.0f));
      mesh->uvs.push_back(uvs ? Vector2((*uvs)[i]) : Vector2(0.0f));
    }
    bool inRange = true;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
      // Mirroring turns the winding inside out: swap two corners back.
      for (uint32_t i : {indices[t], indices[t + 2], indices[t + 1]}) {
        // Compared with this part's own count, not the whole mesh. With base 100 and 4 vertices,
        // index 5 would become 105 and could land on another part's vertex.
        inRange &= i < count;
        mesh->indices.push_back(static_cast<uint32_t>(base) + i);
      }
    }
    // The part is already appended by now, so every array is cut back to its earlier size before
    // moving on.
    if (!inRange) {
      why = "a part of \"" + src.name + "\" points past its vertices";
      mesh->positions.resize(base);
      mesh->normals.resize(base);
      mesh->colors.resize(base);
      mesh->uvs.resize(base);
      mesh->indices.resize(firstIndex);
      continue;
    }
    // Has to wait for the range check, because it looks up positions by index.
    if (!normals) SmoothNormals(*mesh, base, firstIndex);
    // Sub-mesh, material and vertex range are added together, so the same number finds all three
    // in MergeByFinish.
    mesh->subMeshes.push_back({static_cast<uint32_t>(firstIndex), static_cast<uint32_t>(indices.size())});
    materials.push_back(ToMaterial(gltf, p.material, anyColors));
    vertexRanges.emplace_back(base, mesh->positions.size());
  }
  if (mesh->subMeshes.empty()) return nullptr;
  // Colours or texture coordinates that no part supplied are only fallback values, so the array is
  // dropped.
  if (!anyColors) mesh->colors.clear();
  if (!anyUvs) mesh->uvs.clear();
  MergeByFinish(*mesh, materials, vertexRanges);
  mesh->MarkChanged();
  return mesh;
}

// Fills the node's local pose from either a matrix or separate translation, rotation and scale,
// then mirrors it.
void ReadPose(const tinygltf::Node& src, ModelNode& node) {
  if (src.matrix.size() == 16) {
    Matrix4x4 m;
    // glTF stores the matrix column by column, and glm's first index is the column: value 13 goes
    // to m[3][1], the y of the translation.
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(src.matrix[static_cast<size_t>(i)]);
    node.position = Vector3(m[3]);
    // Each of the first three columns is a rotated axis times its scale, so its length is the
    // scale, and dividing by it leaves the pure rotation.
    node.scale = {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))};
    const glm::mat3 r(Vector3(m[0]) / node.scale.x, Vector3(m[1]) / node.scale.y, Vector3(m[2]) / node.scale.z);
    node.rotation = glm::quat_cast(r);
  } else {
    // A value the file leaves out keeps the default from ModelNode.
    if (src.translation.size() == 3) {
      node.position = {static_cast<float>(src.translation[0]), static_cast<float>(src.translation[1]),
                       static_cast<float>(src.translation[2])};
    }
    // glTF orders a quaternion x, y, z, w, while the constructor wants w first.
    if (src.rotation.size() == 4) {
      node.rotation =
          glm::normalize(Quaternion(static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
                                    static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2])));
    }
    if (src.scale.size() == 3) {
      node.scale = {static_cast<float>(src.scale[0]), static_cast<float>(src.scale[1]),
                    static_cast<float>(src.scale[2])};
    }
  }
  // Scale needs no mirroring: a stretch along the axes is the same on both sides.
  node.position = Mirror(node.position);
  node.rotation = Mirror(node.rotation);
}

}  // namespace

int Model::Find(std::string_view name) const {
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Climbs from the node to its root, putting each ancestor's pose on the left. A node at (0, 1, 0)
// under an unrotated, unscaled root at (2, 0, 0) ends at (2, 1, 0). A negative index gives the
// identity. The climb ends only because the parent links have no loop, which LoadModel checks.
Matrix4x4 Model::ModelSpace(int node) const {
  Matrix4x4 m(1.0f);
  for (int i = node; i >= 0; i = nodes[static_cast<size_t>(i)].parent) {
    const ModelNode& n = nodes[static_cast<size_t>(i)];
    m = glm::translate(Matrix4x4(1.0f), n.position) * glm::mat4_cast(n.rotation) *
        glm::scale(Matrix4x4(1.0f), n.scale) * m;
  }
  return m;
}

GameObject* Model::Instantiate(int node, Transform* parent) const {
  if (node < 0 || static_cast<size_t>(node) >= nodes.size()) {
    Log::Error("A model has no node " + std::to_string(node) + " to build");
    return nullptr;
  }
  const ModelNode& n = nodes[static_cast<size_t>(node)];
  GameObject* go = GameObject::Create(n.name, parent);
  go->transform()->SetLocalPosition(n.position);
  go->transform()->SetLocalRotation(n.rotation);
  go->transform()->SetLocalScale(n.scale);
  // Objects built from the same node are handed the same mesh and material pointers, not copies of
  // what they point to.
  if (n.mesh) {
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = n.mesh;
    renderer->materials = n.materials;
  }
  for (int child : n.children) Instantiate(child, go->transform());
  return go;
}

std::shared_ptr<const Model> LoadModel(const std::filesystem::path& file) {
  // Logs the reason and yields null, so each failing step can return it directly.
  auto fail = [&](const std::string& why) {
    Log::Error("Model " + file.string() + " cannot be used: " + why);
    return nullptr;
  };
  std::string bytes;
  std::string error;
  if (!ReadWholeFile(file, bytes, kMaxModelBytes, &error)) return fail("it cannot be read (" + error + ")");

  tinygltf::TinyGLTF gltfLoader;
  gltfLoader.SetImageLoader(SkipImage, nullptr);
  tinygltf::Model gltf;
  std::string err, warn;
  if (!gltfLoader.LoadBinaryFromMemory(&gltf, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<unsigned int>(bytes.size()))) {
    return fail("it is not a readable glTF binary (" + (err.empty() ? std::string("no detail") : err) + ")");
  }

  auto model = std::make_shared<Model>();
  model->nodes.resize(gltf.nodes.size());
  // Converted once per glTF mesh; nodes that name the same mesh share the result.
  std::vector<std::shared_ptr<Mesh>> meshes(gltf.meshes.size());
  std::vector<std::vector<std::shared_ptr<Material>>> meshMaterials(gltf.meshes.size());
  std::string why;
  for (size_t i = 0; i < gltf.meshes.size(); ++i) meshes[i] = ToMesh(gltf, gltf.meshes[i], meshMaterials[i], why);
  for (size_t i = 0; i < gltf.nodes.size(); ++i) {
    const tinygltf::Node& src = gltf.nodes[i];
    ModelNode& node = model->nodes[i];
    node.name = src.name.empty() ? "Node" + std::to_string(i) : src.name;
    ReadPose(src, node);
    // A mesh index outside the list leaves the node as a plain pivot.
    if (src.mesh >= 0 && static_cast<size_t>(src.mesh) < meshes.size()) {
      node.mesh = meshes[static_cast<size_t>(src.mesh)];
      node.materials = meshMaterials[static_cast<size_t>(src.mesh)];
    }
    for (int child : src.children) {
      // A child index out of range, or a node claimed twice, would make the tree a loop.
      if (child < 0 || static_cast<size_t>(child) >= gltf.nodes.size() ||
          model->nodes[static_cast<size_t>(child)].parent >= 0 || static_cast<size_t>(child) == i) {
        return fail("node \"" + node.name + "\" has a child that is not a tree");
      }
      // Recording the parent at once is what lets the test above notice a second claim on the same
      // child.
      model->nodes[static_cast<size_t>(child)].parent = static_cast<int>(i);
      node.children.push_back(child);
    }
  }
  for (size_t i = 0; i < model->nodes.size(); ++i) {
    size_t steps = 0;
    for (int up = model->nodes[i].parent; up >= 0; up = model->nodes[static_cast<size_t>(up)].parent) {
      // A climb without a loop cannot take more steps than there are nodes. If two of three nodes
      // are each other's parent, the fourth step exceeds 3 and the file is refused.
      if (++steps > model->nodes.size()) return fail("its nodes form a loop");
    }
    if (model->nodes[i].parent < 0) model->roots.push_back(static_cast<int>(i));
  }
  if (!why.empty()) Log::Error("Model " + file.string() + ": " + why + "; that part is left out");
  // Loops were refused above, so having no roots means having no nodes.
  if (model->roots.empty()) return fail("it has no nodes");
  return model;
}

std::shared_ptr<const Model> CachedModel(const std::filesystem::path& file) {
  static std::mutex mutex;
  static std::map<std::filesystem::path, std::shared_ptr<const Model>> cache;
  // Held during the load too, so two threads asking for one file do not both read it; a request
  // for another file waits as well.
  const std::lock_guard lock(mutex);
  const auto it = cache.find(file);
  if (it != cache.end()) return it->second;
  // Null is stored like any other result. Paths are compared as written, so two spellings of one
  // file are loaded separately.
  return cache[file] = LoadModel(file);
}

}  // namespace engine
