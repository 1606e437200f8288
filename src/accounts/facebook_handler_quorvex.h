#pragma once
// Login, shares and application events with the first social network. Its login sandbox arrives
// with the login page; until then Initialize marks the network ready at once, so the application
// events flow from the start-up on.

#include <memory>
#include <string>

#include "framework/handler_instance.h"
#include "platform/analytics_services.h"

namespace accounts {

class FacebookHandler_Quorvex : public framework::HandlerInstance<FacebookHandler_Quorvex> {
 public:
  enum class SignIn { NONE = 0, Authenticattion = 1, SHARE = 2, SHAREPOPUP = 3 };

  bool isInitialized = false;
  SignIn signIn = SignIn::NONE;

  // Writes to the data folder unless a test set it before the first event.
  std::shared_ptr<platform::SocialAppEventsService> appEvents;

  void Initialize();
  void Login(SignIn type);

  // Application events, dropped until the network is initialised.
  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, int levelNo);

 private:
  platform::SocialAppEventsService& AppEvents();
};

}  // namespace accounts
