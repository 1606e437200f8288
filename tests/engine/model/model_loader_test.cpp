// Model files: a small glTF binary written here is read back into meshes, materials and a node
// tree the engine's way round (mirrored along x), and damaged files give one error line and no
// model.

#include "engine/model/model_loader.h"

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "support/test_world.h"

namespace engine_test {
namespace {

using engine::Vector3;

// Builds a small model in memory, writes it as a binary glTF file into the test world's data
// directory and loads it back through the engine. A test that needs a variation edits the model
// before Write, or the file's bytes afterwards, and so starts from the same good model as the
// others. Expected values carry the mirror: x changes sign and a turn about y reverses. Failures
// are judged by a null result and by the error lines in the world's log.
constexpr float kEps = 1e-5f;

// Appends raw values to the model's one buffer and returns an accessor over them.
template <class T>
int AddAccessor(tinygltf::Model& m, const std::vector<T>& values, int componentType, int type, size_t count) {
  // glTF wants each accessor aligned to its component size, so zero bytes fill the buffer up to a
  // multiple of four first. A buffer of 186 bytes, for example, grows to 188 before the next view
  // starts.
  auto& data = m.buffers[0].data;
  while (data.size() % 4 != 0) data.push_back(0);
  tinygltf::BufferView view;
  view.buffer = 0;
  // Taken after the padding and before the insert, so that it names the first byte of these
  // values.
  view.byteOffset = data.size();
  view.byteLength = values.size() * sizeof(T);
  const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
  data.insert(data.end(), bytes, bytes + view.byteLength);
  m.bufferViews.push_back(view);
  tinygltf::Accessor a;
  a.bufferView = static_cast<int>(m.bufferViews.size()) - 1;
  a.componentType = componentType;
  a.type = type;
  a.count = count;
  m.accessors.push_back(a);
  return static_cast<int>(m.accessors.size()) - 1;
}

// The accessor counts whole vectors, not floats: the square's 12 floats make 4 positions.
int Vec3s(tinygltf::Model& m, const std::vector<float>& xyz) {
  return AddAccessor(m, xyz, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, xyz.size() / 3);
}

// A bike-like fixture: "Bike" with a "Wheel" (a lit square, u16 indices, and a folded strip
// without normals, u8 indices) and an empty "Marker".
struct Fixture {
  tinygltf::Model m;
  // Accessor number of the square's indices, kept so that a test can find their bytes and spoil
  // one.
  int squareIndices = -1;

