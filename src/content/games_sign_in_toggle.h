#pragma once
// The games service's sign-in button: pressing it signs in, or out when signed in (the hub's
// GoogleSignIn), and its caption says which it will do, in the player's language. The garage's top bar and the settings
// panel each carry one.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace menus {
class UITextObserver;
}

namespace content {

class GamesSignInToggle : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> caption;
  // The caption's translation, keyed "SIGN_IN" or "SIGN_OUT" by the state.
  engine::Ref<menus::UITextObserver> translation;

  // Makes `button` the toggle, with its own caption kept up to date.
  static GamesSignInToggle* Attach(engine::ui::Button* button);

  void Update() override;

 private:
  int shown_ = -1;  // the state the caption shows: 1 signed in, 0 not, -1 not yet drawn
};

}  // namespace content
