/*
 * Forwards the login page's button presses to the shared LoginHandler with the matching login
 * type; without a LoginHandler a press does nothing.
 */
#include "accounts/login_scene_calls.h"

#include "accounts/login_handler.h"

namespace accounts {
namespace {

void Login(LoginHandler::LoginType type) {
  if (LoginHandler::Instance) LoginHandler::Instance->Login(type);
}

}  // namespace

void LoginSceneCalls::Guest() { Login(LoginHandler::LoginType::GUEST); }
void LoginSceneCalls::Facebook() { Login(LoginHandler::LoginType::FACEBOOK); }
void LoginSceneCalls::Twitter() { Login(LoginHandler::LoginType::TWITTER); }

}  // namespace accounts
