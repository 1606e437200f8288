/*
 * Runs the start-up probe as a coroutine that polls the request once a frame and passes one bool
 * to the callback on each path: skipped, timed out, failed or answered.
 */
#include "framework/internet_handler.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/web_request.h"

namespace framework {

engine::Coroutine InternetHandler::CheckInternetConnection(std::function<void(bool)> action) {
  if (offline || probeURL.empty()) {
    engine::Log::Info(offline ? "Connectivity probe skipped: the game runs offline"
                              : "Connectivity probe skipped: no probe address is set");
    action(false);
    co_return;
  }
  auto request = engine::WebRequest::Get(probeURL);
  while (!request->isDone()) {
    // Tested before this frame's time is added, so the wait ends on the first frame where the sum
    // exceeds timeOut; unscaled time keeps counting at time scale 0.
    if (timer > timeOut) {
      failed = true;
      break;
    }
    timer += engine::Time::unscaledDeltaTime();
    co_await engine::WaitForNextFrame{};
  }
  const bool connected = !failed && !request->isError();
  if (!connected) {
    engine::Log::Info(failed ? "Connectivity probe timed out" : "Connectivity probe failed: " + request->error());
  }
  // A timed-out request is simply dropped; its late answer goes nowhere.
  action(connected);
}

}  // namespace framework