  Fixture() {
    m.asset.version = "2.0";
    // AddAccessor writes into buffer 0, so the buffer has to exist before the first call.
    m.buffers.emplace_back();

    // The square faces +z in the file: (b - a) x (c - a) is +z, as is its normal.
    tinygltf::Primitive square;
    square.attributes["POSITION"] = Vec3s(m, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
    square.attributes["NORMAL"] = Vec3s(m, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
    squareIndices = AddAccessor(m, std::vector<uint16_t>{0, 1, 2, 0, 2, 3}, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                TINYGLTF_TYPE_SCALAR, 6);
    square.indices = squareIndices;
    square.material = 0;
    square.mode = TINYGLTF_MODE_TRIANGLES;

    // Two triangles folded at right angles along x = 0, each with its own copy of the fold's
    // corners: smoothing must join them.
    tinygltf::Primitive fold;
    fold.attributes["POSITION"] = Vec3s(m, {0, 0, 0, 0, 0, 1, -1, 1, 0.5f, 0, 0, 0, 1, 1, 0.5f, 0, 0, 1});
    // In the file the two faces point along (1, 1, 0) and (-1, 1, 0) and have equal areas, so
    // their sum is (0, 2, 0), straight up. The part gets no NORMAL attribute, which leaves the
    // loader to work this out.
    fold.indices = AddAccessor(m, std::vector<uint8_t>{0, 2, 1, 3, 5, 4}, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                               TINYGLTF_TYPE_SCALAR, 6);
    fold.material = 1;
    fold.mode = TINYGLTF_MODE_TRIANGLES;

    tinygltf::Mesh mesh;
    mesh.name = "WheelMesh";
    // The tests rely on this order: the square becomes sub-mesh 0 and the fold sub-mesh 1, with
    // their materials in step.
    mesh.primitives = {square, fold};
    m.meshes.push_back(mesh);

    tinygltf::Material paint;
    paint.name = "Paint";
    paint.pbrMetallicRoughness.baseColorFactor = {0.2, 0.4, 0.6, 1.0};
    paint.pbrMetallicRoughness.metallicFactor = 0.8;
    paint.pbrMetallicRoughness.roughnessFactor = 0.3;
    paint.emissiveFactor = {1.0, 0.5, 0.0};
    // Core glTF keeps the emissive factor within 0 to 1, and this extension multiplies it: (1.0,
    // 0.5, 0.0) times 2 should load as (2, 1, 0).
    tinygltf::Value::Object strength;
    strength["emissiveStrength"] = tinygltf::Value(2.0);
    paint.extensions["KHR_materials_emissive_strength"] = tinygltf::Value(strength);
    tinygltf::Material glass;
    glass.name = "Glass";
    glass.alphaMode = "BLEND";
    glass.pbrMetallicRoughness.baseColorFactor = {0.1, 0.1, 0.1, 0.5};
    m.materials = {paint, glass};

    tinygltf::Node bike;
    bike.name = "Bike";
    // Children are positions in the node list filled below: 1 is the wheel and 2 the marker, so
    // that list must keep its order.
    bike.children = {1, 2};
    tinygltf::Node wheel;
    wheel.name = "Wheel";
    wheel.mesh = 0;
    wheel.translation = {0.5, 0.2, 1.0};
    // A quarter turn about +y, right-handed: the file's +z turns towards its +x.
    wheel.rotation = {0.0, std::sqrt(0.5), 0.0, std::sqrt(0.5)};
    wheel.scale = {1.0, 2.0, 1.0};
    tinygltf::Node marker;
    marker.name = "Marker";
    marker.translation = {1.0, 2.0, 3.0};
    m.nodes = {bike, wheel, marker};
    tinygltf::Scene scene;
    scene.nodes = {0};
    m.scenes.push_back(scene);
    m.defaultScene = 0;
    // In a binary glTF file, a first buffer without a uri is the one stored in the file's own
    // binary chunk.
    m.buffers[0].uri.clear();
  }

  std::filesystem::path Write(const std::filesystem::path& dir, const std::string& name = "bike.glb") {
    const std::filesystem::path file = dir / name;
    tinygltf::TinyGLTF writer;
    // The flags embed images and buffers, turn pretty printing off and pick the binary form, so
    // the model is one file with nothing beside it.
    EXPECT_TRUE(writer.WriteGltfSceneToFile(&m, file.string(), true, true, false, true));
    return file;
  }
};

class ModelLoader : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  Fixture fixture;

  // Counts error lines only, so information and warnings in the log do not upset a test that
  // expects none or one.
  int Errors() const {
    int errors = 0;
    for (const auto& line : world.logs()) errors += line.level == engine::LogLevel::Error;
    return errors;
  }
};

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, kEps);
  EXPECT_NEAR(a.y, b.y, kEps);
  EXPECT_NEAR(a.z, b.z, kEps);
}

TEST_F(ModelLoader, KeepsTheNodeTreeWithItsNamesAndPosesTheEnginesWayRound) {
  const auto model = engine::LoadModel(fixture.Write(world.dataDir()));
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->nodes.size(), 3u);
  EXPECT_EQ(model->roots, std::vector<int>{0});
  const int wheel = model->Find("Wheel");
  const int marker = model->Find("Marker");
  ASSERT_GE(wheel, 0);
  ASSERT_GE(marker, 0);
  EXPECT_EQ(model->Find("Seat"), -1);
  EXPECT_EQ(model->nodes[static_cast<size_t>(wheel)].parent, 0);

  const engine::ModelNode& w = model->nodes[static_cast<size_t>(wheel)];
  ExpectNear(w.position, {-0.5f, 0.2f, 1.0f});
  // A scale has no side to it, so the mirror leaves it as it was.
  ExpectNear(w.scale, {1.0f, 2.0f, 1.0f});
  // Mirrored, the file's +x is the engine's -x: the quarter turn takes forward to the left.
  ExpectNear(w.rotation * engine::Vec3::forward, engine::Vec3::left);
  // Column 3 of the matrix is the translation. Bike has no pose of its own, so the marker's place
  // in the model is its file translation with x negated.
  ExpectNear(Vector3(model->ModelSpace(marker)[3]), {-1.0f, 2.0f, 3.0f});
}

