// What the renderer decides to draw, checked headless through the "none" backend: culling,
// batching, lights, contact shadows and the quality levels behind them.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/quality_settings.h"
#include "render_scene.h"

using namespace engine;
using namespace render_test;

namespace {

// Builds scenes without a window and checks the frame the renderer prepares: which objects survive
// culling, how they are grouped and sorted, and which lights and shadows go with them. SetUp
// places a camera at the origin looking along +z; tests add renderers or lights, call Frame() to
// step the world once, and inspect the returned frame and stats(). Batches refer to ranges in the
// frame's shared instance array, and instances refer to lamps by index into their pass's light
// list. The Quality and RenderScale tests use no fixture and make their own world.
class FrameBuilding : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1280, 720);
    camera = MakeCamera(Vec3::zero);
    // Far enough that the rows at 900 m are limited by the quality level's draw distance and not
    // by the camera's far plane.
    camera->farClipPlane = 1000.0f;
  }

  // Steps before reading, so changes made since the last call are in the result. It returns a
  // reference to the service's latest frame, so read what is needed before calling it again.
  const RenderFrame& Frame() {
    world.Step();
    return RenderService::Get().lastFrame();
  }
  // Describes the latest frame; a test has to call Frame() after a change before these numbers
  // reflect it.
  const RenderStats& stats() { return RenderService::Get().stats(); }

  testing_support::TestWorld world;
  Camera* camera = nullptr;
};

TEST_F(FrameBuilding, HeadlessRunsBuildFramesWithoutDrawing) {
  MakeRenderer(UnitBox(), Plain(Color(1.0f)), {0, 0, 5});
  Frame();
  EXPECT_EQ(RenderService::Get().backend().name(), "none");
  // The batch is built although the backend draws nothing, which is why drawCalls stays at 0 and
  // the other tests can rely on batches and instances.
  EXPECT_EQ(stats().batches, 1);
  EXPECT_EQ(stats().drawCalls, 0);
  // The request is answered in the next frame, so the error and the missing file are checked after
  // another Frame().
  RenderService::Get().RequestScreenshot(world.dataDir() / "shot.png");
  Frame();
  EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "shot.png"));
  EXPECT_TRUE(world.HasLog("nothing is drawn without a window", LogLevel::Error));
}

TEST_F(FrameBuilding, CullsWhatTheCameraCannotSeeOrIsBeyondTheDrawDistance) {
  struct Case {
    const char* what;
    Vector3 position;
    int quality;
    bool drawn;
  };
  const Case cases[] = {
      {"in front", {0, 0, 20}, 5, true},
      {"behind", {0, 0, -20}, 5, false},
      {"far off to the side", {200, 0, 20}, 5, false},
      {"straddling the edge of the view (x = 20.5 at 20 m)", {21.0f, 0, 20}, 5, true},
      {"900 m ahead, full draw distance", {0, 0, 900}, 5, true},
      {"900 m ahead, High draws 800 m", {0, 0, 900}, 3, false},
      {"300 m ahead, Very Low draws 350 m", {0, 0, 300}, 0, true},
      {"400 m ahead, Very Low", {0, 0, 400}, 0, false},
  };
  // One cube, 2 on a side, is moved from row to row. At x = 21 it spans 20 to 22, so its centre is
  // outside the view edge at 20.5 while part of it is inside: culling has to use the bounds and
  // not the centre.
  MeshRenderer* box = MakeRenderer(MeshBuilder().AddBox(Vector3(2.0f)).Build(), Plain(Color(1.0f)), Vec3::zero);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Comes before Frame() because the level's draw distance is used while the frame is built.
    QualitySettings::SetQualityLevel(c.quality);
    box->transform()->SetPosition(c.position);
    Frame();
    EXPECT_EQ(stats().instances, c.drawn ? 1 : 0);
    // The box is counted either as an instance or as culled, so the two numbers add up to 1 in
    // each row.
    EXPECT_EQ(stats().culled, c.drawn ? 0 : 1);
  }
}

