#pragma once
// Login and shares with the first social network. Its sandbox network arrives with the login
// page; until then Initialize only records that the start-up asked for it.

#include "framework/handler_instance.h"

namespace accounts {

class FacebookHandler_Quorvex : public framework::HandlerInstance<FacebookHandler_Quorvex> {
 public:
  enum class SignIn { NONE = 0, Authenticattion = 1, SHARE = 2, SHAREPOPUP = 3 };

  bool isInitialized = false;
  SignIn signIn = SignIn::NONE;

  void Initialize();
  void Login(SignIn type);
};

}  // namespace accounts
