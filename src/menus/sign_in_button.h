#pragma once
// The settings' way to the login page: "SIGN IN" opens it; once signed in with a social network
// the same button reads "SIGN OUT" and forgets the login. Nothing else leads to the page, so a
// player who just wants to ride never meets it.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "menus/localization/ui_text_observer.h"

namespace menus {

class SignInButton : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> caption;
  // When set, the caption follows the player's language ("SIGN_IN" / "SIGN_OUT").
  engine::Ref<UITextObserver> translation;
  std::string loginScene = "Login";

  void OnEnable() override { Refresh(); }
  void Press();
  void Refresh();
};

}  // namespace menus
