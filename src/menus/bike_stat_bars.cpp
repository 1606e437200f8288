/*
 * Redraws the stat bars only when the browser's current bike changes to one that has fractions.
 */
#include "menus/bike_stat_bars.h"

#include "menus/bike_select.h"

namespace menus {

void BikeStatBars::Update() {
  if (!bikes) return;
  const int id = bikes->currentID;
  if (id == shown_ || id < 0 || id >= static_cast<int>(fractions.size())) return;
  shown_ = id;
  for (size_t stat = 0; stat < fills.size(); ++stat) {
    engine::ui::RectTransform* fill = fills[stat].get();
    if (!fill) continue;
    // With a full width of 200, a fraction of 0.6 gives width 120 and x (120 - 200) * 0.5 = -40.
    const float width = fullWidth * fractions[static_cast<size_t>(id)][stat];
    fill->sizeDelta.x = width;
    // Filled from the bar's left end.
    fill->anchoredPosition.x = (width - fullWidth) * 0.5f;
  }
}

}  // namespace menus
