#pragma once
// The settings' way to the login page: "SIGN IN" opens it; once signed in with a social network
// the same button reads "SIGN OUT" and forgets the login. Nothing else leads to the page, so a
// player who just wants to ride never meets it.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace menus {

class SignInButton : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> caption;
  std::string loginScene = "Login";

  void OnEnable() override { Refresh(); }
  void Press();
  void Refresh();
};

}  // namespace menus
