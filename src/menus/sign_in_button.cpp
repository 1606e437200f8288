/*
 * Captions the button from the login state and acts on that same state when pressed: sign out if
 * authenticated, otherwise load the login scene.
 */
#include "menus/sign_in_button.h"

#include "accounts/login_handler.h"
#include "engine/core/scene_manager.h"
#include "menus/localization/language_handler.h"

namespace menus {

using accounts::LoginHandler;

void SignInButton::Refresh() {
  const bool signedIn = LoginHandler::Instance && LoginHandler::Instance->isAuthenticated();
  // The translated caption takes precedence; the plain English text is used only without an
  // observer.
  if (translation) {
    translation->key = signedIn ? "SIGN_OUT" : "SIGN_IN";
    LanguageHandler::Refresh(translation.get());
  } else if (caption) {
    caption->text = signedIn ? "SIGN OUT" : "SIGN IN";
  }
}

void SignInButton::Press() {
  LoginHandler* login = LoginHandler::Instance.get();
  if (!login) return;
  if (login->isAuthenticated()) {
    login->SignOut();
    // Signing out stays in this scene, so the caption is updated here.
    Refresh();
    return;
  }
  engine::SceneManager::LoadScene(loginScene);
}

}  // namespace menus
