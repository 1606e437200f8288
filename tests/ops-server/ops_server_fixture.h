#pragma once
// A real operations server on a free loopback port, with its own temporary data folder and its
// log lines captured, and clients for it.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <chrono>
#include <mutex>
#include <thread>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ops-server/ops_server.h"
#include "support/test_world.h"

namespace ops_testing {

class OpsServerTest : public ::testing::Test {
 protected:
  OpsServerTest() : data_(testing_support::MakeTempDir("ops-server")) {}
  ~OpsServerTest() override {
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
  }

  // Starts (or restarts, on the same data folder) the server with `options`.
  void StartServer(ops::ServerOptions options = {}) {
    server_.reset();
    options.port = 0;
    options.data = data_;
    std::string error;
    server_ = ops::OpsServer::Create(
        options,
        [this](const std::string& line) {
          std::lock_guard lock(logMutex_);
          logs_.push_back(line);
        },
        error);
    ASSERT_TRUE(server_) << error;
    server_->Start();
  }

  void SetUp() override { StartServer(); }

  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", server_->port());
    client.set_read_timeout(10, 0);
    return client;
  }

  std::string Token() const {
    std::string token;
    std::ifstream(data_ / "admin-token") >> token;
    return token;
  }

  httplib::Headers Admin() const { return {{"Authorization", "Bearer " + Token()}}; }

  std::vector<std::string> Logs() const {
    std::lock_guard lock(logMutex_);
    return logs_;
  }

  // The server writes a request's line once it is done with it, which for a dropped connection
  // can be a moment after the client gave up; wait a little for it.
  bool Logged(const std::string& text) const {
    for (int tries = 0; tries < 200; ++tries) {
      for (const auto& line : Logs()) {
        if (line.find(text) != std::string::npos) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::filesystem::path data_;
  std::unique_ptr<ops::OpsServer> server_;
  mutable std::mutex logMutex_;
  std::vector<std::string> logs_;
};

}  // namespace ops_testing
