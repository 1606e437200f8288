/*
 * Builds the visible parts of the ride's feedback and connects them to the components that drive
 * them. Each builder adds one component, creates or borrows what it needs, and stores the
 * references in its fields; the behaviour during the ride belongs to those components. The HUD and
 * finish panel must exist before their builders are called. The crash builder's mesh and material
 * are shared between rides, while the widgets are made anew on each call.
 */
#include "content/ride_feedback.h"

#include <string>

#include "content/ui_controls.h"
#include "content/ui_kit.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ride/crash_moment.h"
#include "ride/near_miss_banner.h"
#include "ride/ride_tally.h"
#include "ride/speed_sense.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using namespace kit;
namespace ui = engine::ui;

const Color kGood{0.35f, 0.95f, 0.4f, 1.0f};

// One row of the finish tally: the translated caption on the left, the value on the right.
ui::Text* TallyRow(engine::Transform* panel, const std::string& name, const std::string& key, const char* caption,
                   float y) {
  // The caption spans -280 to 20 from the panel's centre and the value 20 to 260, so they meet
  // without overlapping. Widening either one means moving the other.
  auto* label = Label(name + "Caption", panel, {0.5f, 1.0f}, {-130.0f, y}, {300.0f, 34.0f}, caption, 24,
                      ui::TextAnchor::MiddleLeft, kLight);
  label->bestFit = true;  // a long translation shrinks rather than running into the value
  label->bestFitMaxSize = 24;
  Translate(label, key);
  return Label(name, panel, {0.5f, 1.0f}, {140.0f, y}, {240.0f, 34.0f}, "", 26, ui::TextAnchor::MiddleRight);
}

}  // namespace

void BuildNearMissBanner(GameObject* owner, engine::Transform* hud) {
  auto* banner = owner->AddComponent<ride::NearMissBanner>();
  // Beside the balance: what this ride has added to it.
  banner->rideCoins = Label("RideCoins", hud, {0.0f, 1.0f}, {385.0f, -50.0f}, {190.0f, 40.0f}, "+0", 28,
                            ui::TextAnchor::MiddleLeft, kGood);
  banner->rideCoins->outlineWidth = 1.5f;
  // Over the road ahead of the bike, clear of the clock and of the first-ride help.
  GameObject* group = Group("NearMiss", hud);
  // The 700-wide group is split in two: the caption covers -350 to -10 and the amount 10 to 350.
  // Their texts align towards the 20-wide gap, so they read as one line whatever their lengths.
  Rect(group, {0.5f, 0.5f}, {0.0f, 120.0f}, {700.0f, 70.0f});
  banner->banner = group;
  banner->caption = Label("NearMissCaption", group->transform(), {0.5f, 0.5f}, {-180.0f, 0.0f}, {340.0f, 70.0f},
                          "NEAR MISS", 44, ui::TextAnchor::MiddleRight, kAmber);
  banner->caption->outlineWidth = 2.0f;
  Translate(banner->caption.get(), "NEAR_MISS");
  banner->amount = Label("NearMissAmount", group->transform(), {0.5f, 0.5f}, {180.0f, 0.0f}, {340.0f, 70.0f}, "", 44,
                         ui::TextAnchor::MiddleLeft, kGood);
  banner->amount->outlineWidth = 2.0f;
}

