/*
 * Takes a login from the button press to the game's first scene and keeps the player's login type
 * and name in the preference store. Login notes the type; a guest goes straight to
 * OnAuthenticationFinished, while a network's handler is asked to log in and the result arrives
 * there later. A guest or a successful login loads the hub's NextScene, and a failed social login
 * leaves the page open. The queries read the store rather than loginType, so they still answer in
 * a later run.
 */
#include "accounts/login_handler.h"

#include "accounts/facebook_handler_quorvex.h"
#include "accounts/twitter_handler.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/store/player_prefs.h"
#include "framework/game_constants.h"
#include "framework/plugin_manager.h"

namespace accounts {
namespace {

using engine::PlayerPrefs;
using framework::GameConstants;

}  // namespace

std::string LoginHandler::TypeName(int type) {
  switch (type) {
    case static_cast<int>(LoginType::GUEST):
      return "GUEST";
    case static_cast<int>(LoginType::FACEBOOK):
      return "FACEBOOK";
    case static_cast<int>(LoginType::TWITTER):
      return "TWITTER";
    default:
      return std::to_string(type);
  }
}

void LoginHandler::Login(LoginType type) {
  // Set before the switch, because OnAuthenticationFinished takes no type and reads this one, at
  // once for a guest and after the network's answer otherwise.
  loginType = type;
  switch (type) {
    case LoginType::GUEST:
      // False says that no account was logged in; a guest goes on to the game regardless and
      // nothing is stored.
      OnAuthenticationFinished(false);
      break;
    case LoginType::TWITTER:
      if (TwitterHandler::Instance) TwitterHandler::Instance->Login();
      break;
    case LoginType::FACEBOOK:
      if (FacebookHandler_Quorvex::Instance) {
        FacebookHandler_Quorvex::Instance->Login(FacebookHandler_Quorvex::SignIn::Authenticattion);
      }
      break;
  }
}

void LoginHandler::OnAuthenticationFinished(bool isLoggedIn) {
  engine::Log::Error(TypeName(static_cast<int>(loginType)) + " " + (isLoggedIn ? "True" : "False"));
  const bool social = loginType != LoginType::GUEST;
  if (social && isLoggedIn) {
    PlayerPrefs::SetInt(GameConstants::LOGIN_TYPE, static_cast<int>(loginType));
    if (loginType == LoginType::FACEBOOK && FacebookHandler_Quorvex::Instance) {
      // A login from a session kept from an earlier run asks no name; the stored one stays.
      const std::string& name = FacebookHandler_Quorvex::Instance->userName;
      // An empty userName is skipped when a name is stored; when none is, the empty one is written
      // so that the key exists.
      if (!name.empty() || !PlayerPrefs::HasKey(GameConstants::PLAYER_NAME)) {
        PlayerPrefs::SetString(GameConstants::PLAYER_NAME, name);
      }
    } else if (loginType == LoginType::TWITTER && TwitterHandler::Instance) {
      PlayerPrefs::SetString(GameConstants::PLAYER_NAME, TwitterHandler::Instance->GetName());
    }
    // A login is worth keeping even if the game is killed in the next seconds.
    PlayerPrefs::Save();
  }
  // A guest passes with isLoggedIn false, a social login needs true.
  if (!social || isLoggedIn) {
    if (framework::PluginManager::Instance) {
      engine::SceneManager::LoadScene(framework::PluginManager::Instance->NextScene);
    } else {
      engine::Log::Error("LoginHandler: no PluginManager names the game's first scene; the login page stays");
    }
  }
}

bool LoginHandler::isAuthenticated() const {
  // A guest login writes no LOGIN_TYPE, so a guest counts as not authenticated and GetName answers
  // "Player".
  if (!PlayerPrefs::HasKey(GameConstants::LOGIN_TYPE)) return false;
  engine::Log::Info("isAuthenticated:::" + TypeName(PlayerPrefs::GetInt(GameConstants::LOGIN_TYPE, kNotLoggedIn)));
  return true;
}

int LoginHandler::getAuthenticatedType() const {
  // The fallback is 100, outside the LoginType values 0 to 2, so an absent key cannot be mistaken
  // for GUEST, which is 0.
  const int type = PlayerPrefs::GetInt(GameConstants::LOGIN_TYPE, kNotLoggedIn);
  engine::Log::Info(std::to_string(type));
  return type;
}

std::string LoginHandler::GetName() const {
  return isAuthenticated() ? PlayerPrefs::GetString(GameConstants::PLAYER_NAME, "") : "Player";
}

std::optional<engine::ui::Sprite> LoginHandler::getProfilePicture() const {
  // Goes by the stored type because loginType starts as GUEST in each run, even when a login from
  // an earlier run is still stored.
  if (getAuthenticatedType() != static_cast<int>(LoginType::FACEBOOK)) return std::nullopt;
  const FacebookHandler_Quorvex* facebook = FacebookHandler_Quorvex::Instance.get();
  if (!facebook || !facebook->PlayerProfilePic) return std::nullopt;
  return ConvertToSprite(facebook->PlayerProfilePic);
}

engine::ui::Sprite LoginHandler::ConvertToSprite(const std::shared_ptr<engine::Texture>& texture) {
  // The engine's sprites always cover their whole texture from its lower-left corner.
  engine::ui::Sprite sprite;
  sprite.texture = texture;
  sprite.width = texture ? texture->width() : 0;
  sprite.height = texture ? texture->height() : 0;
  return sprite;
}

void LoginHandler::SignOut() {
  // Read before the keys are deleted, since it picks the network to sign out of. With nothing
  // stored it is 100: both branches are skipped and the deletes still run.
  const int type = getAuthenticatedType();
  if (type == static_cast<int>(LoginType::TWITTER) && TwitterHandler::Instance) {
    TwitterHandler::Instance->SignOut();
  } else if (type == static_cast<int>(LoginType::FACEBOOK) && FacebookHandler_Quorvex::Instance) {
    FacebookHandler_Quorvex::Instance->SignOut();
  }
  PlayerPrefs::DeleteKey(GameConstants::LOGIN_TYPE);
  PlayerPrefs::DeleteKey(GameConstants::PLAYER_NAME);
  PlayerPrefs::Save();
  engine::Log::Info("Sign OUt Successfully");
}

}  // namespace accounts
