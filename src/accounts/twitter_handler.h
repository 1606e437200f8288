#pragma once
// The second social network: login and the player's user name from its session, and sign-out.
// The SDK answers on its own thread; the answers reach this handler through the main-thread
// dispatcher.

#include <string>

#include "framework/handler_instance.h"

namespace accounts {

class TwitterHandler : public framework::HandlerInstance<TwitterHandler> {
 public:
  std::string Name;

  void Start() override;
  void Login();
  std::string GetName() const { return Name; }
  void SignOut();

 private:
  void OnLoggedIn(const std::string& userName);
  void OnLoginFailed(const std::string& message);
};

}  // namespace accounts
