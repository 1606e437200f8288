#include "engine/net/web_service.h"

#include <algorithm>
#include <atomic>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/curl_web_backend.h"

namespace engine {
namespace {

std::atomic<WebService*> g_current{nullptr};
std::atomic<bool> g_missingReported{false};

// Long enough to cost nothing while transfers wait on the network; Wake cuts it short for new work.
constexpr std::chrono::milliseconds kMaxTransferWait{250};

constexpr const char* kStoppedError = "web service stopped";

double PositiveOr(double value, double fallback) { return value > 0 ? value : fallback; }

// A limit left at zero, negative or not a number would let a silent server hold the request for
// ever, so it takes its default.
RequestOptions Settled(RequestOptions options) {
  options.timeoutSeconds = PositiveOr(options.timeoutSeconds, RequestOptions::kDefaultTimeoutSeconds);
  options.connectTimeoutSeconds =
      PositiveOr(options.connectTimeoutSeconds, RequestOptions::kDefaultConnectTimeoutSeconds);
  options.lowSpeedSeconds = PositiveOr(options.lowSpeedSeconds, RequestOptions::kDefaultLowSpeedSeconds);
  if (options.lowSpeedBytesPerSecond <= 0) options.lowSpeedBytesPerSecond = RequestOptions{}.lowSpeedBytesPerSecond;
  return options;
}

}  // namespace

WebService::WebService(std::unique_ptr<WebBackend> backend, std::filesystem::path assetsDir,
                       std::filesystem::path dataDir)
    : folders_{assetsDir.empty() ? Application::assetsPath() : std::move(assetsDir),
               dataDir.empty() ? Application::persistentDataPath() : std::move(dataDir)} {
  StartWorker(std::move(backend));
}

WebService::~WebService() {
  Stop();
  WebService* self = this;
  g_current.compare_exchange_strong(self, nullptr);
}

WebService& WebService::Of(Engine& engine) {
  if (auto* service = engine.GetService<WebService>()) return *service;
  return Install(engine, nullptr);
}

WebService& WebService::Install(Engine& engine, std::unique_ptr<WebBackend> backend) {
  if (auto* service = engine.GetService<WebService>()) {
    service->Stop();
    service->StartWorker(std::move(backend));
    return *service;
  }
  auto service = std::make_unique<WebService>(std::move(backend), engine.config().assetsDir, engine.config().dataDir);
  WebService& made = *service;
  engine.AddService(std::move(service));
  return made;
}

void WebService::StartWorker(std::unique_ptr<WebBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<CurlWebBackend>();
  stopping_ = false;
  worker_ = std::thread([this] { WorkerLoop(); });
}

void WebService::Stop() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  backend_->Wake();
  worker_.join();
  // The backend goes first: its transfers still write into the bodies of the jobs in flight.
  backend_.reset();
  Poll();

  std::vector<Job> unfinished = std::move(submitted_);
  submitted_.clear();
  for (auto& [id, job] : inFlight_) unfinished.push_back(std::move(job));
  inFlight_.clear();
  cancelled_.clear();
  immediatePending_ = 0;
  networkPending_ = 0;
  if (!unfinished.empty()) {
    Log::Info("Web service stopped with " + std::to_string(unfinished.size()) + " requests unfinished");
  }
  for (auto& job : unfinished) {
    if (auto request = job.request.lock()) request->Complete(0, kStoppedError, {});
  }
}

void WebService::SetCurrent(WebService* service) {
  g_current = service;
  if (service) g_missingReported = false;
}

WebService* WebService::Current() {
  if (WebService* service = g_current) return service;
  Engine* engine = Engine::Current();
  return engine ? &Of(*engine) : nullptr;
}

void WebService::ReportMissingService() {
  if (!g_missingReported.exchange(true)) {
    Log::Error("Web request made while no web service runs; such requests fail with \"no web service\"");
  }
}

std::string WebService::LoggableUrl(const std::string& url) {
  std::string shown = url.substr(0, url.find_first_of("?#"));
  const size_t scheme = shown.find("://");
  if (scheme == std::string::npos) return shown;
  const size_t hostStart = scheme + 3;
  // The credentials end at the last '@' before the path: a password may hold '@' itself.
  const size_t authorityEnd = shown.find('/', hostStart);
  const size_t at = shown.rfind('@', authorityEnd == std::string::npos ? std::string::npos : authorityEnd - 1);
  if (at != std::string::npos && at >= hostStart) shown.erase(hostStart, at + 1 - hostStart);
  return shown;
}

std::shared_ptr<WebRequest> WebService::Submit(const std::string& url, const std::filesystem::path& file,
                                               const RequestOptions& options) {
  std::shared_ptr<WebRequest> request(new WebRequest(url));
  Job job;
  job.url = url;
  job.file = file;
  job.options = Settled(options);
  job.request = request;
  job.immediate = IsLocalUrl(url) || backend_->answersAtOnce();
  {
    std::lock_guard lock(mutex_);
    job.id = nextId_++;
    if (job.immediate) {
      ++immediatePending_;
    } else {
      ++networkPending_;
    }
    request->id_ = job.id;
    submitted_.push_back(std::move(job));
  }
  request->service_ = link_;
  wake_.notify_one();
  backend_->Wake();
  return request;
}