TEST_F(ModelLoader, MirrorsTheMeshAndKeepsEveryTriangleFacingItsNormal) {
  const auto model = engine::LoadModel(fixture.Write(world.dataDir()));
  ASSERT_NE(model, nullptr);
  const auto& mesh = model->nodes[static_cast<size_t>(model->Find("Wheel"))].mesh;
  ASSERT_NE(mesh, nullptr);
  // An opaque and a blended material cannot share a draw, so the two parts stay apart and need no
  // vertex colours.
  ASSERT_EQ(mesh->subMeshCount(), 2);
  EXPECT_EQ(mesh->triangleCount(), 4);
  EXPECT_TRUE(mesh->colors.empty());
  // The square's corner (1, 1, 0) is the engine's (-1, 1, 0).
  ExpectNear(mesh->positions[2], {-1.0f, 1.0f, 0.0f});
  for (size_t t = 0; t < mesh->indices.size(); t += 3) {
    const Vector3& a = mesh->positions[mesh->indices[t]];
    const Vector3& b = mesh->positions[mesh->indices[t + 1]];
    const Vector3& c = mesh->positions[mesh->indices[t + 2]];
    // Negating x alone would turn each triangle over: the square's first would give (-1, 0, 0) x
    // (-1, 1, 0) = (0, 0, -1), against its normal (0, 0, 1). The loader must reverse the corner
    // order as well.
    const Vector3 facing = glm::cross(b - a, c - a);
    for (int k = 0; k < 3; ++k)
      EXPECT_GT(glm::dot(facing, mesh->normals[mesh->indices[t + k]]), 0.0f) << "triangle " << t / 3;
  }
}

TEST_F(ModelLoader, APartWithoutNormalsIsSmoothedAcrossItsSeams) {
  const auto model = engine::LoadModel(fixture.Write(world.dataDir()));
  ASSERT_NE(model, nullptr);
  const auto& mesh = *model->nodes[static_cast<size_t>(model->Find("Wheel"))].mesh;
  // The fold's index list begins with its vertex 0, so the first index of this sub-mesh tells
  // where the fold's vertices start in the shared arrays. That holds only while the loader leaves
  // a triangle's first corner in place when it reverses the order.
  const engine::SubMesh fold = mesh.subMesh(1);
  // Vertices 0 and 3 of the fold share a place (so do 1 and 5): each pair gets one normal, the
  // average of the two faces, halfway between them and straight up.
  const uint32_t first = mesh.indices[fold.firstIndex];
  for (auto [a, b] : {std::pair{0u, 3u}, std::pair{1u, 5u}}) {
    ExpectNear(mesh.normals[first + a], mesh.normals[first + b]);
    ExpectNear(mesh.normals[first + a], engine::Vec3::up);
  }
  // The far corners belong to one face each and keep that face's slope.
  EXPECT_NEAR(glm::length(mesh.normals[first + 2]), 1.0f, kEps);
  // A face normal of (1, 1, 0) has length sqrt(2), so its x is about 0.707 once normalised. The
  // absolute value leaves out the sign, which the mirror flips.
  EXPECT_NEAR(std::abs(mesh.normals[first + 2].x), std::sqrt(0.5f), 1e-4f);
}

