#pragma once
// A web transfer a coroutine can wait for. It starts at once on the web service's worker; its
// result appears on the main thread at the start of a frame, so a request is either not done or
// done with every field final.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/async_operation.h"

namespace engine {

class WebService;

// Every transfer ends: a silent or trickling server runs into one of these limits. A limit that is
// not a positive number stands for its default.
struct RequestOptions {
  static constexpr double kDefaultTimeoutSeconds = 60;
  static constexpr double kDefaultConnectTimeoutSeconds = 15;
  static constexpr double kDefaultLowSpeedSeconds = 30;
  // The whole transfer, from the start to the last byte.
  double timeoutSeconds = kDefaultTimeoutSeconds;
  double connectTimeoutSeconds = kDefaultConnectTimeoutSeconds;
  // Fewer than lowSpeedBytesPerSecond for this long aborts the transfer.
  double lowSpeedSeconds = kDefaultLowSpeedSeconds;
  long lowSpeedBytesPerSecond = 1;
  // More than this aborts the transfer with "body too large" (downloads included).
  size_t maxBodyBytes = 8 * 1024 * 1024;
};

// Cancel, or dropping the last reference to the request (its owner destroyed, the coroutine that
// awaited it stopped), aborts a transfer still on the network; a download then leaves its file as
// it was. Answers that need no network (local files, a scripted responder) are only discarded.
class WebRequest : public AsyncOperation {
 public:
  static std::shared_ptr<WebRequest> Get(const std::string& url, const RequestOptions& options = {});
  // Writes the body to `file`, replacing it only when the whole body has arrived with a good status.
  static std::shared_ptr<WebRequest> Download(const std::string& url, const std::filesystem::path& file,
                                              const RequestOptions& options = {});

  const std::string& url() const { return url_; }
  // Empty when fine; a transport error text, or "HTTP <status>" for a status of 400 or more.
  const std::string& error() const { return error_; }
  bool isError() const { return !error_.empty(); }
  long responseCode() const { return responseCode_; }  // 0 when no response arrived
  // The body (also for an HTTP error status); empty for downloads and transport errors.
  const std::string& text() const { return text_; }

  // Ends the request at once with the error "cancelled" and aborts its transfer. Nothing when done.
  void Cancel();
  ~WebRequest() override;

 private:
  friend class WebService;
  explicit WebRequest(std::string url) : url_(std::move(url)) {}
  static std::shared_ptr<WebRequest> Send(const std::string& url, const std::filesystem::path& file,
                                          const RequestOptions& options);
  static std::shared_ptr<WebRequest> Failed(const std::string& url, std::string error);
  void Complete(long responseCode, std::string error, std::string text);

  // The service carrying the transfer, for aborting it; expires with the service.
  std::weak_ptr<WebService*> service_;
  uint64_t id_ = 0;
  std::string url_;
  std::string error_;
  long responseCode_ = 0;
  std::string text_;
};

}  // namespace engine
