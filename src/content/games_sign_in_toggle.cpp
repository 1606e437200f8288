#include "content/games_sign_in_toggle.h"

#include "accounts/google_play_games_handler.h"
#include "engine/core/game_object.h"
#include "framework/plugin_manager.h"

namespace content {

GamesSignInToggle* GamesSignInToggle::Attach(engine::ui::Button* button) {
  auto* toggle = button->gameObject()->AddComponent<GamesSignInToggle>();
  toggle->caption = button->GetComponentInChildren<engine::ui::Text>();
  button->onClick.AddListener([] {
    if (framework::PluginManager::Instance) framework::PluginManager::Instance->GoogleSignIn();
  });
  return toggle;
}

void GamesSignInToggle::Update() {
  const auto* games = accounts::GooglePlayGamesHandler::Instance.get();
  const int signedIn = games && games->isSignIn ? 1 : 0;
  if (signedIn == shown_ || !caption) return;
  shown_ = signedIn;
  caption->text = signedIn ? signOutCaption : signInCaption;
}

}  // namespace content