void BuildFinishTally(GameObject* owner, GameObject* finishPanel) {
  engine::Transform* panel = finishPanel->transform();
  auto* tally = owner->AddComponent<ride::RideTally>();
  // The component lives on the owner, not on this panel, so hiding the panel during the ride does
  // not deactivate it.
  tally->finishMenu = finishPanel;
  GameObject* badge = Plate("NewBest", panel, {0.5f, 1.0f}, {0.0f, -190.0f}, {220.0f, 36.0f}, kAmber, 10.0f);
  Translate(Label("NewBestLabel", badge->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {210.0f, 34.0f}, "NEW BEST", 24,
                  ui::TextAnchor::MiddleCenter, kInk),
            "NEW_BEST");
  badge->SetActive(false);
  tally->newBestBadge = badge;
  // Rows step down by 36 and are 34 high, leaving 2 between them. The badge sits one step above
  // the first row, so a row added at the end belongs at -406.
  tally->coinsText = TallyRow(panel, "TallyCoins", "RIDE_COINS", "THIS RIDE", -226.0f);
  tally->distanceText = TallyRow(panel, "TallyDistance", "DISTANCE", "DISTANCE", -262.0f);
  tally->topSpeedText = TallyRow(panel, "TallyTopSpeed", "TOP_SPEED", "TOP SPEED", -298.0f);
  tally->nearPassesText = TallyRow(panel, "TallyNearPasses", "NEAR_MISSES", "NEAR MISSES", -334.0f);
  tally->bestText = TallyRow(panel, "TallyBest", "BEST_DISTANCE", "BEST", -370.0f);
  tally->coinsText->color = kGood;
}

void BuildSpeedSense(engine::Camera* camera, engine::Transform* hud) {
  auto* sense = camera->gameObject()->AddComponent<ride::SpeedSense>();
  sense->view = camera;
  // Captured once as the resting angle, so the camera's field of view must be set before this
  // call; the ride camera arrives here with 58.
  sense->baseFieldOfView = camera->fieldOfView;
  GameObject* group = Group("SpeedStreaks", hud);
  // Five a side, at different heights and lengths, resting towards the edges.
  const float heights[] = {-230.0f, -120.0f, -20.0f, 90.0f, 210.0f};
  const float lengths[] = {160.0f, 120.0f, 190.0f, 140.0f, 110.0f};
  // Takes just the values -1 and 1, for the left and right sides.
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 5; ++i) {
      GameObject* streak = GameObject::Create("Streak", group->transform());
      // The remainder staggers the columns: the five streaks of a side lie 430, 455, 480, 430 and
      // 455 from the centre.
      const float x = static_cast<float>(side) * (430.0f + 25.0f * static_cast<float>(i % 3));
      // The right side's heights shrink by a tenth, 210 becoming 189, so the two sides are not
      // mirror images.
      Rect(streak, {0.5f, 0.5f}, {x, heights[i] * (side < 0 ? 1.0f : 0.9f)}, {lengths[i], 3.0f});
      auto* image = streak->AddComponent<ui::Image>();
      // Alpha 0 keeps the streaks invisible until something raises it.
      image->color = Color(1.0f, 1.0f, 1.0f, 0.0f);
      // Without this, the streaks could catch touches meant for the controls, even while
      // transparent.
      image->raycastTarget = false;
      image->cornerRadius = 1.5f;
      // The list holds the five left streaks first, then the five right ones.
      sense->streaks.emplace_back(image);
    }
  }
}

}  // namespace content

namespace content {

void BuildCrashMoment(GameObject* camera) {
  auto* moment = camera->AddComponent<ride::CrashMoment>();
  // The lambda runs on the first call only. Later rides reuse the same mesh, and the static
  // pointer keeps it alive between scenes.
  static const std::shared_ptr<engine::Mesh> spark = [] {
    engine::MeshBuilder shape;
    shape.AddBox({0.07f, 0.07f, 0.22f});
    return shape.Build();
  }();
  moment->sparkMesh = spark;
  // One material for every ride's sparks, so they draw together as the mesh does.
  static const std::shared_ptr<engine::Material> glow = [] {
    auto material = std::make_shared<engine::Material>();
    material->color = Color(1.0f, 0.75f, 0.3f, 1.0f);
    material->emissionColor = Color(1.0f, 0.6f, 0.15f, 1.0f);
    material->unlit = true;
    return material;
  }();
  // Every ride holds this same material, so a colour changed through one component would stay
  // changed for later rides.
  moment->sparkMaterial = glow;
}

}  // namespace content
