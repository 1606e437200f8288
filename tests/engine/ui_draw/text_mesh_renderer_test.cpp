// 3D text in the frame: the renderer TextMesh gives itself, its material, and when it follows the
// text.

#include "engine/ui_draw/text_mesh_renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/text/font_atlas.h"
#include "engine/text/text_mesh.h"
#include "support/test_world.h"

namespace {

using namespace engine;

// Writes a longer number into its text every frame, during Update.
class Odometer : public Component {
 public:
  void Update() override {
    // Adds one digit per frame, the old length modulo 10, so the text runs "0", "01", "012" and
    // its length equals the number of updates.
    shown += std::to_string(shown.size() % 10);
    GetComponent<TextMesh>()->text = shown;
  }
  std::string shown;
};

// A camera and a text 5 units along z from the origin. Tests change the text, then step a frame
// and look at its transparent batches.
class WorldText : public ::testing::Test {
 protected:
  WorldText() {
    GameObject* camera = GameObject::Create("Camera");
    camera->AddComponent<Camera>();
    GameObject* go = GameObject::Create("SpeedText");
    go->transform()->SetPosition({0.0f, 0.0f, 5.0f});
    text = go->AddComponent<TextMesh>();
    text->text = "88 KM ";
    text->anchor = ui::TextAnchor::MiddleCenter;
  }

  // Every call runs a whole frame, so calling it twice advances the world twice. The result refers
  // to the render service's last frame and should be read before the next step.
  const std::vector<DrawBatch>& TransparentBatches() {
    world.Step();
    return RenderService::Get().lastFrame().cameras.at(0).transparent;
  }

  testing_support::TestWorld world;
  TextMesh* text = nullptr;
};

TEST_F(WorldText, IsOneUnlitBlendedBatchTexturedWithItsAtlas) {
  const std::vector<DrawBatch>& batches = TransparentBatches();
  auto* renderer = text->GetComponent<TextMeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // The text was given its renderer without the test adding one, and it must get no more than one.
  EXPECT_EQ(text->gameObject()->GetComponents<TextMeshRenderer>().size(), 1u);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_TRUE(RenderService::Get().lastFrame().cameras[0].opaque.empty());
  EXPECT_EQ(batches[0].mesh, text->mesh());
  const Material& material = *batches[0].material;
  EXPECT_TRUE(material.unlit);
  EXPECT_TRUE(material.transparent);
  EXPECT_TRUE(material.vertexColors);
  ASSERT_NE(text->atlas(), nullptr);
  EXPECT_EQ(material.mainTexture, text->atlas()->texture());
  // Its world bounds are the glyphs' box moved to the object.
  const Bounds world = renderer->bounds();
  EXPECT_NEAR(world.center.z, 5.0f, 1e-4);
  // The object is moved but neither turned nor scaled, so the width in the world equals the width
  // of the text's own bounds.
  EXPECT_NEAR(world.size.x, text->bounds().size.x, 1e-4);
  EXPECT_GT(world.size.x, 0.0f);
}

TEST_F(WorldText, TextWrittenDuringTheFrameIsDrawnInThatFrame) {
  auto* odometer = text->gameObject()->AddComponent<Odometer>();
  for (int frame = 0; frame < 4; ++frame) {
    const std::vector<DrawBatch>& batches = TransparentBatches();
    ASSERT_EQ(batches.size(), 1u);
    // Two triangles per digit: after the third frame "012" needs 6. A mesh built before Update ran
    // would lag one digit behind and have 4.
    EXPECT_EQ(batches[0].mesh->triangleCount(), 2 * static_cast<int>(odometer->shown.size()));
  }
}

struct HideCase {
  const char* what;
  std::function<void(TextMesh&)> hide;
  std::function<void(TextMesh&)> show;  // null: gone for good
  int lastFrames = 0;                   // still drawn this many frames (a destroyed component goes at its frame's end)
};

TEST_F(WorldText, DisabledHiddenOrRemovedTextDrawsNothing) {
  // The removal case must stay last, because it destroys the component that the other cases work
  // on.
  const HideCase cases[] = {
      {"text disabled", [](TextMesh& t) { t.SetEnabled(false); }, [](TextMesh& t) { t.SetEnabled(true); }},
      {"object inactive", [](TextMesh& t) { t.gameObject()->SetActive(false); },
       [](TextMesh& t) { t.gameObject()->SetActive(true); }},
      {"empty text", [](TextMesh& t) { t.text.clear(); }, [](TextMesh& t) { t.text = "88 KM "; }},
      {"text removed", [](TextMesh& t) { Destroy(&t); }, nullptr, 1},
  };
  for (const HideCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Also proves that the case before it left the text visible again.
    ASSERT_EQ(TransparentBatches().size(), 1u);
    c.hide(*text);
    // Only the removed component has such a frame: Destroy leaves it drawn for one more step, and
    // the check after this loop finds it gone.
    for (int i = 0; i < c.lastFrames; ++i) EXPECT_EQ(TransparentBatches().size(), 1u);
    EXPECT_TRUE(TransparentBatches().empty());
    // After a removal the text pointer no longer refers to a live component and must not be used.
    if (!c.show) continue;
    c.show(*text);
    EXPECT_EQ(TransparentBatches().size(), 1u);
  }
}

}  // namespace
