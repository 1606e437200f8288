/*
 * Records each transfer, runs the function scripted for its URL within Start, and parks the
 * outcome until Run hands it over. The mutex guards the table and the record, which the scripting
 * thread and the worker share; finished_ needs no lock because Start and Run are both called by
 * the worker. Clear leaves parked outcomes alone, so they are still delivered.
 */
#include "engine/net/scripted_web_backend.h"

#include <exception>

namespace engine {

void ScriptedWebBackend::Respond(const std::string& url, ScriptedResponse response) {
  Respond(url, [response = std::move(response)](const std::string&) { return response; });
}

void ScriptedWebBackend::Respond(const std::string& url, Responder responder) {
  std::lock_guard lock(mutex_);
  responders_[url] = std::move(responder);
}

void ScriptedWebBackend::Clear() {
  std::lock_guard lock(mutex_);
  responders_.clear();
  transfers_.clear();
}

std::vector<std::string> ScriptedWebBackend::requests() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> urls;
  for (const auto& t : transfers_) urls.push_back(t.url);
  return urls;
}

std::vector<WebTransfer> ScriptedWebBackend::transfers() const {
  std::lock_guard lock(mutex_);
  return transfers_;
}

ScriptedWebBackend::Responder ScriptedWebBackend::Find(const std::string& url) const {
  auto it = responders_.find(url);
  // An exact entry wins over the one without a query. For a URL with no '?' substr returns it
  // whole, and the second lookup misses again.
  if (it == responders_.end()) it = responders_.find(url.substr(0, url.find('?')));
  return it == responders_.end() ? Responder{} : it->second;
}

void ScriptedWebBackend::Start(const WebTransfer& transfer) {
  Responder responder;
  {
    std::lock_guard lock(mutex_);
    transfers_.push_back(transfer);
    // The body goes away with the service's job, while this record stays until Clear.
    transfers_.back().body = nullptr;
    responder = Find(transfer.url);
  }
  WebOutcome outcome;
  outcome.id = transfer.id;
  if (!responder) {
    outcome.error = "Couldn't connect to server (nothing scripted for this URL)";
    finished_.push_back(std::move(outcome));
    return;
  }
  // Called outside the lock so a responder may script further answers. A throwing responder must
  // not take the worker thread down with it.
  ScriptedResponse response;
  try {
    response = responder(transfer.url);
  } catch (const std::exception& e) {
    response.error = std::string("scripted responder failed: ") + e.what();
  }
  if (response.error.empty()) {
    outcome.responseCode = response.status;
    // A refused Append needs no handling, as the service reads the error from the body.
    transfer.body->Append(response.body.data(), response.body.size());
  } else {
    outcome.error = std::move(response.error);
  }
  finished_.push_back(std::move(outcome));
}

void ScriptedWebBackend::Run(std::chrono::milliseconds, std::vector<WebOutcome>& finished) {
  for (auto& f : finished_) finished.push_back(std::move(f));
  finished_.clear();
}

}  // namespace engine
