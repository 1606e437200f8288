/*
 * Takes the platform's current push service and configures it in one pass: log level and consent
 * requirement are set before Init, the display mode for notifications during play after it.
 */
#include "framework/push_service_handler_quorvex.h"

#include "platform/push_service.h"

namespace framework {

void PushServiceHandler_Quorvex::Start() {
  using platform::PushService;
  const std::shared_ptr<PushService> service = PushService::Current();
  if (service->deviceModel().find("LAVA") != std::string::npos) return;
  service->SetLogLevel(PushService::LogLevel::VERBOSE, PushService::LogLevel::NONE);
  service->SetRequiresUserPrivacyConsent(requiresUserPrivacyConsent);
  service->Init(PushServiceID);
  service->SetInFocusDisplaying(PushService::InFocusDisplay::Notification);
}

}  // namespace framework
