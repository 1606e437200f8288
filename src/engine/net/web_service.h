#pragma once
// Carries every web request on one worker thread and hands results back on the main thread.
// The worker never touches a WebRequest: finished results wait in a locked queue until Poll,
// which the engine calls at the start of each frame, so isDone only flips there.
// file:// and packed-asset URLs are read by the same worker, whatever the backend. Those, and
// every answer of a backend that answers at once (the scripted one), are done at the next Poll.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/response_body.h"
#include "engine/net/web_backend.h"
#include "engine/net/web_request.h"

namespace engine {

class WebService {
 public:
  // A null backend means the real transport (libcurl); an empty assetsDir means
  // Application::assetsPath() as it is now.
  explicit WebService(std::unique_ptr<WebBackend> backend = nullptr, std::filesystem::path assetsDir = {});
  // Aborts transfers in flight; their requests finish at once with "web service stopped".
  ~WebService();
  WebService(const WebService&) = delete;
  WebService& operator=(const WebService&) = delete;

  // The service WebRequest::Get and Download use (the engine's). With none, requests fail at once
  // with "no web service", logged once until a service is set again.
  static void SetCurrent(WebService* service);
  static WebService* Current();

  // Main thread: finished transfers become visible to their requests.
  void Poll();

  // The URL without query, fragment or credentials: keys never reach the log.
  static std::string LoggableUrl(const std::string& url);

 private:
  friend class WebRequest;

  struct Job {
    uint64_t id = 0;
    std::string url;
    std::filesystem::path file;
    RequestOptions options;
    std::weak_ptr<WebRequest> request;
    bool immediate = false;              // answered without the network: due at the next Poll
    std::unique_ptr<ResponseBody> body;  // made on the worker
  };
  struct Result {
    std::weak_ptr<WebRequest> request;
    std::string url;
    long responseCode = 0;
    std::string error;
    std::string text;
    bool immediate = false;
  };

  std::shared_ptr<WebRequest> Submit(const std::string& url, const std::filesystem::path& file,
                                     const RequestOptions& options);
  static void ReportMissingService();

  void WorkerLoop();
  void StartJob(Job job, std::vector<Result>& finished);
  void Deliver(std::vector<Result>& finished);
  static Result Finish(Job& job, const WebOutcome& outcome);

  std::unique_ptr<WebBackend> backend_;
  std::filesystem::path assetsDir_;
  std::mutex mutex_;
  uint64_t nextId_ = 1;
  std::condition_variable wake_;       // worker: new work or stopping
  std::condition_variable delivered_;  // Poll: results queued
  bool stopping_ = false;
  int immediatePending_ = 0;
  std::vector<Job> submitted_;
  std::vector<Result> completed_;

  std::map<uint64_t, Job> inFlight_;  // worker thread
  std::thread worker_;
};

}  // namespace engine
