// Real frames from the GL renderer under a (virtual) display, checked pixel by pixel.

#include <gtest/gtest.h>

#include "engine/render/quality_settings.h"
#include "render_scene.h"

using namespace engine;
using namespace render_test;

namespace {

// Builds small scenes from a camera, lights and meshes, renders them with Frame() and judges the
// picture by sampled pixels. PixelAt reads a screen position, while PixelOf finds the pixel that
// shows a world point, so expectations can be written in scene units. Unlit materials on a plain
// background give exact colours, and lit scenes are compared by brightness. Render settings and
// the quality level are shared state outside the scene objects, so tests set what they depend on
// before rendering.
class GlScene : public GlSceneTest {};

TEST_F(GlScene, FaceTurnedToTheSunIsBrighterThanFaceTurnedAway) {
  RenderService::Get().settings.ambientLight = Color(0.2f, 0.2f, 0.2f, 1.0f);
  // Camera up, left and in front of the box, so the left (-x), top and front (-z) faces show.
  Camera* camera = MakeCamera({-3.0f, 3.0f, -5.0f});
  camera->transform()->LookAt(Vec3::zero);
  // Sunlight travels to +x: full on the left face, grazing the top, hardly touching the front.
  MakeSun(glm::normalize(Vector3(1.0f, -0.5f, 0.2f)));
  // The box is 2 units wide around the origin, so its faces lie at -1 and +1 and the points
  // sampled below are face centres.
  MakeRenderer(MeshBuilder().AddBox(Vector3(2.0f)).Build(), Plain(Color(0.8f, 0.8f, 0.8f, 1.0f)), Vec3::zero);

  const FrameImage& image = Frame();
  const Rgb left = PixelOf(image, {-1.0f, 0.0f, 0.0f});
  const Rgb top = PixelOf(image, {0.0f, 1.0f, 0.0f});
  const Rgb front = PixelOf(image, {0.0f, 0.0f, -1.0f});
  // After normalizing, the light meets the left, top and front faces with cosines of about 0.88,
  // 0.44 and 0.18, which keeps the three well apart.
  EXPECT_GT(left.brightness(), top.brightness() + 60);
  EXPECT_GT(top.brightness(), front.brightness() + 60);
  // The face in shadow still gets the ambient light: 0.8 * (0.2 + a little sun) of grey.
  EXPECT_GT(front.brightness(), 3 * 40);
  EXPECT_LT(front.brightness(), 3 * 90);
}

TEST_F(GlScene, ObjectsShowWhereTheEngineAxesPutThem) {
  struct Case {
    const char* what;
    Vector3 position;
    bool visible;
    int side;  // -1 left half, +1 right half, 0 centre
  };
  const Case cases[] = {
      {"ahead", {0, 0, 10}, true, 0},
      {"ahead and right", {3, 0, 10}, true, 1},
      {"ahead and left", {-3, 0, 10}, true, -1},
      {"behind", {0, 0, -10}, false, 0},
  };
  Camera* camera = MakeCamera(Vec3::zero);
  camera->clearFlags = CameraClear::SolidColor;
  camera->backgroundColor = Color(0, 0, 0, 1);
  auto material = Plain(Color(1, 0, 0, 1));
  // Unlit keeps the box at full red without any lamp, so the threshold of 200 below finds its
  // pixels.
  material->unlit = true;
  MeshRenderer* box = MakeRenderer(UnitBox(), material, Vec3::zero);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    box->transform()->SetPosition(c.position);
    const FrameImage& image = Frame();
    int count = 0, sumX = 0;
    // Averages the x of all red pixels, which gives the middle of the box on screen without
    // knowing its outline.
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        if (PixelAt(image, x, y).r > 200) {
          ++count;
          sumX += x;
        }
      }
    }
    // Leaving here also avoids dividing by a zero count below; for visible cases the assertion
    // does that job.
    if (!c.visible) {
      EXPECT_EQ(count, 0);
      continue;
    }
    ASSERT_GT(count, 0);
    const int meanX = sumX / count;
    if (c.side == 0) {
      EXPECT_NEAR(meanX, kWidth / 2, 2);
    } else if (c.side > 0) {
      EXPECT_GT(meanX, kWidth / 2 + 20);
    } else {
      EXPECT_LT(meanX, kWidth / 2 - 20);
    }
  }
}

