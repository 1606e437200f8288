#pragma once
// The transport under WebService: libcurl in the game, a scripted responder in tests. Everything
// except Wake runs on the service's worker thread, so a backend needs no locking of its own for
// the transfers it carries.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/response_body.h"

namespace engine {

struct WebTransfer {
  uint64_t id = 0;
  std::string url;
  // Positive, as the service has settled them.
  double timeoutSeconds = 0;
  double connectTimeoutSeconds = 0;
  double lowSpeedSeconds = 0;
  long lowSpeedBytesPerSecond = 0;
  // Owned by the service; valid until the backend reports this transfer finished.
  ResponseBody* body = nullptr;
};

struct WebOutcome {
  uint64_t id = 0;
  long responseCode = 0;  // 0 when no response arrived
  std::string error;      // transport failure; empty when a response arrived (whatever its status)
};

class WebBackend {
 public:
  virtual ~WebBackend() = default;
  virtual void Start(const WebTransfer& transfer) = 0;
  // Aborts a transfer started and not yet reported finished; it is then never reported. Backends
  // that finish every transfer within Start need not override it.
  virtual void Cancel(uint64_t /*id*/) {}
  // Moves transfers on and appends the finished ones, waiting at most `maxWait` for activity when
  // none has finished yet.
  virtual void Run(std::chrono::milliseconds maxWait, std::vector<WebOutcome>& finished) = 0;
  // Any thread: cuts short a wait inside Run (a new request, or the service stopping). Backends
  // whose Run never waits need not override it.
  virtual void Wake() {}
  // True when Start answers without waiting on anything; Poll then waits for such answers so they
  // are done at the next frame.
  virtual bool answersAtOnce() const { return false; }
};

}  // namespace engine
