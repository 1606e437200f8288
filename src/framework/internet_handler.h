#pragma once
// The start-up connectivity probe: one GET of the deployment's probe page, given up after timeOut
// seconds. Its answer becomes PluginManager::isInternetAvailable for the whole run; there is no
// later re-check.

#include <functional>
#include <string>

#include "engine/core/coroutine.h"
#include "framework/handler_instance.h"

namespace framework {

class InternetHandler : public HandlerInstance<InternetHandler> {
 public:
  float timeOut = 10.0f;
  float timer = 0.0f;  // never reset: a second probe after a time-out answers false at once
  bool failed = false;
  // Set in the scene from the deployment; empty, or `offline`, answers false without a request.
  std::string probeURL;
  bool offline = false;

  // The caller runs the sequence; `action` gets the answer exactly once.
  engine::Coroutine CheckInternetConnection(std::function<void(bool)> action);
};

}  // namespace framework