TEST_F(FrameBuilding, RenderersSharingMeshAndMaterialBecomeOneBatch) {
  auto car = UnitBox(), truck = MeshBuilder().AddBox({2, 3, 8}).Build();
  auto paint = Plain(Color(1.0f)), chrome = Plain(Color(0.8f));
  // A grid of 10 columns and 10 rows: i % 10 picks the column and the integer division i / 10 the
  // row, giving x from -9 to 9 and z from 30 to 57, all in view.
  for (int i = 0; i < 100; ++i) MakeRenderer(car, paint, {i % 10 * 2.0f - 9.0f, 0, 30.0f + i / 10 * 3.0f});
  for (int i = 0; i < 10; ++i) MakeRenderer(truck, paint, {i * 4.0f - 18.0f, 0, 80});
  for (int i = 0; i < 5; ++i) MakeRenderer(car, chrome, {i * 2.0f, 4, 40});
  const RenderFrame& frame = Frame();
  ASSERT_EQ(frame.cameras.size(), 1u);
  const auto& batches = frame.cameras[0].opaque;
  ASSERT_EQ(batches.size(), 3u);
  // Looks batches up by mesh and material, so the test does not depend on their order. Sharing one
  // of the two is not enough to share a batch: paint is on two meshes and the car mesh has two
  // materials.
  std::map<std::pair<const Mesh*, const Material*>, uint32_t> counts;
  for (const DrawBatch& b : batches) counts[{b.mesh.get(), b.material}] = b.instanceCount;
  EXPECT_EQ((counts[{car.get(), paint.get()}]), 100u);
  EXPECT_EQ((counts[{truck.get(), paint.get()}]), 10u);
  EXPECT_EQ((counts[{car.get(), chrome.get()}]), 5u);
  EXPECT_EQ(stats().instances, 115);
  // A box has 6 faces of 2 triangles, so 115 boxes make 1380.
  EXPECT_EQ(stats().triangles, 115 * 12);
}

TEST_F(FrameBuilding, SolidBatchesAreDrawnNearestFirst) {
  // Three batches, each placed by its nearest renderer: the far one made first, the near one last.
  auto car = UnitBox(), truck = MeshBuilder().AddBox({2, 3, 8}).Build(), bus = MeshBuilder().AddBox({2, 3, 12}).Build();
  auto paint = Plain(Color(1.0f));
  MakeRenderer(bus, paint, {0, 0, 90});
  MakeRenderer(truck, paint, {0, 0, 50});
  MakeRenderer(truck, paint, {4, 0, 120});
  MakeRenderer(car, paint, {0, 0, 70});
  MakeRenderer(car, paint, {-4, 0, 12});
  // The nearest members are at 12 for car, 50 for truck and 90 for bus. Sorting by the farthest
  // member would instead give car, bus, truck, because a truck stands at 120.
  const auto& batches = Frame().cameras[0].opaque;
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].mesh, car);
  EXPECT_EQ(batches[1].mesh, truck);
  EXPECT_EQ(batches[2].mesh, bus);
  // Each batch still holds its own instances.
  EXPECT_EQ(batches[0].instanceCount + batches[1].instanceCount + batches[2].instanceCount, 5u);
  EXPECT_EQ(batches[1].instanceCount, 2u);
}

TEST_F(FrameBuilding, EachPartOfAMeshIsDrawnWithItsMaterialAndTint) {
  MeshBuilder b;
  // NextSubMesh starts a second part, so the big box is part 0 and the small one above it part 1.
  b.AddBox(Vec3::one).NextSubMesh().AddBox({0.5f, 0.5f, 0.5f}, Place({0, 1, 0}));
  auto bike = b.Build();
  auto frameMaterial = Plain(Color(1, 0, 0, 1)), lamp = Plain(Color(1.0f));
  lamp->emissionColor = Color(1, 1, 0.8f, 1);
  for (int i = 0; i < 3; ++i) {
    MeshRenderer* r = MakeRenderer(bike, frameMaterial, {i * 2.0f, 0, 10});
    // MakeRenderer has filled slot 0 with the frame material; this adds slot 1. A part takes the
    // material whose position matches its own number.
    r->materials.push_back(lamp);
    // The tint belongs to the renderer and not to the material, so three tints still share a
    // batch.
    r->color = Color(0.1f * i, 0, 0, 1);
  }
  const RenderFrame& frame = Frame();
  const auto& batches = frame.cameras[0].opaque;
  ASSERT_EQ(batches.size(), 2u);
  for (const DrawBatch& batch : batches) {
    EXPECT_EQ(batch.material, batch.subMesh == 0 ? frameMaterial.get() : lamp.get());
    ASSERT_EQ(batch.instanceCount, 3u);
    std::set<float> tints;
    // A batch's instances start at firstInstance in the array shared by the whole frame; indexing
    // from 0 would read those of another batch.
    for (uint32_t i = 0; i < 3; ++i) tints.insert(frame.instances[batch.firstInstance + i].tint.r);
    // A set leaves the order within a batch open. Exact comparison works because 0.1f * 2 is a
    // plain doubling and equals 0.2f.
    EXPECT_EQ(tints, (std::set<float>{0.0f, 0.1f, 0.2f}));
  }
}

