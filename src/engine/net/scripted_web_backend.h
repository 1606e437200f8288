#pragma once
// The test transport: answers from a table of URLs instead of the network. Answers still travel
// through the worker like real ones, and each is done at the next WebService::Poll after its
// request. Responder functions run on the worker thread, so what they touch must be thread-safe,
// and they must not wait for the main thread (Poll waits for them).

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/web_backend.h"

namespace engine {

struct ScriptedResponse {
  long status = 200;
  std::string body;
  // Non-empty: the transfer fails as a lost connection would, with this text and no status.
  std::string error;
};

class ScriptedWebBackend : public WebBackend {
 public:
  using Responder = std::function<ScriptedResponse(const std::string& url)>;

  // Answers `url` exactly; a `url` without a query also answers it with any query appended.
  // A later call for the same URL replaces the earlier answer.
  void Respond(const std::string& url, ScriptedResponse response);
  void Respond(const std::string& url, Responder responder);
  void Clear();
  // Every URL asked for so far, in order.
  std::vector<std::string> requests() const;
  // The same transfers with the limits they were started with (no body).
  std::vector<WebTransfer> transfers() const;

  void Start(const WebTransfer& transfer) override;
  void Run(std::chrono::milliseconds maxWait, std::vector<WebOutcome>& finished) override;
  bool answersAtOnce() const override { return true; }

 private:
  Responder Find(const std::string& url) const;

  mutable std::mutex mutex_;
  std::map<std::string, Responder> responders_;
  std::vector<WebTransfer> transfers_;
  std::vector<WebOutcome> finished_;  // worker thread only
};

}  // namespace engine