TEST_F(GlScene, ClearColourOrSkyWhereNothingIsDrawn) {
  Camera* camera = MakeCamera(Vec3::zero);
  camera->backgroundColor = Color(0.1f, 0.6f, 0.3f, 1.0f);
  camera->skyTopColor = Color(0.0f, 0.2f, 0.9f, 1.0f);
  camera->skyBottomColor = Color(0.9f, 0.9f, 0.9f, 1.0f);

  camera->clearFlags = CameraClear::SolidColor;
  const FrameImage& solid = Frame();
  EXPECT_TRUE(Near(PixelAt(solid, 0, 0), camera->backgroundColor));
  // Opposite corners together show that the clear covers the full frame.
  EXPECT_TRUE(Near(PixelAt(solid, kWidth - 1, kHeight - 1), camera->backgroundColor));

  // Looking level: the lower half is at or below the horizon, the top row 30 degrees above it.
  camera->clearFlags = CameraClear::SkyGradient;
  const FrameImage& sky = Frame();
  EXPECT_TRUE(Near(PixelAt(sky, kWidth / 2, 0), camera->skyBottomColor));
  EXPECT_TRUE(Near(PixelAt(sky, kWidth / 2, kHeight / 2 - 2), camera->skyBottomColor));
  // Red runs from 0.9 (about 230) at the bottom to 0 at the top, so a value between 10 and 150
  // means a blend that has not finished.
  const Rgb high = PixelAt(sky, kWidth / 2, kHeight - 1);
  EXPECT_LT(high.r, 150);  // well on the way to the top colour
  EXPECT_GT(high.r, 10);   // but not there yet
  // Both sky colours have 0.9 blue, so blue stays near 230 at any height.
  EXPECT_GT(high.b, 200);

  // Looking straight up the whole view is sky far above the horizon.
  camera->transform()->SetEulerAngles({-90.0f, 0.0f, 0.0f});
  // A pitch of -90 degrees looks up; the tests that look down at the ground use +90.
  EXPECT_TRUE(Near(PixelAt(Frame(), kWidth / 2, kHeight / 2), camera->skyTopColor, 4));
}

TEST_F(GlScene, HundredBoxesShareOneInstancedDrawWithTheirOwnTints) {
  Camera* camera = MakeCamera({0.0f, 0.0f, -20.0f});
  camera->clearFlags = CameraClear::SolidColor;
  camera->backgroundColor = Color(0, 0, 0, 1);
  auto mesh = UnitBox();
  auto material = Plain(Color(1.0f));
  material->unlit = true;
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 100; ++i) {
    // Ten columns by ten rows, centred on the origin by the 4.5. Box 37 is column 7, row 3, at x =
    // 2.5 * 1.5 = 3.75 and y = -1.5 * 1.1 = -1.65. Both spacings exceed the box size of 1, so no
    // box hides another.
    MeshRenderer* r = MakeRenderer(mesh, material, {(i % 10 - 4.5f) * 1.5f, (i / 10 - 4.5f) * 1.1f, 0.0f});
    // The tint sits on the renderer and not on the shared material, so differing colours must not
    // split the batch. Over a white material the pixel shows the tint itself.
    r->color = i % 2 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1);
    boxes.push_back(r);
  }
  const FrameImage& image = Frame();
  EXPECT_EQ(renderer->stats().batches, 1);
  EXPECT_EQ(renderer->stats().instances, 100);
  EXPECT_LE(renderer->stats().drawCalls, 2);
  for (int i = 0; i < 100; ++i) {
    SCOPED_TRACE(i);
    // Half a unit towards the camera moves from the box's centre to the middle of its front face.
    const Vector3 front = boxes[static_cast<size_t>(i)]->transform()->position() - Vector3(0, 0, 0.5f);
    const Rgb p = PixelOf(image, front);
    EXPECT_TRUE(Near(p, boxes[static_cast<size_t>(i)]->color, 2));
  }
}