TEST_F(FrameBuilding, TransparentPartsAreDrawnFarToNearAfterTheSolidOnes) {
  auto glass = Plain(Color(1, 1, 1, 0.5f));
  glass->transparent = true;
  auto mesh = UnitBox();
  MakeRenderer(mesh, glass, {0, 0, 10}, "near");
  MakeRenderer(mesh, glass, {0, 0, 40}, "far");
  MakeRenderer(mesh, glass, {0, 0, 20}, "middle");
  MakeRenderer(mesh, Plain(Color(1.0f)), {0, 0, 30}, "solid");
  const RenderFrame& frame = Frame();
  const CameraPass& pass = frame.cameras[0];
  ASSERT_EQ(pass.opaque.size(), 1u);
  // Three batches although mesh and material are the same: in this scene each transparent part
  // stands alone so that it can be drawn in its own place in the order.
  ASSERT_EQ(pass.transparent.size(), 3u);
  std::vector<float> z;
  // Column 3 of the model matrix holds the translation, so its z tells which renderer a batch
  // draws.
  for (const DrawBatch& b : pass.transparent) z.push_back(frame.instances[b.firstInstance].model[3].z);
  EXPECT_EQ(z, (std::vector<float>{40, 20, 10}));
}

TEST_F(FrameBuilding, TheBrightestSunAndTheLampsInViewNearestFirstLightThePass) {
  // Made first and dimmer, so picking the first sun found would fail the direction and colour
  // checks.
  MakeSun(Vec3::down, 0.5f);
  Light* sun = MakeSun(glm::normalize(Vector3(1, -1, 0)), 1.2f);
  sun->color = Color(1.0f, 0.5f, 0.5f, 1.0f);
  // More lamps ahead than a pass holds, listed far to near.
  const int lamps = kMaxPassLights + 4;
  // Counts down so that the lamps are created far to near; the nearest ones make it into the list
  // through sorting and not by order of creation.
  for (int i = lamps - 1; i >= 0; --i) {
    GameObject* lamp = GameObject::Create("Lamp" + std::to_string(i));
    lamp->transform()->SetPosition({0, 3, 10.0f + 10.0f * i});
    auto* l = lamp->AddComponent<Light>();
    // Even lamps are point lights and odd ones spots, which the cosOuter checks at the end rely
    // on.
    l->type = i % 2 ? LightType::Spot : LightType::Point;
    l->range = 5.0f;
  }
  GameObject* behind = GameObject::Create("Behind");
  // With its range far short of the camera, this lamp lights nothing in view. It is also further
  // off than the first lamps, so it must not take up a place.
  behind->transform()->SetPosition({0, 3, -30});
  behind->AddComponent<Light>()->type = LightType::Point;

  struct Case {
    int quality;
    size_t lights;
  };
  // A level that lights no draw with lamps passes none on.
  for (const Case c : {Case{0, 0}, Case{1, kMaxPassLights}, Case{5, kMaxPassLights}}) {
    SCOPED_TRACE(c.quality);
    QualitySettings::SetQualityLevel(c.quality);
    const CameraPass& pass = Frame().cameras[0];
    ASSERT_EQ(pass.lights.size(), c.lights);
    // The nearest lamp is at z = 10 and the next ones 10 apart, so index i must be at 10 + 10 * i.
    for (size_t i = 0; i < pass.lights.size(); ++i) EXPECT_FLOAT_EQ(pass.lights[i].position.z, 10.0f + 10.0f * i);
    // The pass stores the direction towards the sun, the opposite of the way its light travels.
    EXPECT_NEAR(glm::length(pass.sunDirection - glm::normalize(Vector3(-1, 1, 0))), 0.0f, 1e-5f);
    // Colour and intensity are multiplied: green 0.5 * 1.2 = 0.6.
    EXPECT_NEAR(pass.sunColor.g, 0.6f, 1e-5f);
  }
  const CameraPass& pass = RenderService::Get().lastFrame().cameras[0];
  // A cosine is never below -1, so a cone test against this value passes in every direction.
  EXPECT_LT(pass.lights[0].cosOuter, -1.0f);  // a point light
  // Lamp 1 is a spot, and the value is the cosine of the half angle, 15 degrees.
  EXPECT_NEAR(pass.lights[1].cosOuter, std::cos(15.0f * Mathf::Deg2Rad), 1e-5f);
}

