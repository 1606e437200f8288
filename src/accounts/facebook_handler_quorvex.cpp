#include "accounts/facebook_handler_quorvex.h"

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace accounts {

void FacebookHandler_Quorvex::Initialize() {
  engine::Log::Info("FacebookHandler_Quorvex Initialize");
  isInitialized = true;
}

void FacebookHandler_Quorvex::Login(SignIn type) {
  signIn = type;
  engine::Log::Debug("Social login asked for; no social network yet");
}

platform::SocialAppEventsService& FacebookHandler_Quorvex::AppEvents() {
  if (!appEvents)
    appEvents = std::make_shared<platform::SocialAppEventsService>(engine::Application::persistentDataPath());
  return *appEvents;
}

void FacebookHandler_Quorvex::LogEvent(const std::string& eventName) {
  if (isInitialized) AppEvents().LogAppEvent(eventName, 1, {});
}

void FacebookHandler_Quorvex::LogEvent(const std::string& eventName, int levelNo) {
  if (isInitialized) AppEvents().LogAppEvent(eventName, 1, {{eventName, levelNo}});
}

}  // namespace accounts
