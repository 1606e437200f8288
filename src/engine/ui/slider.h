#pragma once
// A value between minValue and maxValue, set by pressing or dragging along the widget's rectangle
// from left (minValue) to right (maxValue), or with Left / Right while it has the keyboard focus
// (one step, or a tenth of the range when not whole numbers). value() is always clamped to the
// range, and rounded when wholeNumbers; changing the range does not call the listeners.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Slider : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  UiEvent<float> onValueChanged;

  float value() const { return Fit(value_); }
  // Calls the listeners only when the fitted value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value) { value_ = Fit(value); }
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t))); }

 protected:
  void OnPress(Vector2 position) override { FollowPointer(position); }
  void OnDrag(Vector2 position) override { FollowPointer(position); }
  bool OnMove(MoveDirection direction) override;

 private:
  float Fit(float v) const;
  void FollowPointer(Vector2 position);

  float value_ = 0.0f;
};

}  // namespace engine::ui
