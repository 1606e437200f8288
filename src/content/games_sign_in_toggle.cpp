/*
 * Keeps a sign-in button's caption in step with the games service by comparing, at each update,
 * the signed-in state with the one last shown.
 */
#include "content/games_sign_in_toggle.h"

#include "accounts/google_play_games_handler.h"
#include "content/ui_controls.h"
#include "engine/core/game_object.h"
#include "framework/plugin_manager.h"
#include "menus/localization/language_handler.h"
#include "menus/localization/ui_text_observer.h"

namespace content {

GamesSignInToggle* GamesSignInToggle::Attach(engine::ui::Button* button) {
  auto* toggle = button->gameObject()->AddComponent<GamesSignInToggle>();
  toggle->caption = button->GetComponentInChildren<engine::ui::Text>();
  kit::TranslateCaption(button->gameObject(), "SIGN_IN");
  toggle->translation = button->GetComponentInChildren<menus::UITextObserver>();
  button->onClick.AddListener([] {
    if (framework::PluginManager::Instance) framework::PluginManager::Instance->GoogleSignIn();
  });
  return toggle;
}

void GamesSignInToggle::Update() {
  const auto* games = accounts::GooglePlayGamesHandler::Instance.get();
  const int signedIn = games && games->isSignIn ? 1 : 0;
  // The initial -1 matches neither state, so the first update with a translation refreshes the
  // caption. A missing games handler counts as signed out.
  if (signedIn == shown_ || !translation) return;
  shown_ = signedIn;
  translation->key = signedIn ? "SIGN_OUT" : "SIGN_IN";
  menus::LanguageHandler::Refresh(translation.get());
}

}  // namespace content