TEST_F(ModelLoader, ReadsBaseColourFinishEmissionAndBlending) {
  const auto model = engine::LoadModel(fixture.Write(world.dataDir()));
  ASSERT_NE(model, nullptr);
  const auto& materials = model->nodes[static_cast<size_t>(model->Find("Wheel"))].materials;
  ASSERT_EQ(materials.size(), 2u);
  const engine::Material& paint = *materials[0];
  EXPECT_FLOAT_EQ(paint.color.g, 0.4f);
  EXPECT_FLOAT_EQ(paint.metallic, 0.8f);
  EXPECT_FLOAT_EQ(paint.roughness, 0.3f);
  // The emissive strength scales the emissive colour, so a lamp can glow brighter than white.
  EXPECT_FLOAT_EQ(paint.emissionColor.r, 2.0f);
  EXPECT_FLOAT_EQ(paint.emissionColor.g, 1.0f);
  EXPECT_FALSE(paint.transparent);
  EXPECT_FALSE(paint.tinted);
  EXPECT_FALSE(paint.vertexColors);
  EXPECT_TRUE(materials[1]->transparent);
  EXPECT_FLOAT_EQ(materials[1]->color.a, 0.5f);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ModelLoader, PartsThatDifferOnlyInColourAreDrawnTogether) {
  tinygltf::Material other = fixture.m.materials[0];
  // The copy keeps Paint's finish, emission and opacity, so base colour is all that separates the
  // two parts. It lands at position 2, after Paint and Glass.
  other.name = "OtherPaint";
  other.pbrMetallicRoughness.baseColorFactor = {0.9, 0.1, 0.1, 1.0};
  fixture.m.materials.push_back(other);
  fixture.m.meshes[0].primitives[1].material = 2;
  const auto model = engine::LoadModel(fixture.Write(world.dataDir()));
  ASSERT_NE(model, nullptr);
  const auto& wheel = model->nodes[static_cast<size_t>(model->Find("Wheel"))];
  ASSERT_EQ(wheel.mesh->subMeshCount(), 1);
  EXPECT_EQ(wheel.mesh->triangleCount(), 4);
  ASSERT_EQ(wheel.materials.size(), 1u);
  EXPECT_TRUE(wheel.materials[0]->vertexColors);
  // The base colours have moved into the vertices, so the shared material's red is 1.0 and not 0.2
  // or 0.9 from either paint.
  EXPECT_FLOAT_EQ(wheel.materials[0]->color.r, 1.0f);
  EXPECT_FLOAT_EQ(wheel.materials[0]->metallic, 0.8f);
  EXPECT_FLOAT_EQ(wheel.materials[0]->emissionColor.r, 2.0f);
  // The square's four vertices come first, then the fold's six, each in its own colour.
  ASSERT_EQ(wheel.mesh->colors.size(), 10u);
  EXPECT_FLOAT_EQ(wheel.mesh->colors[0].b, 0.6f);
  // Vertex 9 is the last of 4 + 6, and so belongs to the fold.
  EXPECT_FLOAT_EQ(wheel.mesh->colors[9].r, 0.9f);
}

TEST_F(ModelLoader, InstantiateBuildsTheObjectsUnderTheGivenParent) {
  const auto model = engine::LoadModel(fixture.Write(world.dataDir()));
  ASSERT_NE(model, nullptr);
  engine::GameObject* holder = engine::GameObject::Create("Holder");
  // Node 0 is Bike; its children are built along with it and are found by their node names.
  engine::GameObject* bike = model->Instantiate(0, holder->transform());
  EXPECT_EQ(bike->transform()->parent(), holder->transform());
  engine::Transform* wheel = bike->transform()->Find("Wheel");
  engine::Transform* marker = bike->transform()->Find("Marker");
  ASSERT_NE(wheel, nullptr);
  ASSERT_NE(marker, nullptr);
  ExpectNear(wheel->localPosition(), {-0.5f, 0.2f, 1.0f});
  ExpectNear(wheel->localScale(), {1.0f, 2.0f, 1.0f});
  auto* renderer = wheel->gameObject()->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // One material for each sub-mesh, in the same order.
  EXPECT_EQ(renderer->materials.size(), 2u);
  // A node without a mesh becomes a bare object that only marks a place.
  EXPECT_EQ(marker->gameObject()->GetComponent<engine::MeshRenderer>(), nullptr);
}

TEST_F(ModelLoader, TheCacheReadsAFileOnceAndDoesNotRetryAFailure) {
  const auto file = fixture.Write(world.dataDir());
  const auto first = engine::CachedModel(file);
  ASSERT_NE(first, nullptr);
  // With the file gone, only a remembered model can answer the next call, and it must be the same
  // object.
  std::filesystem::remove(file);
  EXPECT_EQ(engine::CachedModel(file), first);

  const auto missing = world.dataDir() / "missing.glb";
  EXPECT_EQ(engine::CachedModel(missing), nullptr);
  // The failure is remembered too: the second request returns null without adding another error
  // line.
  EXPECT_EQ(engine::CachedModel(missing), nullptr);
  EXPECT_EQ(Errors(), 1);
}

