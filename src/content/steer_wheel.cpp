#include "content/steer_wheel.h"

#include <cmath>

#include "content/ui_kit.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"

namespace content {

using engine::Mathf;
using engine::Vector2;

namespace {

// Turns smaller than this count as straight, so a wheel at rest leaves the bike unsteered.
constexpr float kStraight = 2.0f;

}  // namespace

void SteerWheel::AddMark(engine::ui::RectTransform* mark, float radius, float angle) {
  marks_.push_back({mark, radius, angle});
  PlaceMarks();
}

bool SteerWheel::PointerAngle(Vector2 screenPosition, float& degrees) const {
  const engine::ui::Rect rect = rectTransform()->screenRect();
  const Vector2 from = screenPosition - rect.center();
  if (glm::length(from) < 0.1f * rect.size.x * 0.5f) return false;
  degrees = std::atan2(from.y, from.x) * Mathf::Rad2Deg;
  return true;
}

void SteerWheel::OnPress(Vector2 screenPosition) { hasPointer_ = PointerAngle(screenPosition, lastPointer_); }

void SteerWheel::OnDrag(Vector2 screenPosition) {
  float now = 0.0f;
  if (!PointerAngle(screenPosition, now)) return;
  if (hasPointer_) {
    // Step by step, so a drag further than half a turn keeps its sense; clockwise on screen turns right.
    angle_ = Mathf::Clamp(angle_ - Mathf::DeltaAngle(lastPointer_, now), -maxAngle, maxAngle);
  }
  lastPointer_ = now;
  hasPointer_ = true;
}

void SteerWheel::Update() {
  if (!isPressed()) {
    hasPointer_ = false;
    angle_ = Mathf::MoveTowards(angle_, 0.0f, returnSpeed * engine::Time::deltaTime());
  }
  if (std::fabs(angle_) >= kStraight) {
    if (input) input->Steer(fullSteer * angle_ / maxAngle);
    steering_ = true;
  } else if (steering_) {
    steering_ = false;
    if (input) input->SteerUp();
  }
  PlaceMarks();
}

// A hidden wheel (crash, keyboard mode) must not leave the bike steering.
void SteerWheel::OnDisable() {
  Selectable::OnDisable();
  Centre();
}

void SteerWheel::Centre() {
  angle_ = 0.0f;
  hasPointer_ = false;
  if (steering_ && input) input->SteerUp();
  steering_ = false;
  PlaceMarks();
}

void SteerWheel::PlaceMarks() {
  for (const Mark& m : marks_) {
    if (!m.rect) continue;
    const float a = (m.angle + angle_) * Mathf::Deg2Rad;
    m.rect->anchoredPosition = Vector2(std::sin(a), std::cos(a)) * m.radius;
  }
}

SteerWheel* MakeSteeringWheel(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 position,
                              float diameter, ride::InputSystem* input, float fullSteer) {
  using namespace kit;
  const float r = diameter * 0.5f;
  const engine::Color spokeColor{1.0f, 1.0f, 1.0f, 0.45f};
  engine::GameObject* rim = Plate(name, parent, anchor, position, {diameter, diameter}, kControl, r);
  auto* wheel = rim->AddComponent<SteerWheel>();
  wheel->input = input;
  wheel->fullSteer = fullSteer;

  auto mark = [&](const std::string& part, float size, const engine::Color& color) {
    engine::GameObject* go =
        Plate(name + "/" + part, rim->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {size, size}, color, size * 0.5f);
    go->GetComponent<engine::ui::Image>()->raycastTarget = false;
    return go->GetComponent<engine::ui::RectTransform>();
  };
  // The grip ring's inside, darker, so the rim reads as a ring.
  mark("Inside", diameter * 0.72f, engine::Color(0.05f, 0.06f, 0.08f, 0.35f));
  // Three spokes of beads from the hub to the rim, the lower two like a car's wheel.
  for (float spoke : {90.0f, 180.0f, 270.0f}) {
    for (int bead = 1; bead <= 4; ++bead) {
      const float at = r * (0.18f + 0.16f * static_cast<float>(bead));
      wheel->AddMark(mark("Spoke", diameter * 0.075f, spokeColor), at, spoke);
    }
  }
  mark("Hub", diameter * 0.26f, spokeColor);
  // The top of the rim, bright: where the eye reads the turn.
  wheel->AddMark(mark("Top", diameter * 0.13f, kAmber), r * 0.86f, 0.0f);
  return wheel;
}

}  // namespace content
