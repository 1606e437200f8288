#pragma once
// Starts the push-notification service once per run, when the component starts: verbose log, no
// on-screen alerts of its own, the privacy-consent flag, and notifications that arrive while the
// game is in front shown as ordinary system notifications. Devices whose model name contains
// "LAVA" get no push notifications.

#include <string>

#include "framework/handler_instance.h"

namespace framework {

class PushServiceHandler_Quorvex : public HandlerInstance<PushServiceHandler_Quorvex> {
 public:
  std::string PushServiceID;  // set in the scene
  static inline bool requiresUserPrivacyConsent = false;

  void Start() override;
};

}  // namespace framework
