#pragma once
// The reference operations server: the web endpoints the game's framework calls, built from its
// command-line options. The program runs it on the main thread; tests and the benchmark start it
// on a thread of its own on port 0.
//
//   GET  /generate_204                          204, the connectivity probe
//   GET  /time.php                              the local clock, "d-m-yyyy#hh:mm:ss"
//   GET  /gamedownload/installcount.php?gamesid=ID   counts one install of game ID
//   GET  /config/common.json                    the shared document
//   GET  /config/ID/base.json                   the per-game document (404 until there is one)
//   PUT  both documents (admin)                 replaces it after the game's own check
//   GET  /ads/NAME.jpg, /exit/NAME.html         house-ad pictures and exit pages
//   GET  /share/NAME.html                       the pages shares link to
//   GET  /stats                                 install counts, requests per endpoint, faults
//   POST /admin/fault (admin)                   {"endpoint": "time", "fault": "slow:12"}

#include <httplib.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "ops-server/admin_token.h"
#include "ops-server/document_store.h"
#include "ops-server/endpoint.h"
#include "ops-server/faults.h"
#include "ops-server/install_counter.h"
#include "ops-server/options.h"

namespace ops {

class OpsServer {
 public:
  using LogLine = std::function<void(const std::string&)>;

  // Prepares the data folder, binds the port and sets up every endpoint; none, with `error` set to
  // one line, when something cannot be had. `log` gets one line per request and the server's notes
  // (never the admin token).
  static std::unique_ptr<OpsServer> Create(const ServerOptions& options, LogLine log, std::string& error);
  ~OpsServer();
  OpsServer(const OpsServer&) = delete;
  OpsServer& operator=(const OpsServer&) = delete;

  int port() const { return port_; }
  // The address the starting documents point at, without a trailing '/'.
  const std::string& baseUrl() const { return baseUrl_; }
  FaultTable& faults() { return faults_; }

  // Serves until Stop.
  void Run();
  // Serves on a thread of its own; returns once connections are accepted.
  void Start();
  // Ends serving (from any thread); slow answers waiting out a fault are answered at once.
  void Stop();

 private:
  explicit OpsServer(LogLine log) : log_(std::move(log)) {}
  bool Prepare(const ServerOptions& options, std::string& error);
  void AddRoutes();
  httplib::Server::HandlerResponse BeforeRouting(const httplib::Request& request, httplib::Response& response);
  void LogRequest(const httplib::Request& request, const httplib::Response& response);
  // Whether the request carries the admin token; answers 401 or 403 when it does not.
  bool Authorised(const httplib::Request& request, httplib::Response& response);
  bool Sleep(double seconds);

  void GetTime(httplib::Response& response);
  void CountInstall(const httplib::Request& request, httplib::Response& response);
  void GetBase(const httplib::Request& request, httplib::Response& response);
  void PutDocument(const httplib::Request& request, httplib::Response& response, bool common);
  void GetFile(const httplib::Request& request, httplib::Response& response, const char* folder, const char* extension,
               const char* contentType);
  void GetStats(httplib::Response& response);
  void SetFault(const httplib::Request& request, httplib::Response& response);

  LogLine log_;
  std::unique_ptr<httplib::Server> http_;
  std::filesystem::path data_;
  int port_ = -1;
  std::string baseUrl_;
  std::optional<AdminToken> token_;
  std::unique_ptr<InstallCounter> installs_;
  std::unique_ptr<DocumentStore> documents_;
  FaultTable faults_;
  std::array<std::atomic<std::uint64_t>, kEndpointCount> requests_{};

  std::thread thread_;
  std::atomic<bool> ended_{false};
  std::mutex stopMutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
};

}  // namespace ops
