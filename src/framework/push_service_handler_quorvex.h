#pragma once
// Starts the push-notification service once per run; its sandbox arrives with the notifications.

#include <string>

#include "framework/handler_instance.h"

namespace framework {

class PushServiceHandler_Quorvex : public HandlerInstance<PushServiceHandler_Quorvex> {
 public:
  std::string PushServiceID;  // set in the scene
  static inline bool requiresUserPrivacyConsent = false;
};

}  // namespace framework
