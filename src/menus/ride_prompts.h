#pragma once
// Asks for a rating and a share when a ride reaches its finish menu. The level number the
// configuration's lists are matched against is the count of finished rides ("RidesFinished"),
// counted here: the game's levels are roads, not a progression, so the n-th finished ride stands
// for the n-th level played. The rating is asked with the star panel when the scene has one, else
// with the native dialog; the share always with the native dialog.

#include "engine/core/component.h"

namespace menus {

class RidePrompts : public engine::Component {
 public:
  // On the finish menu: each showing is one finished ride.
  void OnEnable() override;
};

}  // namespace menus
