/*
 * Routes Get and Download through Send to the current WebService, which fills the request in
 * later. An answer, a cancellation and a failure before the start all end in Complete. The request
 * keeps a weak link to the service and its id there, which Cancel and the destructor use to abort
 * the transfer.
 */
#include "engine/net/web_request.h"

#include "engine/core/log.h"
#include "engine/net/web_service.h"

namespace engine {

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, const RequestOptions& options) {
  return Send(url, {}, options);
}

std::shared_ptr<WebRequest> WebRequest::Download(const std::string& url, const std::filesystem::path& file,
                                                 const RequestOptions& options) {
  // Further down an empty path means a Get, so the body would be kept in memory instead of written
  // out.
  if (file.empty()) {
    Log::Error("Web download of " + WebService::LoggableUrl(url) + " has no file to write to");
    return Failed(url, "no file to download to");
  }
  return Send(url, file, options);
}

std::shared_ptr<WebRequest> WebRequest::Send(const std::string& url, const std::filesystem::path& file,
                                             const RequestOptions& options) {
  if (WebService* service = WebService::Current()) return service->Submit(url, file, options);
  // Nothing would ever poll a request made now, so it is born finished.
  WebService::ReportMissingService();
  return Failed(url, "no web service");
}

std::shared_ptr<WebRequest> WebRequest::Failed(const std::string& url, std::string error) {
  std::shared_ptr<WebRequest> request(new WebRequest(url));
  request->Complete(0, std::move(error), {});
  return request;
}

WebRequest::~WebRequest() {
  // Nobody can read the answer any more, so the transfer need not go on.
  if (!isDone()) {
    if (auto service = service_.lock()) (*service)->Cancel(id_);
  }
}

void WebRequest::Cancel() {
  if (isDone()) return;
  if (auto service = service_.lock()) (*service)->Cancel(id_);
  service_.reset();
  // Done from here on, so Poll drops an answer that was already on its way.
  Complete(0, "cancelled", {});
}

void WebRequest::Complete(long responseCode, std::string error, std::string text) {
  responseCode_ = responseCode;
  error_ = std::move(error);
  text_ = std::move(text);
  // Comes last, so whoever sees the request done finds its fields set.
  MarkDone();
}

}  // namespace engine