TEST_F(FrameBuilding, EachDrawIsLitByTheNearestLampsWhoseRangeReachesIt) {
  // A row of lamps 3 m apart, 3 m up, each reaching 5 m.
  for (int i = 0; i < 8; ++i) {
    GameObject* lamp = GameObject::Create("Lamp" + std::to_string(i));
    lamp->transform()->SetPosition({0, 3, 20.0f + 3.0f * i});
    auto* l = lamp->AddComponent<Light>();
    l->type = LightType::Point;
    // Reach has to take the box's size into account. Lamps 2 and 5 are sqrt(2.5^2 + 4.5^2), about
    // 5.15, from the middle box's centre, but about 4.47 from its nearest edge, which is within 5.
    l->range = 5.0f;
  }
  auto mesh = UnitBox();
  auto material = Plain(Color(1.0f));
  // Between lamps 3 and 4 (z 29 and 32), within reach of 2 and 5 as well; under lamp 0, within
  // reach of lamp 1 too; and far from every lamp.
  MakeRenderer(mesh, material, {0, 0.5f, 30.5f});
  MakeRenderer(mesh, material, {0, 0.5f, 20.0f});
  MakeRenderer(mesh, material, {30, 0.5f, 30.0f});

  struct Case {
    int quality;
    std::vector<float> middle;  // where the lamps on the first box stand, nearest first
    std::vector<float> under;
  };
  const Case cases[] = {
      {0, {}, {}},
      {1, {29, 32}, {20, 23}},  // two lamps a draw: the nearest two
      {3, {29, 32, 26, 35}, {20, 23}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quality);
    QualitySettings::SetQualityLevel(c.quality);
    const RenderFrame& frame = Frame();
    const CameraPass& pass = frame.cameras[0];
    // One batch: the instances are the renderers in the order they were made.
    ASSERT_EQ(frame.instances.size(), 3u);
    // Turns an instance's lamp indices into z positions, which identify the lamps in this row.
    const auto litBy = [&](size_t instance) {
      std::vector<float> z;
      for (uint8_t index : frame.instances[instance].lights) {
        // Marks an unused slot; used ones come first, so the list ends here.
        if (index == kNoLight) break;
        // The index refers to this pass's light list, and at() throws if it lies outside.
        z.push_back(pass.lights.at(index).position.z);
      }
      return z;
    };
    // The middle box is as far from lamp 3 as from lamp 4, and the same holds for 2 and 5. The
    // loop below sorts within each such pair, so the order between the pairs is still checked.
    std::vector<float> middle = litBy(0);
    // Lamps at the same distance may come in either order.
    for (size_t i = 0; i + 1 < middle.size(); i += 2) std::sort(middle.begin() + i, middle.begin() + i + 2);
    EXPECT_EQ(middle, c.middle);
    EXPECT_EQ(litBy(1), c.under);
    EXPECT_TRUE(litBy(2).empty());
    // Counts lamps per instance, so a lamp that lights two boxes counts twice: 2 + 2 = 4 at level
    // 1 and 4 + 2 = 6 at level 3.
    EXPECT_EQ(stats().instanceLights, static_cast<int>(c.middle.size() + c.under.size()));
  }
}

