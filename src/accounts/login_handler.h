#pragma once
// The login page's state machine: a guest goes on to the game at once; a social login asks its
// network's adapter and, once it succeeds, remembers the login type and the player's name in the
// preference store until sign-out. It lives on the persistent "PluginManager" object, so the
// garage and the settings can read the name and sign out in any scene.

#include <optional>
#include <string>

#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "framework/handler_instance.h"

namespace accounts {

class LoginHandler : public framework::HandlerInstance<LoginHandler> {
 public:
  enum class LoginType { GUEST = 0, FACEBOOK = 1, TWITTER = 2 };
  static constexpr int kNotLoggedIn = 100;

  LoginType loginType = LoginType::GUEST;

  void Login(LoginType type);
  void OnAuthenticationFinished(bool isLoggedIn);

  bool isAuthenticated() const;
  int getAuthenticatedType() const;
  std::string GetName() const;
  // The first network's picture when that is how the player logged in; none otherwise.
  std::optional<engine::ui::Sprite> getProfilePicture() const;
  static engine::ui::Sprite ConvertToSprite(const std::shared_ptr<engine::Texture>& texture);
  void SignOut();

  // "GUEST", "FACEBOOK", "TWITTER"; the number itself for a stored value that is none of them.
  static std::string TypeName(int type);
};

}  // namespace accounts
