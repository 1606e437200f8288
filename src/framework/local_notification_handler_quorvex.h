#pragma once
// Placeholder until the notifications land from their branch.

#include "framework/handler_instance.h"

namespace framework {

class LocalNotificationHandler_Quorvex : public HandlerInstance<LocalNotificationHandler_Quorvex> {};

}  // namespace framework
