// The bikes' models: every garage bike rides on its own model with the tuning table's physics, a
// model that cannot be used gives the primitive bike (still whole enough to ride), the rider
// tucks in at speed, and the cockpit view hides only what the eye sits in.

#include "content/bike_model.h"

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "content/bike_builder.h"
#include "content/rider_tuck.h"
#include "content/view_switcher.h"
#include "engine/anim/animation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/text_mesh.h"
#include "ride/bike_controller.h"
#include "ride/needle.h"
#include "ride/steering_wheel_lean.h"
#include "ride/wheel_rotator.h"
#include "ride_scene_fixture.h"

namespace content_test {
namespace {

// Builds bikes through content::BuildBike, BuildModelParts or a loaded ride, then inspects the
// object tree by part name. The lookup below is depth first, counts the root itself, and returns
// the first match or null; the helpers after it reach parts through it. The table test and the two
// parameterised suites work in a bare TestWorld, while the RideScene tests load a whole ride and
// step it until the rider or the view has changed.
Transform* Find(Transform* root, const std::string& name) {
  if (root->gameObject()->name == name) return root;
  for (Transform* child : root->children()) {
    if (Transform* found = Find(child, name)) return found;
  }
  return nullptr;
}

Transform* Part(GameObject* bike, const std::string& name) { return Find(bike->transform(), name); }

// A missing part, a part without a renderer and a switched-off renderer all give false, so a false
// result alone does not prove that the part exists. Only the part's own renderer counts, not those
// of its children.
bool Drawn(GameObject* bike, const std::string& name) {
  Transform* part = Part(bike, name);
  auto* renderer = part ? part->gameObject()->GetComponent<MeshRenderer>() : nullptr;
  return renderer && renderer->enabled();
}

// What the ride needs of any bike, model or primitives.
void ExpectRideable(GameObject* bike) {
  auto* controller = bike->GetComponent<ride::BikeController>();
  // The ASSERT lines guard the dereferences that follow them. A failed one returns from this
  // helper only, and the calling test carries on.
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->carBody && controller->parentCar && controller->COM && controller->speedText);
  ASSERT_TRUE(controller->handANim);
  EXPECT_NE(controller->handANim->GetState("Throttle"), nullptr);
  ASSERT_NE(Part(bike, "Needle"), nullptr);
  ASSERT_NE(Part(bike, "Handlebar"), nullptr);
  EXPECT_NE(Part(bike, "Needle")->gameObject()->GetComponent<ride::Needle>(), nullptr);
  EXPECT_NE(Part(bike, "Handlebar")->gameObject()->GetComponent<ride::SteeringWheelLean>(), nullptr);
  auto* wheels = bike->GetComponent<ride::WheelRotator>();
  ASSERT_NE(wheels, nullptr);
  // The size is settled before the two entries are indexed.
  ASSERT_EQ(wheels->wheels.size(), 2u);
  EXPECT_TRUE(wheels->wheels[0] && wheels->wheels[1]);
  for (const char* part : {"Lift", "Frame", "RearWheel", "FrontWheel", "Grip", "Rider", content::kHelmetName}) {
    EXPECT_NE(Part(bike, part), nullptr) << part;
  }
}

TEST(BikeModels, EveryGarageBikeRidesOnItsOwnModelWithTheTablesPhysics) {
  testing_support::TestWorld world;
  // Triangle counts stand in for the shapes: two frames with the same count collapse into one
  // entry, and the size comparison after the loop then fails.
  std::set<int> frameSizes;
  for (const content::BikeTuning& tuning : content::BikeTunings()) {
    SCOPED_TRACE(tuning.name);
    GameObject* bike = content::BuildBike(tuning);
    ExpectRideable(bike);
    // Only the models have a torso of its own, and it tucks.
    ASSERT_NE(Part(bike, content::kTorsoName), nullptr);
    EXPECT_NE(Part(bike, "Rider")->gameObject()->GetComponent<content::RiderTuck>(), nullptr);
    frameSizes.insert(Part(bike, "Frame")->gameObject()->GetComponent<MeshRenderer>()->mesh->triangleCount());
    EXPECT_FLOAT_EQ(bike->GetComponent<Rigidbody>()->mass(), tuning.mass);
    // The box reaches one wheel radius beyond each axle: a wheel base of 1.4 with a radius of 0.3
    // would give 2.0.
    EXPECT_FLOAT_EQ(bike->GetComponent<BoxCollider>()->size().z, tuning.wheelBase + 2.0f * tuning.wheelRadius);
  }
  // Ten bikes, ten different bodies.
  EXPECT_EQ(frameSizes.size(), content::BikeTunings().size());
  // ExpectRideable accepts a primitive bike as well, so the torso check and this look at the log
  // are what tell the two apart.
  EXPECT_FALSE(world.HasLog("primitives", LogLevel::Error));
}

// A model the table names but the game cannot use: the bike is built from primitives.
struct BadName {
  // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  const char* model;
  const char* why;  // in the error line
};

class UnusableModelName : public ::testing::TestWithParam<BadName> {};

TEST_P(UnusableModelName, TheBikeIsBuiltFromPrimitivesAndStillRides) {
  testing_support::TestWorld world;
  // A copy of the fourth row, so the shared table stays untouched. Only the model changes, which
  // leaves the model name as the one cause of the fallback.
  content::BikeTuning tuning = content::BikeTunings()[3];
  tuning.model = GetParam().model;

  GameObject* bike = content::BuildBike(tuning);
  ExpectRideable(bike);
  // Without a torso this is the primitive bike, not a model that loaded after all.
  EXPECT_EQ(Part(bike, content::kTorsoName), nullptr);
  EXPECT_TRUE(world.HasLog(GetParam().why, LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(Names, UnusableModelName,
                         ::testing::Values(BadName{"Missing", "models/no_such_bike.glb", "cannot be read"},
                                           BadName{"OutsideTheAssets", "../../etc/passwd",
                                                   "is not a file under the assets"},
                                           BadName{"Absolute", "/tmp/bike.glb", "is not a file under the assets"}),
                         [](const ::testing::TestParamInfo<BadName>& info) { return std::string(info.param.name); });

// A model that holds only the body's pivot: readable, but no bike.
void WriteLiftOnly(const std::filesystem::path& file) {
  tinygltf::Model m;
  m.asset.version = "2.0";
  tinygltf::Node lift;
  lift.name = "Lift";
  m.nodes = {lift};
  tinygltf::Scene scene;
  // Scenes refer to nodes by index; 0 is the Lift node stored above.
  scene.nodes = {0};
  m.scenes = {scene};
  tinygltf::TinyGLTF writer;
  // The flags are embed images, embed buffers, pretty print and write binary. The last one makes
  // this a .glb container instead of JSON text.
  ASSERT_TRUE(writer.WriteGltfSceneToFile(&m, file.string(), true, true, false, true));
}

struct BadFile {
  const char* name;
  const char* why;  // in the error line
  // A plain function pointer, so a lambda given here must capture nothing. It has to leave its
  // file at the path it is handed.
  void (*make)(const std::filesystem::path&);
};

class UnusableModelFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(UnusableModelFile, GivesNoPartsAndOneLineNamingTheFile) {
  testing_support::TestWorld world;
  const std::filesystem::path file = world.dataDir() / (std::string(GetParam().name) + ".glb");
  GetParam().make(file);
  GameObject* carBody = GameObject::Create("CarBody");
  content::BikeParts parts;
  EXPECT_FALSE(content::BuildModelParts(file, content::BikeTunings()[3], carBody->transform(), parts));
  // Failure must leave nothing half built: even for LiftOnly, where the file does hold a Lift, the
  // car body gets no child and parts.lift stays null.
  EXPECT_EQ(carBody->transform()->childCount(), 0);
  EXPECT_EQ(parts.lift, nullptr);
  EXPECT_TRUE(world.HasLog(file.string(), LogLevel::Error));
  EXPECT_TRUE(world.HasLog(GetParam().why, LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableModelFile,
                         ::testing::Values(BadFile{"Garbage", "not a readable glTF binary",
                                                   [](const std::filesystem::path& f) {
                                                     // The temporary stream closes at the end of the
                                                     // statement, so the bytes are on disk before the
                                                     // model is read.
                                                     std::ofstream(f) << "glTF? no";
                                                   }},
                                           BadFile{"LiftOnly", "has no \"Frame\"", WriteLiftOnly}),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// The Rider must carry a RiderTuck, as the garage bikes in the table test do; nothing is checked
// for null here.
float TuckDegrees(GameObject* bike) {
  auto* tuck = Part(bike, "Rider")->gameObject()->GetComponent<content::RiderTuck>();
  return tuck->tuck() * tuck->tuckAngle;
}

TEST_F(RideScene, TheRiderTucksInAtSpeedAndLetsGoWhenTheDriveStops) {
  Load({.bike = 7});
  ClearTheRoad();
  EXPECT_LT(TuckDegrees(Bike()), 0.5f);
  // Taken before the bike picks up speed, as the reference for the tucked pose.
  const Quaternion rest = Part(Bike(), content::kTorsoName)->localRotation();

  // A negative result means the speed was not reached within the 30 seconds; the message then
  // shows the speed it had.
  ASSERT_GE(SecondsUntil([&] { return Speed() > 200.0f; }, 30.0), 0.0) << "top " << Speed();
  world.StepSeconds(2.0);
  EXPECT_GT(TuckDegrees(Bike()), 4.0f);
  const Quaternion tucked = Part(Bike(), content::kTorsoName)->localRotation();
  // Pitched forward: the chest's up leans towards the front wheel.
  EXPECT_GT((tucked * Vec3::up).z, (rest * Vec3::up).z + 0.05f);

  // A crash switches the drive off: the rider no longer holds the tuck.
  Controller()->SetEnabled(false);
  world.StepSeconds(3.0);
  EXPECT_LT(TuckDegrees(Bike()), 1.0f);
}

TEST_F(RideScene, TheCockpitViewHidesTheHelmetAndChestButNotTheArmsOrBars) {
  // Stored before Load, so that the ride already opens in the cockpit view.
  PlayerPrefs::SetInt("CameraView", 1);
  Load({.bike = 5});
  for (const char* hidden : {content::kHelmetName, content::kTorsoName}) EXPECT_FALSE(Drawn(Bike(), hidden)) << hidden;
  for (const char* shown : {"Arms", "Grip", "Handlebar", "Dash", "Frame"}) EXPECT_TRUE(Drawn(Bike(), shown)) << shown;

  // One click leaves the cockpit view, and the step lets the change reach the renderers before
  // they are checked.
  EXPECT_TRUE(Click("ViewButton"));
  world.Step();
  for (const char* part : {content::kHelmetName, content::kTorsoName, "Arms"}) EXPECT_TRUE(Drawn(Bike(), part)) << part;
}

}  // namespace
}  // namespace content_test
