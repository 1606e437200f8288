#pragma once
// The first social network: its SDK's initialisation and application events, login (for the
// login page or to share the game's link afterwards), the player's name and profile picture, the
// link share and sign-out. The SDK answers on its own thread; every answer reaches this handler
// through the main-thread dispatcher.

#include <memory>
#include <string>

#include "engine/core/coroutine.h"
#include "engine/render/texture.h"
#include "framework/handler_instance.h"
#include "platform/analytics_services.h"
#include "platform/facebook_sdk.h"

namespace accounts {

class FacebookHandler_Quorvex : public framework::HandlerInstance<FacebookHandler_Quorvex> {
 public:
  enum class SignIn { NONE = 0, Authenticattion = 1, SHARE = 2, SHAREPOPUP = 3 };

  static constexpr const char* kNameQuery = "me?fields=name";
  static constexpr const char* kPictureQuery = "/me/picture?g&width=128&height=128&redirect=false";
  // A profile picture is small; the cap stops a graph answer from pointing us at anything big.
  static constexpr size_t kMaxPictureBytes = 1u << 20;
  static constexpr double kPictureTimeOut = 15.0;

  bool isInitialized = false;
  std::string userName;
  SignIn signIn = SignIn::NONE;
  std::shared_ptr<engine::Texture> PlayerProfilePic;

  // Writes to the data folder unless a test set it before the first event.
  std::shared_ptr<platform::SocialAppEventsService> appEvents;

  void Initialize();
  void Login(SignIn type);
  void SignOut();

  // The SDK's answers, on the main thread.
  void AuthCallback(const platform::FacebookLoginResult& result);
  void NameCallBack(const platform::FacebookGraphResult& result);
  void ProfilePictureCallback(const platform::FacebookGraphResult& result);
  void MyPictureCallback(std::shared_ptr<engine::Texture> texture);
  void ShareCallback(const platform::FacebookShareResult& result);

  // Application events, dropped until the network is initialised.
  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, int levelNo);

 private:
  void OnInitComplete();
  void RequestName();
  void RequestProfilePicture();
  engine::Coroutine DownloadPicture(std::string link);
  void OnFacebookAuthenticated(SignIn type);
  void OnFacebookAuthenticationFailed(SignIn type);
  void ShareLink();
  bool Connected() const;
  platform::SocialAppEventsService& AppEvents();

  // An SDK callback that hands `step` to the main thread, where it runs unless the handler is gone.
  template <class Result>
  std::function<void(const Result&)> OnMainThread(void (FacebookHandler_Quorvex::*step)(const Result&));
};

}  // namespace accounts
