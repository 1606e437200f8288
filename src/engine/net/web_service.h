#pragma once
// Carries every web request on one worker thread and hands results back on the main thread.
// The worker never touches a WebRequest: finished results wait in a locked queue until Poll,
// which runs at the start of each frame (step 1) for the engine's service, so isDone only flips
// there. file:// and packed-asset URLs are read by the same worker, whatever the backend. Those,
// and every answer of a backend that answers at once (the scripted one), are done at the next Poll.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine_service.h"
#include "engine/net/local_url.h"
#include "engine/net/response_body.h"
#include "engine/net/web_backend.h"
#include "engine/net/web_request.h"

namespace engine {

class Engine;

class WebService : public EngineService {
 public:
  // A null backend means the real transport (libcurl); an empty assetsDir or dataDir means
  // Application::assetsPath() or persistentDataPath() as it is now. file:// URLs may read from
  // those two folders only.
  explicit WebService(std::unique_ptr<WebBackend> backend = nullptr, std::filesystem::path assetsDir = {},
                      std::filesystem::path dataDir = {});
  // Aborts transfers in flight; their requests finish at once with "web service stopped".
  ~WebService() override;
  WebService(const WebService&) = delete;
  WebService& operator=(const WebService&) = delete;

  // The engine's service, made on first use with the real transport and the engine's assets.
  static WebService& Of(Engine& engine);
  // The engine's service with this transport (tests: a scripted one; null: the real one). A
  // service already made switches over: its transfers in flight finish with "web service stopped".
  static WebService& Install(Engine& engine, std::unique_ptr<WebBackend> backend);

  // The service WebRequest::Get and Download use: the one set here (a service of its own outside
  // any engine), else the running engine's. With neither, requests fail at once with
  // "no web service", logged once until a service is set again. Main thread, like the engine.
  static void SetCurrent(WebService* service);
  static WebService* Current();

  // Main thread: finished transfers become visible to their requests.
  void Poll();

  // On a fixed frame clock (headless runs) frames pass far faster than a real network answers, so
  // time-outs counted in frames would fire before any answer could arrive. With a wait set, Poll
  // lets each frame stand for up to this much real time while network transfers are out, waiting
  // for an answer. 0 (the default, and what tests use) never waits for the network.
  void SetNetworkWaitPerFrame(double seconds) { networkWait_ = seconds; }
  void BeginFrame() override { Poll(); }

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

  void StartWorker(std::unique_ptr<WebBackend> backend);
  // Joins the worker and finishes every unfinished request with "web service stopped".
  void Stop();
  std::shared_ptr<WebRequest> Submit(const std::string& url, const std::filesystem::path& file,
                                     const RequestOptions& options);
  static void ReportMissingService();
  // Main thread, from the request: drops the job or has the worker abort its transfer.
  void Cancel(uint64_t id);

  void WorkerLoop();
  void StartJob(Job job, std::vector<Result>& finished);
  void Deliver(std::vector<Result>& finished);
  void AbortCancelled(const std::vector<uint64_t>& ids);
  static Result Finish(Job& job, const WebOutcome& outcome);

  std::unique_ptr<WebBackend> backend_;
  LocalFolders folders_;
  std::mutex mutex_;
  uint64_t nextId_ = 1;
  std::condition_variable wake_;       // worker: new work or stopping
  std::condition_variable delivered_;  // Poll: results queued
  bool stopping_ = false;              // from Stop until the worker starts again
  int immediatePending_ = 0;
  int networkPending_ = 0;  // submitted transfers that need the network, not yet delivered
  double networkWait_ = 0.0;
  std::vector<Job> submitted_;
  std::vector<Result> completed_;
  std::vector<uint64_t> cancelled_;  // network jobs the worker is to abort
  // What requests hold to reach this service; gone with it.
  std::shared_ptr<WebService*> link_ = std::make_shared<WebService*>(this);

  std::map<uint64_t, Job> inFlight_;  // worker thread
  std::thread worker_;
};

}  // namespace engine
