#pragma once
// The real transport: libcurl's multi interface, so several transfers share the one worker thread.

#include <curl/curl.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/net/web_backend.h"

namespace engine {

class CurlWebBackend : public WebBackend {
 public:
  // `trustedCertificates`: a PEM file to verify servers against instead of the system store (a
  // private deployment's own authority, or a test's loopback server). Empty: the system store.
  explicit CurlWebBackend(std::filesystem::path trustedCertificates = {});
  ~CurlWebBackend() override;  // aborts whatever is still in flight
  CurlWebBackend(const CurlWebBackend&) = delete;
  CurlWebBackend& operator=(const CurlWebBackend&) = delete;

  void Start(const WebTransfer& transfer) override;
  void Cancel(uint64_t id) override;
  void Run(std::chrono::milliseconds maxWait, std::vector<WebOutcome>& finished) override;
  void Wake() override;

 private:
  struct Active {
    uint64_t id = 0;
    ResponseBody* body = nullptr;
    std::array<char, CURL_ERROR_SIZE> errorText{};
  };

  void CollectFinished(std::vector<WebOutcome>& finished);

  std::filesystem::path trustedCertificates_;
  CURLM* multi_ = nullptr;
  std::map<CURL*, std::unique_ptr<Active>> active_;
  std::vector<WebOutcome> failedToStart_;
};

}  // namespace engine