TEST_F(GlScene, PartsWithUntintedMaterialsKeepTheirColourUnderATint) {
  Camera* camera = MakeCamera({0.0f, 0.0f, -5.0f});
  camera->clearFlags = CameraClear::SolidColor;
  MeshBuilder car;
  // The first box becomes submesh 0 and the second submesh 1, which also carries cyan vertex
  // colours.
  car.AddBox(Vec3::one, Place({-1, 0, 0})).NextSubMesh().AddBox(Vec3::one, Place({1, 0, 0}), Color(0, 1, 1, 1));
  auto paint = Plain(Color(1.0f)), glass = Plain(Color(1.0f));
  paint->unlit = glass->unlit = true;
  glass->tinted = false;
  MeshRenderer* r = MakeRenderer(car.Build(), paint, Vec3::zero);
  // MakeRenderer has already filled the first slot with paint, so glass lands in the slot for the
  // second submesh.
  r->materials.push_back(glass);
  r->color = Color(1, 0, 0, 1);
  const FrameImage& image = Frame();
  EXPECT_TRUE(Near(PixelOf(image, {-1, 0, -0.5f}), Color(1, 0, 0, 1)));
  // White glass leaves the cyan vertex colour as it is. Had the red tint been applied too, cyan
  // times red would give black.
  EXPECT_TRUE(Near(PixelOf(image, {1, 0, -0.5f}), Color(0, 1, 1, 1)));
}

TEST_F(GlScene, AMeshEditedWithoutMarkChangedNeverReachesTheGpuBroken) {
  Camera* camera = MakeCamera(Vec3::zero);
  camera->clearFlags = CameraClear::SolidColor;
  camera->backgroundColor = Color(0, 0, 0, 1);
  auto mesh = std::make_shared<Mesh>();
  mesh->positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  // The mesh has three vertices, so index 900 points far outside the vertex data. The first
  // triangle on its own is valid.
  mesh->indices = {0, 1, 2, 0, 1, 900};  // never checked by MarkChanged
  MakeRenderer(mesh, Plain(Color(1.0f)), {0, 0, 5});
  const FrameImage& image = Frame();
  // This pixel lies where the valid first triangle would be, so black means the whole mesh was
  // left out, not just the bad triangle.
  EXPECT_TRUE(Near(PixelAt(image, kWidth / 2 + 5, kHeight / 2 + 5), Color(0, 0, 0, 1)));
  EXPECT_TRUE(world->HasLog("call MarkChanged after editing it", LogLevel::Error));
}

