#pragma once
// A web transfer a coroutine can wait for. It starts at once on the web service's worker; its
// result appears on the main thread at the start of a frame, so a request is either not done or
// done with every field final.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/async_operation.h"

namespace engine {

struct RequestOptions {
  double timeoutSeconds = 0;  // 0: no time-out
  // More than this aborts the transfer with "body too large" (downloads included).
  size_t maxBodyBytes = 8 * 1024 * 1024;
};

// Dropping the request does not cancel its transfer; the result is discarded (a download still
// lands in its file).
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

 private:
  friend class WebService;
  explicit WebRequest(std::string url) : url_(std::move(url)) {}
  static std::shared_ptr<WebRequest> Send(const std::string& url, const std::filesystem::path& file,
                                          const RequestOptions& options);
  static std::shared_ptr<WebRequest> Failed(const std::string& url, std::string error);
  void Complete(long responseCode, std::string error, std::string text);

  std::string url_;
  std::string error_;
  long responseCode_ = 0;
  std::string text_;
};

}  // namespace engine
