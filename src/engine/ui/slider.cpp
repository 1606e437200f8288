/*
 * Turns pointer positions and arrow keys into a slider value; both paths end in SetValue, which
 * fits the number to the range before comparing and notifying.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine::ui {

float Slider::Fit(float v) const {
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  // NaN and either infinity become the low end before the clamp, so plus infinity gives the
  // minimum too.
  v = Mathf::Clamp(std::isfinite(v) ? v : lo, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  const float fitted = Fit(v);
  if (fitted == value()) return;
  value_ = fitted;
  onValueChanged.Invoke(fitted);
}

float Slider::normalizedValue() const { return Mathf::InverseLerp(minValue, maxValue, value()); }

void Slider::FollowPointer(Vector2 position) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->screenRect();
  if (r.size.x <= 0.0f) return;
  SetNormalizedValue((position.x - r.min.x) / r.size.x);
}

bool Slider::OnMove(MoveDirection direction) {
  if (direction != MoveDirection::Left && direction != MoveDirection::Right) return false;
  // From 0 to 5 the fractional step is 0.5; with reversed ends it is negative, so Right still
  // heads for maxValue.
  const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
  SetValue(value() + (direction == MoveDirection::Right ? step : -step));
  return true;
}

}  // namespace engine::ui