TEST_F(FrameBuilding, ContactShadowsGoUnderFlaggedRenderersWhenTheQualityHasThem) {
  // At y = 0.75 and 1.5 high, the car has its underside at y = 0, where the shadow is expected.
  MeshRenderer* car = MakeRenderer(MeshBuilder().AddBox({2, 1.5f, 4}).Build(), Plain(Color(1.0f)), {3, 0.75f, 20});
  car->castsContactShadow = true;
  car->transform()->SetEulerAngles({0, 90, 0});
  MakeRenderer(UnitBox(), Plain(Color(1.0f)), {0, 0, 10});  // not flagged
  QualitySettings::SetQualityLevel(2);
  const RenderFrame& frame = Frame();
  const CameraPass& pass = frame.cameras[0];
  ASSERT_EQ(pass.shadowCount, 1u);
  // Shadows are placed through instances of their own, starting at firstShadow. Column 3 holds the
  // position and column 2 the long axis with its length.
  const Matrix4x4& blob = frame.instances[pass.firstShadow].model;
  EXPECT_NEAR(blob[3].x, 3.0f, 1e-4f);
  EXPECT_NEAR(blob[3].y, 0.03f, 1e-4f);  // on the ground under the car, just above it
  EXPECT_NEAR(blob[3].z, 20.0f, 1e-4f);
  // Turned with the car: its long side (4 m, spread a little) now lies along x.
  EXPECT_NEAR(glm::length(Vector3(blob[2])), 4.0f * 1.5f, 1e-3f);
  // The sign is left open, as the shadow looks the same turned by half a circle.
  EXPECT_NEAR(std::abs(blob[2].x), 6.0f, 1e-3f);

  QualitySettings::SetQualityLevel(1);
  // Level 1 has no contact shadows, so the flag on the renderer alone is not enough.
  EXPECT_EQ(Frame().cameras[0].shadowCount, 0u);
}

TEST_F(FrameBuilding, OnlyEnabledRenderersOnActiveObjectsAreDrawn) {
  MeshRenderer* box = MakeRenderer(UnitBox(), Plain(Color(1.0f)), {0, 0, 5});
  Frame();
  EXPECT_EQ(stats().instances, 1);
  box->SetEnabled(false);
  Frame();
  EXPECT_EQ(stats().instances, 0);
  box->SetEnabled(true);
  // The component is enabled again first, so the object's state alone accounts for the missing
  // instance.
  box->gameObject()->SetActive(false);
  Frame();
  EXPECT_EQ(stats().instances, 0);
  // Made active again before it is destroyed; otherwise the next frame would be empty anyway and
  // would not show when the removal happens.
  box->gameObject()->SetActive(true);
  Destroy(box->gameObject());
  Frame();  // still drawn in the frame it was destroyed in
  EXPECT_EQ(stats().instances, 1);
  Frame();
  EXPECT_EQ(stats().instances, 0);
}

TEST_F(FrameBuilding, CamerasDrawInDepthOrder) {
  Camera* overlay = MakeCamera({0, 10, 0});
  // Created second but with the lower depth, so it has to come first in the list.
  overlay->depth = -1.0f;
  overlay->clearFlags = CameraClear::DepthOnly;
  camera->depth = 2.0f;
  const RenderFrame& frame = Frame();
  ASSERT_EQ(frame.cameras.size(), 2u);
  // The cameras are told apart by what they carry into the pass: the overlay by its clear mode,
  // the fixture's camera by its position at the origin.
  EXPECT_EQ(frame.cameras[0].clear, CameraClear::DepthOnly);
  EXPECT_EQ(frame.cameras[1].position, Vec3::zero);
}

TEST(Quality, LevelsAreNamedAndEachStepChangesRealSettings) {
  testing_support::TestWorld world;
  EXPECT_EQ(QualitySettings::names(),
            (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}));
  EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kDefaultLevel);
  const auto& levels = QualitySettings::levels();
  // Compares neighbours, which means at least one setting must differ at every step; two equal
  // levels in a row would fail and be named in the message.
  for (size_t i = 1; i < levels.size(); ++i) {
    const QualityLevel &lo = levels[i - 1], &hi = levels[i];
    EXPECT_TRUE(hi.drawDistance > lo.drawDistance || hi.antiAliasing > lo.antiAliasing ||
                hi.pixelLightCount > lo.pixelLightCount || hi.contactShadows != lo.contactShadows || hi.fog != lo.fog)
        << hi.name << " is no better than " << lo.name;
  }
  // A level beyond the last is reported and the highest one, 5, is used.
  QualitySettings::SetQualityLevel(9);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
  EXPECT_TRUE(world.HasLog("Quality level 9 does not exist", LogLevel::Error));
}

