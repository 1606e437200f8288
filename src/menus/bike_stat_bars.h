#pragma once
// The garage's stat bars for the bike on show: top speed, acceleration and handling, each a bar
// filled to the bike's fraction (worked out by the scene from the tuning table). They follow the
// bike browser's current bike.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace menus {

class BikeSelect;

class BikeStatBars : public engine::Component {
 public:
  engine::Ref<BikeSelect> bikes;
  // Per bike, the three fractions; the fills, in the same order, and their full width.
  std::vector<std::array<float, 3>> fractions;
  std::array<engine::Ref<engine::ui::RectTransform>, 3> fills;
  float fullWidth = 200.0f;

  int shown() const { return shown_; }

  void Update() override;

 private:
  int shown_ = -1;
};

}  // namespace menus
