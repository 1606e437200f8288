/*
 * Connects a star button's click to the rating panel, reading the star's index from the object's
 * name at each press.
 */
#include "framework/on_click_rate.h"

#include <charconv>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "framework/rate_pop_up_quorvex.h"

namespace framework {

void OnClickRate::Awake() { button = GetComponent<engine::ui::Button>(); }

void OnClickRate::Start() {
  if (!button) return;
  // The listener holds a Ref and tests it at each click instead of capturing a bare this pointer.
  engine::Ref<OnClickRate> self = this;
  button->onClick.AddListener([self] {
    if (self) self->OnClick();
  });
}

void OnClickRate::OnClick() {
  const std::string& name = gameObject()->name;
  int index = -1;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
  // "3" passes; "3x" stops before the end, "-1" parses but is negative, and "5" is above 4.
  if (error != std::errc() || end != name.data() + name.size() || index < 0 || index > 4) {
    engine::Log::Error("OnClickRate: the star button '" + name + "' is not named 0 to 4; the press is ignored");
    return;
  }
  if (RatePopUp_Quorvex::Instance) RatePopUp_Quorvex::Instance->SelectStar(index);
}

}  // namespace framework