TEST_F(GlScene, PointAndSpotLightsFollowTheirIntensityAndAim) {
  // With no ambient light the lamp is the only source, so ground it does not reach should be
  // almost black.
  RenderService::Get().settings.ambientLight = Color(0, 0, 0, 1);
  Camera* camera = MakeCamera({0.0f, 6.0f, 0.0f}, {90.0f, 0.0f, 0.0f});  // looking straight down
  camera->clearFlags = CameraClear::SolidColor;
  camera->backgroundColor = Color(0, 0, 0, 1);
  MakeRenderer(MeshBuilder().AddPlane({20.0f, 20.0f}).Build(), Plain(Color(1.0f)), Vec3::zero, "Ground");
  GameObject* lamp = GameObject::Create("Lamp");
  lamp->transform()->SetPosition({0.0f, 2.0f, 0.0f});
  Light* light = lamp->AddComponent<Light>();
  light->type = LightType::Point;
  // The lamp hangs 2 units above the ground, well within this range.
  light->range = 6.0f;

  struct Case {
    const char* what;
    LightType type;
    float intensity;
    Vector3 aim;
    bool lit;
  };
  const Case cases[] = {
      {"point light on", LightType::Point, 1.5f, Vec3::down, true},
      {"point light at zero intensity", LightType::Point, 0.0f, Vec3::down, false},
      {"spot light aimed at the ground", LightType::Spot, 1.5f, Vec3::down, true},
      {"spot light aimed at the sky", LightType::Spot, 1.5f, Vec3::up, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One lamp is reused for all cases, so type, intensity and aim are all set again each time.
    light->type = c.type;
    light->intensity = c.intensity;
    lamp->transform()->SetForward(c.aim);
    const Rgb below = PixelOf(Frame(), Vec3::zero);
    if (c.lit) {
      // The thresholds are a level per channel times three channels.
      EXPECT_GT(below.brightness(), 3 * 150);
    } else {
      EXPECT_LT(below.brightness(), 3 * 5);
    }
  }
}

TEST_F(GlScene, DistanceFogHidesFarObjectsUnlessTheQualityLevelDropsFog) {
  RenderSettings& settings = RenderService::Get().settings;
  settings.fog = true;
  settings.fogColor = Color(0.6f, 0.2f, 0.7f, 1.0f);
  settings.fogStartDistance = 10.0f;
  settings.fogEndDistance = 100.0f;
  Camera* camera = MakeCamera(Vec3::zero);
  camera->clearFlags = CameraClear::SolidColor;
  auto material = Plain(Color(0, 1, 0, 1));
  material->unlit = true;
  // With a size of 30 the front face is 15 units nearer than the centre, at z = 145. That is past
  // the fog's end at 100, so only fog colour should remain.
  MeshRenderer* box = MakeRenderer(MeshBuilder().AddBox(Vector3(30.0f)).Build(), material, {0, 0, 160});

  QualitySettings::SetQualityLevel(5);
  EXPECT_TRUE(Near(PixelOf(Frame(), {0, 0, 145}), settings.fogColor));
  // The front face 25 units away is (25 - 10) / (100 - 10) of the way into the fog.
  box->transform()->SetPosition({0, 0, 40});
  // 15 / 90 is one sixth, which turns pure green into about (0.1, 0.87, 0.12).
  EXPECT_TRUE(Near(PixelOf(Frame(), {0, 0, 25}), glm::mix(material->color, settings.fogColor, 15.0f / 90.0f)));
  QualitySettings::SetQualityLevel(0);
  // The box has not moved; only the quality level differs from the check above.
  EXPECT_TRUE(Near(PixelOf(Frame(), {0, 0, 25}), material->color));
}

TEST_F(GlScene, ContactShadowDarkensTheGroundAroundAVehicle) {
  RenderService::Get().settings.ambientLight = Color(0.3f, 0.3f, 0.3f, 1.0f);
  Camera* camera = MakeCamera({0.0f, 8.0f, 0.0f}, {90.0f, 0.0f, 0.0f});
  camera->clearFlags = CameraClear::SolidColor;
  // Light from straight above would put a cast shadow directly under the box, so darkening beside
  // it has to come from the contact shadow.
  MakeSun(Vec3::down);
  MakeRenderer(MeshBuilder().AddPlane({20.0f, 20.0f}).Build(), Plain(Color(0.6f, 0.6f, 0.6f, 1.0f)), Vec3::zero,
               "Road");
  MeshRenderer* car = MakeRenderer(MeshBuilder().AddBox({1.0f, 1.0f, 2.0f}).Build(),
                                   Plain(Color(0.2f, 0.2f, 0.8f, 1.0f)), {0.0f, 0.5f, 0.0f}, "Car");
  car->castsContactShadow = true;

  // The car's side is at x = 0.5, so the first point is 0.1 away from it and the second is 2.5
  // away.
  const Vector3 besideCar(0.6f, 0.0f, 0.0f), farAway(3.0f, 0.0f, 2.0f);
  QualitySettings::SetQualityLevel(4);
  const FrameImage& withShadow = Frame();
  EXPECT_EQ(renderer->stats().shadows, 1);
  const Rgb shaded = PixelOf(withShadow, besideCar);
  const Rgb open = PixelOf(withShadow, farAway);
  EXPECT_LT(shaded.brightness(), open.brightness() * 9 / 10);

  QualitySettings::SetQualityLevel(1);
  // A flat plane under even light has one colour throughout, so without the shadow this spot must
  // match the open ground exactly.
  EXPECT_EQ(PixelOf(Frame(), besideCar).brightness(), open.brightness());
  EXPECT_EQ(renderer->stats().shadows, 0);
}

TEST_F(GlScene, AntiAliasingKeepsThePictureAndSoftensEdges) {
  Camera* camera = MakeCamera(Vec3::zero);
  camera->clearFlags = CameraClear::SolidColor;
  camera->backgroundColor = Color(0, 0, 0, 1);
  auto material = Plain(Color(1.0f));
  material->unlit = true;
  MeshRenderer* box = MakeRenderer(UnitBox(), material, {0.0f, 0.0f, 6.0f});
  // Upright edges could line up with the pixel grid and leave few part-covered pixels to count.
  box->transform()->SetEulerAngles({0.0f, 0.0f, 30.0f});  // slanted edges

  auto partCovered = [](const FrameImage& image) {
    int count = 0;
    // Steps through the red byte of each pixel. In a white on black picture, a middling value can
    // only come from a pixel that the box partly covers.
    for (size_t i = 0; i < image.rgba.size(); i += 4) count += image.rgba[i] > 20 && image.rgba[i] < 235;
    return count;
  };
  QualitySettings::SetQualityLevel(2);  // no anti-aliasing
  const int hard = partCovered(Frame());
  QualitySettings::SetQualityLevel(4);
  // The comparison below means nothing unless this level really turns anti-aliasing on.
  ASSERT_GT(QualitySettings::antiAliasing(), 0);
  const FrameImage& soft = Frame();
  // Smoothing may change only the edges, so the middle of the front face keeps its exact colour.
  EXPECT_TRUE(Near(PixelOf(soft, {0.0f, 0.0f, 5.5f}), material->color));
  EXPECT_GT(partCovered(soft), hard + 50);
}

TEST_F(GlScene, RenderScaleStretchesASmallerSceneUnderAFullSizeInterface) {
  Camera* camera = MakeCamera(Vec3::zero);
  camera->clearFlags = CameraClear::SolidColor;
  camera->backgroundColor = Color(0, 0, 0, 1);
  auto material = Plain(Color(1.0f));
  material->unlit = true;
  MakeRenderer(UnitBox(), material, {0.0f, 0.0f, 6.0f});
  // The panel spans x 10 to 51. At quarter scale neither edge would fall on a whole pixel (2.5 and
  // 12.75), so a panel drawn at the scene's size would show blurred edges.
  const int panel = renderer->AddDrawPass(0, [](Draw2D& d) { d.FillRect({{10, 10}, {41, 30}}, Color(1.0f)); });

  // Pixels between black and white along a row: edges drawn at full size have none or one.
  const auto blurred = [](const FrameImage& image, int y) {
    int count = 0;
    for (int x = 0; x < image.width; ++x) {
      const uint8_t r = image.Pixel(x, y)[0];
      count += r > 20 && r < 235;
    }
    return count;
  };
  struct Case {
    float scale;
    bool sceneBlurred;
  };
  for (const Case c : {Case{1.0f, false}, Case{0.25f, true}}) {
    SCOPED_TRACE(c.scale);
    renderer->SetRenderScale(c.scale);
    const FrameImage& image = Frame();
    // The frame keeps its full size at either scale; only the scene inside it is rendered smaller.
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    // The box is still where it belongs, the interface too.
    EXPECT_TRUE(Near(PixelOf(image, {0.0f, 0.0f, 5.5f}), material->color));
    EXPECT_TRUE(Near(PixelAt(image, 25, 25), Color(1.0f)));
    if (c.sceneBlurred) {
      // At 0.25 one scene pixel covers four frame pixels, so stretching spreads the box's left and
      // right edges over several greys. At full size each edge gives at most one.
      EXPECT_GE(blurred(image, kHeight / 2), 4);
    } else {
      EXPECT_LE(blurred(image, kHeight / 2), 2);
    }
    // Row 25 crosses the panel but runs well below the box, so it measures the interface alone,
    // which must stay sharp at both scales.
    EXPECT_LE(blurred(image, 25), 2);
  }
  renderer->RemoveDrawPass(panel);
}

}  // namespace