// A part that cannot be drawn is left out with a line; the rest of the model stays.
TEST_F(ModelLoader, AnIndexPastItsVerticesLeavesThatPartOut) {
  auto& indices = fixture.m.accessors[static_cast<size_t>(fixture.squareIndices)];
  auto& view = fixture.m.bufferViews[static_cast<size_t>(indices.bufferView)];
  const uint16_t past = 40;
  // Two bytes in lies the second 16-bit index. It changes from 1 to 40, while the square has only
  // vertices 0 to 3.
  std::memcpy(fixture.m.buffers[0].data.data() + view.byteOffset + 2, &past, sizeof past);
  const auto file = fixture.Write(world.dataDir());
  const auto model = engine::LoadModel(file);
  ASSERT_NE(model, nullptr);
  const auto& wheel = model->nodes[static_cast<size_t>(model->Find("Wheel"))];
  ASSERT_NE(wheel.mesh, nullptr);
  EXPECT_EQ(wheel.mesh->subMeshCount(), 1);
  EXPECT_EQ(wheel.materials.size(), 1u);
  // Being transparent shows that the part left is the fold with its Glass, and that the square's
  // material went with the square.
  EXPECT_TRUE(wheel.materials[0]->transparent);
  for (uint32_t i : wheel.mesh->indices) EXPECT_LT(i, wheel.mesh->positions.size());
  EXPECT_TRUE(world.HasLog("points past its vertices", engine::LogLevel::Error));
}

// One way to spoil a model file. The function gets a good fixture and the target path, and
// whatever it leaves at that path, even nothing, is what the loader meets.
struct Damage {
  const char* name;
  std::function<void(Fixture&, const std::filesystem::path&)> make;
};

// WithParamInterface adds only the parameter, because ModelLoader is already a Test; TestWithParam
// would bring in a second Test base.
class DamagedModel : public ModelLoader, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedModel, GivesNoModelAndOneLineNamingTheFile) {
  const std::filesystem::path file = world.dataDir() / "bike.glb";
  GetParam().make(fixture, file);
  EXPECT_EQ(engine::LoadModel(file), nullptr);
  EXPECT_EQ(Errors(), 1);
  EXPECT_TRUE(world.HasLog(file.string(), engine::LogLevel::Error));
}

// Writes the undamaged model to the path and returns its bytes, read in binary mode so that none
// are translated, for the caller to alter and put back.
std::string Valid(Fixture& f, const std::filesystem::path& file) {
  f.Write(file.parent_path(), file.filename().string());
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// are written out before the loader opens the path.
void Put(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedModel,
    ::testing::Values(
        Damage{"Missing", [](Fixture&, const std::filesystem::path&) {}},
        Damage{"Empty", [](Fixture&, const std::filesystem::path& f) { Put(f, ""); }},
        Damage{"NotAModel", [](Fixture&, const std::filesystem::path& f) { Put(f, "this is not a model\n"); }},
        Damage{"CutShort",
               [](Fixture& fx, const std::filesystem::path& f) {
                 const std::string bytes = Valid(fx, f);
                 Put(f, bytes.substr(0, bytes.size() / 2));
               }},
        Damage{"HeaderClaimsMoreThanThereIs",
               [](Fixture& fx, const std::filesystem::path& f) {
                 std::string bytes = Valid(fx, f);
                 const uint32_t huge = 0x7fffffff;
                 // A binary glTF header holds magic, version and total length, four bytes each, so
                 // offset 8 is the length. It now claims 2147483647 bytes.
                 std::memcpy(bytes.data() + 8, &huge, sizeof huge);
                 Put(f, bytes);
               }},
        Damage{"NodesInALoop",
               [](Fixture& fx, const std::filesystem::path& f) {
                 // Wheel and Marker become each other's child, and Bike lets go of both. The loop
                 // therefore hangs apart from the scene's root, where a walk from the root alone
                 // would not meet it.
                 fx.m.nodes[1].children = {2};
                 fx.m.nodes[2].children = {1};
                 fx.m.nodes[0].children = {};
                 fx.Write(f.parent_path(), f.filename().string());
               }},
        Damage{"ChildOutOfRange",
               [](Fixture& fx, const std::filesystem::path& f) {
                 // The model has nodes 0 to 2, so child 7 refers to nothing; the two good children
                 // beside it do not save the file.
                 fx.m.nodes[0].children = {1, 2, 7};
                 fx.Write(f.parent_path(), f.filename().string());
               }},
        Damage{"ADirectory", [](Fixture&, const std::filesystem::path& f) { std::filesystem::create_directory(f); }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine_test
