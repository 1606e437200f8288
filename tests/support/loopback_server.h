#pragma once
// An HTTP server on 127.0.0.1 for tests that need a real transport: listening on a free port on
// its own thread from construction until destruction.
//
// Routes: add them through server() before sending the requests that use them. Adding after the
// server started works, but httplib does not lock its route table, so never add a route while a
// request may be in flight.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

class LoopbackServer {
 public:
  LoopbackServer();  // returns once the server accepts connections
  // Over TLS with this certificate and key (PEM files): url() then starts with "https://".
  LoopbackServer(const std::string& certificateFile, const std::string& keyFile);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& server() { return *server_; }
  int port() const { return port_; }
  // "http://127.0.0.1:<port><path>" ("https://" over TLS); `path` starts with '/'.
  std::string url(const std::string& path) const;

  // For slow handlers: waits up to `duration`, but returns early once the server is shutting
  // down, so a test's end never waits for a handler. True if the whole duration passed.
  bool Sleep(std::chrono::milliseconds duration);

  // A loopback port nothing listens on (for refused connections).
  static int FreePort();

 private:
  void Start();

  std::unique_ptr<httplib::Server> server_;
  std::string scheme_ = "http";
  int port_ = -1;
  std::atomic<bool> ended_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
};

}  // namespace testing_support