TEST(Quality, AntiAliasingWaitsForAnExpensiveChange) {
  testing_support::TestWorld world;
  QualitySettings::SetQualityLevel(4);
  EXPECT_EQ(QualitySettings::antiAliasing(), 4);
  // With false the level and its cheap settings change at once, while the 4 samples of level 4
  // stay. Passing true below brings in the samples of the new level, which are 0 for level 1.
  QualitySettings::SetQualityLevel(0, false);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
  EXPECT_FALSE(QualitySettings::current().contactShadows);
  EXPECT_EQ(QualitySettings::antiAliasing(), 4);
  QualitySettings::SetQualityLevel(1, true);
  EXPECT_EQ(QualitySettings::antiAliasing(), 0);
}

// A backend that draws nothing but says what kind of device it is.
class DeviceBackend : public NullRenderBackend {
 public:
  explicit DeviceBackend(bool software) : software_(software) {}
  // High enough not to cut down the samples the levels tested here ask for, so they can be
  // compared directly.
  int maxAntiAliasing() const override { return 8; }
  bool softwareRasterizer() const override { return software_; }

 private:
  bool software_;
};

TEST(Quality, TheRendererChoosesTheDefaultLevelUntilTheGameDoes) {
  testing_support::TestWorld world;
  RenderService& renderer = RenderService::Get();
  EXPECT_EQ(renderer.qualityLevel(), QualitySettings::kDefaultLevel);
  struct Case {
    bool software;
    int level;
  };
  for (const Case c :
       {Case{true, QualitySettings::kSoftwareDefaultLevel}, Case{false, QualitySettings::kDefaultLevel}}) {
    SCOPED_TRACE(c.software);
    // Replacing the backend makes the service choose again. The second row starts from the
    // software default and must return to the normal one, so an automatic choice is not kept as if
    // the game had made it.
    renderer.SetBackend(std::make_unique<DeviceBackend>(c.software));
    EXPECT_EQ(renderer.qualityLevel(), c.level);
    EXPECT_EQ(renderer.antiAliasing(), QualitySettings::levels()[static_cast<size_t>(c.level)].antiAliasing);
    // No multisampling on a software rasteriser; a GPU keeps it.
    EXPECT_EQ(renderer.antiAliasing() > 0, !c.software);
  }
  // Once the game has chosen, a new device keeps its choice.
  QualitySettings::SetQualityLevel(5);
  // The same kind of device led to the software default in the loop; here level 5 stays, along
  // with its own antialiasing.
  renderer.SetBackend(std::make_unique<DeviceBackend>(true));
  EXPECT_EQ(renderer.qualityLevel(), 5);
  EXPECT_EQ(renderer.antiAliasing(), QualitySettings::levels()[5].antiAliasing);
}

TEST(RenderScale, StaysBetweenAQuarterAndTheWholeFrame) {
  testing_support::TestWorld world;
  RenderService& renderer = RenderService::Get();
  struct Case {
    float asked;
    float used;
    // Whether an error is expected, which is the case when the value asked for is not used as
    // given.
    bool logged;
  };
  // Values outside the range go to the nearer end, so 3 becomes 1. NaN has no nearer end and falls
  // back to the whole frame.
  const Case cases[] = {{0.5f, 0.5f, false},
                        {1.0f, 1.0f, false},
                        {0.1f, RenderService::kRenderScaleMin, true},
                        {3.0f, 1.0f, true},
                        {std::nanf(""), 1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    // Keeps a message from an earlier row from counting for this one.
    world.ClearLogs();
    renderer.SetRenderScale(c.asked);
    EXPECT_FLOAT_EQ(renderer.renderScale(), c.used);
    EXPECT_EQ(world.HasLog("Render scale", LogLevel::Error), c.logged);
    world.Step();
    // The scale must also reach the next frame that is built, beyond being stored in the service.
    EXPECT_FLOAT_EQ(renderer.lastFrame().renderScale, c.used);
  }
}

}  // namespace
