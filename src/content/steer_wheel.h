#pragma once
// The on-screen steering wheel: the player grabs its rim and turns it by dragging round its
// centre, up to maxAngle either way. While turned, the input system's Steer is called every frame
// with the wheel's share of a full turn times fullSteer, so the steering eases towards an amount
// proportional to the turn; let go, the wheel springs back to centre, steering less as it goes,
// and the steering is centred with SteerUp once the wheel is straight. Its spokes and top mark
// are moved round the hub every frame, so the drawn wheel turns with it.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "ride/input_system.h"

namespace content {

class SteerWheel : public engine::ui::Selectable {
 public:
  engine::Ref<ride::InputSystem> input;
  // What a full turn asks of the steering: the bike's steerButtonInput, as a held button does.
  float fullSteer = 0.0f;
  // Degrees either way; positive turns clockwise, to the right.
  float maxAngle = 120.0f;
  // Degrees per second the released wheel springs back.
  float returnSpeed = 480.0f;

  // A mark drawn `radius` canvas units from the hub, `angle` degrees clockwise from the top when
  // the wheel is straight.
  void AddMark(engine::ui::RectTransform* mark, float radius, float angle);

  float angle() const { return angle_; }

  void Update() override;
  void OnDisable() override;

 protected:
  void OnPress(engine::Vector2 screenPosition) override;
  void OnDrag(engine::Vector2 screenPosition) override;

 private:
  struct Mark {
    engine::Ref<engine::ui::RectTransform> rect;
    float radius, angle;
  };
  // Degrees anticlockwise of the pointer round the wheel's centre; false too near the centre to say.
  bool PointerAngle(engine::Vector2 screenPosition, float& degrees) const;
  void Centre();
  void PlaceMarks();

  float angle_ = 0.0f;
  float lastPointer_ = 0.0f;
  bool hasPointer_ = false;
  bool steering_ = false;
  std::vector<Mark> marks_;
};

// The wheel "<name>" on `parent`, `diameter` canvas units across, with its rim, hub, three spokes
// and an amber mark at the top, steering `input` with `fullSteer` at a full turn.
SteerWheel* MakeSteeringWheel(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                              engine::Vector2 position, float diameter, ride::InputSystem* input, float fullSteer);

}  // namespace content
