#include "menus/sign_in_button.h"

#include "accounts/login_handler.h"
#include "engine/core/scene_manager.h"

namespace menus {

using accounts::LoginHandler;

void SignInButton::Refresh() {
  if (caption)
    caption->text = LoginHandler::Instance && LoginHandler::Instance->isAuthenticated() ? "SIGN OUT" : "SIGN IN";
}

void SignInButton::Press() {
  LoginHandler* login = LoginHandler::Instance.get();
  if (!login) return;
  if (login->isAuthenticated()) {
    login->SignOut();
    Refresh();
    return;
  }
  engine::SceneManager::LoadScene(loginScene);
}

}  // namespace menus