void WebService::Cancel(uint64_t id) {
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(submitted_.begin(), submitted_.end(), [id](const Job& job) { return job.id == id; });
    if (it != submitted_.end()) {
      // Local and scripted answers cost nothing and are promised to the next Poll; they just go unread.
      if (it->immediate) return;
      --networkPending_;
      submitted_.erase(it);
      return;
    }
    cancelled_.push_back(id);
  }
  wake_.notify_one();
  if (backend_) backend_->Wake();
}

void WebService::Poll() {
  std::vector<Result> results;
  {
    std::unique_lock lock(mutex_);
    // Answers that need no network (local files, a scripted responder) are promised for the very
    // next frame, which keeps tests deterministic; they take the worker a moment at most.
    delivered_.wait(lock, [this] { return immediatePending_ == 0 || stopping_; });
    if (networkWait_ > 0.0 && completed_.empty()) {
      delivered_.wait_for(lock, std::chrono::duration<double>(networkWait_),
                          [this] { return networkPending_ == 0 || !completed_.empty() || stopping_; });
    }
    results.swap(completed_);
  }
  for (auto& r : results) {
    auto request = r.request.lock();
    // Cancelled while its answer was on the way: the caller has moved on.
    if (request && request->isDone()) continue;
    if (!r.error.empty()) Log::Error("Web request to " + LoggableUrl(r.url) + " failed: " + r.error);
    // A request its caller let go of simply has nobody to tell.
    if (request) request->Complete(r.responseCode, std::move(r.error), std::move(r.text));
  }
}

void WebService::WorkerLoop() {
  std::vector<Result> finished;
  std::vector<WebOutcome> outcomes;
  for (;;) {
    std::vector<Job> batch;
    std::vector<uint64_t> cancelled;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !submitted_.empty() || !inFlight_.empty(); });
      if (stopping_) return;
      batch.swap(submitted_);
      cancelled.swap(cancelled_);
    }
    for (auto& job : batch) StartJob(std::move(job), finished);
    AbortCancelled(cancelled);
    // Local answers must not wait behind the network.
    Deliver(finished);
    if (inFlight_.empty()) continue;

    outcomes.clear();
    backend_->Run(kMaxTransferWait, outcomes);
    for (const auto& outcome : outcomes) {
      auto it = inFlight_.find(outcome.id);
      if (it == inFlight_.end()) continue;
      finished.push_back(Finish(it->second, outcome));
      inFlight_.erase(it);
    }
    Deliver(finished);
  }
}

void WebService::AbortCancelled(const std::vector<uint64_t>& ids) {
  int aborted = 0;
  for (uint64_t id : ids) {
    auto it = inFlight_.find(id);
    if (it == inFlight_.end()) continue;  // finished meanwhile
    backend_->Cancel(id);
    // With the job goes its body, and with that a download's .part.
    inFlight_.erase(it);
    ++aborted;
  }
  if (aborted == 0) return;
  {
    std::lock_guard lock(mutex_);
    networkPending_ -= aborted;
  }
  delivered_.notify_all();
}

void WebService::Deliver(std::vector<Result>& finished) {
  if (finished.empty()) return;
  {
    std::lock_guard lock(mutex_);
    for (auto& r : finished) {
      if (r.immediate) {
        --immediatePending_;
      } else {
        --networkPending_;
      }
      completed_.push_back(std::move(r));
    }
  }
  finished.clear();
  delivered_.notify_all();
}

void WebService::StartJob(Job job, std::vector<Result>& finished) {
  job.body = std::make_unique<ResponseBody>(job.options.maxBodyBytes, job.file);
  if (!job.body->error().empty()) {
    finished.push_back(Finish(job, {}));
    return;
  }
  if (IsLocalUrl(job.url)) {
    finished.push_back(Finish(job, ServeLocalUrl(job.url, folders_, *job.body)));
    return;
  }
  WebTransfer transfer;
  transfer.id = job.id;
  transfer.url = job.url;
  transfer.timeoutSeconds = job.options.timeoutSeconds;
  transfer.connectTimeoutSeconds = job.options.connectTimeoutSeconds;
  transfer.lowSpeedSeconds = job.options.lowSpeedSeconds;
  transfer.lowSpeedBytesPerSecond = job.options.lowSpeedBytesPerSecond;
  transfer.body = job.body.get();
  const uint64_t id = job.id;
  inFlight_.emplace(id, std::move(job));
  backend_->Start(transfer);
}

WebService::Result WebService::Finish(Job& job, const WebOutcome& outcome) {
  Result result;
  result.request = std::move(job.request);
  result.url = std::move(job.url);
  result.immediate = job.immediate;
  result.responseCode = outcome.responseCode;
  ResponseBody& body = *job.body;
  // The body's own complaint (over the cap, disk full) explains a transport abort best.
  result.error = !body.error().empty() ? body.error() : outcome.error;
  if (result.error.empty() && outcome.responseCode >= 400) {
    result.error = "HTTP " + std::to_string(outcome.responseCode);
  }
  if (body.isFile()) {
    if (result.error.empty() && !body.Commit()) result.error = body.error();
    body.Discard();
  } else if (outcome.error.empty() && body.error().empty()) {
    result.text = body.TakeText();
  }
  return result;
}

}  // namespace engine
