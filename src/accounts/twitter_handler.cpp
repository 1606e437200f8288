/*
 * Runs the Twitter login and passes its outcome to LoginHandler. The SDK's success and failure
 * callbacks post to the main thread, where OnLoggedIn or OnLoginFailed runs if this handler still
 * exists. Both end in OnAuthenticationFinished.
 */
#include "accounts/twitter_handler.h"

#include "accounts/login_handler.h"
#include "engine/core/log.h"
#include "framework/main_thread.h"
#include "platform/twitter_sdk.h"

namespace accounts {

void TwitterHandler::Start() { platform::TwitterSdk::Get().Init(); }

void TwitterHandler::Login() {
  engine::Ref<TwitterHandler> self(this);
  // Only the user name leaves the callback: the session's token stays with the SDK.
  platform::TwitterSdk::Get().LogIn(
      [self](const platform::SocialSession& session) {
        framework::MainThread::Call([self, userName = session.userName] {
          if (TwitterHandler* handler = self.get()) handler->OnLoggedIn(userName);
        });
      },
      [self](const std::string& message) {
        framework::MainThread::Call([self, message] {
          if (TwitterHandler* handler = self.get()) handler->OnLoginFailed(message);
        });
      });
}

void TwitterHandler::OnLoggedIn(const std::string& userName) {
  // Set before LoginHandler is called, because OnAuthenticationFinished reads it through GetName
  // to store the player's name.
  Name = userName;
  engine::Log::Info(Name);
  if (LoginHandler::Instance) LoginHandler::Instance->OnAuthenticationFinished(true);
}

void TwitterHandler::OnLoginFailed(const std::string& message) {
  engine::Log::Info(message);
  // The message goes no further than the log; LoginHandler learns just that the login failed.
  if (LoginHandler::Instance) LoginHandler::Instance->OnAuthenticationFinished(false);
}

void TwitterHandler::SignOut() { platform::TwitterSdk::Get().LogOut(); }

}  // namespace accounts
