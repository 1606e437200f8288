/*
 * Carries out web transfers with libcurl's multi interface, without a thread of its own: transfers
 * advance only while Run is being called. Start configures an easy handle and files it in active_;
 * Run drives them all, and CollectFinished turns completed ones into outcomes and frees their
 * handles. A transfer that cannot start is noted in failedToStart_ and reported by the next Run,
 * so callers learn of every failure the same way. Body bytes go straight into the transfer's
 * ResponseBody, which must live until the transfer ends or is cancelled.
 */
#include "engine/net/curl_web_backend.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <mutex>
#include <string_view>

#include "engine/core/application.h"

namespace engine {
namespace {

constexpr long kMaxRedirects = 10;

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  const size_t bytes = size * count;
  // Returning less than given makes libcurl abort the transfer.
  return static_cast<ResponseBody*>(user)->Append(data, bytes) ? bytes : 0;
}

// Converts to whole milliseconds between 1 and 24 hours. Zero, negative and NaN all fail the `> 0`
// test and get the longest time. The lower bound matters because libcurl reads 0 as its default or
// no limit: 0.0002 s would round to 0 and becomes 1.
long Milliseconds(double seconds) {
  constexpr double kLongestMs = 24.0 * 3600 * 1000;
  if (!(seconds > 0)) return static_cast<long>(kLongestMs);
  return std::max(1L, std::lround(std::min(seconds * 1000.0, kLongestMs)));
}

// Ignores case in the URL, since "HTTPS:" names the same scheme.
bool IsHttps(const std::string& url) {
  constexpr std::string_view kScheme = "https:";
  return url.size() >= kScheme.size() && std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char s, char u) {
           return std::tolower(static_cast<unsigned char>(u)) == s;
         });
}

// libcurl's global setup belongs before any other use of it and is needed once per process,
// however many backends are made.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlWebBackend::CurlWebBackend(std::filesystem::path trustedCertificates)
    : trustedCertificates_(std::move(trustedCertificates)) {
  InitCurlOnce();
  multi_ = curl_multi_init();
}

CurlWebBackend::~CurlWebBackend() {
  // Easy handles are detached and freed before the multi handle they belong to.
  for (auto& [easy, active] : active_) {
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
  }
  if (multi_) curl_multi_cleanup(multi_);
}

void CurlWebBackend::Start(const WebTransfer& transfer) {
  CURL* easy = multi_ ? curl_easy_init() : nullptr;
  if (!easy) {
    failedToStart_.push_back({transfer.id, 0, "web transport unavailable"});
    return;
  }
  // Allocated separately so the address of errorText, given to libcurl below, stays the same when
  // the entry moves into the map.
  auto active = std::make_unique<Active>();
  active->id = transfer.id;
  active->body = transfer.body;
  static const std::string userAgent = "HighwayThrottle/" + Application::version();

  curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str());
  // Only the web: a redirect must never turn a request into a read of a local file, nor a request
  // begun over TLS into one anybody on the way can read or change.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(transfer.url) ? "https" : "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // With no path given, libcurl keeps its default certificates.
  if (!trustedCertificates_.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, trustedCertificates_.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.body);
  // A declared length over the cap is refused before any byte arrives; the write callback catches
  // the rest.
  const uint64_t cap = std::min<uint64_t>(transfer.body->maxBytes(), std::numeric_limits<curl_off_t>::max());
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, active->errorText.data());
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(transfer.timeoutSeconds));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(transfer.connectTimeoutSeconds));
  // libcurl counts the low-speed time in whole seconds.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, Milliseconds(transfer.lowSpeedSeconds) / 1000));
  // At least 1 for both low-speed values, as 0 would switch the check off.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, transfer.lowSpeedBytesPerSecond));

  // A handle that was not added is not in active_, so it has to be freed here.
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    failedToStart_.push_back({transfer.id, 0, "web transport unavailable"});
    return;
  }
  active_.emplace(easy, std::move(active));
}

// Drops the transfer wherever it is waiting, and no outcome follows for it. An unknown id, or one
// already reported, does nothing.
void CurlWebBackend::Cancel(uint64_t id) {
  std::erase_if(failedToStart_, [id](const WebOutcome& outcome) { return outcome.id == id; });
  auto it = std::find_if(active_.begin(), active_.end(), [id](const auto& entry) { return entry.second->id == id; });
  if (it == active_.end()) return;
  curl_multi_remove_handle(multi_, it->first);
  curl_easy_cleanup(it->first);
  active_.erase(it);
}

void CurlWebBackend::Run(std::chrono::milliseconds maxWait, std::vector<WebOutcome>& finished) {
  for (auto& f : failedToStart_) finished.push_back(std::move(f));
  failedToStart_.clear();
  // Returns at once when idle, without using up maxWait.
  if (active_.empty()) return;

  int running = 0;
  curl_multi_perform(multi_, &running);
  CollectFinished(finished);
  // Waits only if there is nothing to hand over yet; entries the caller left in `finished` also
  // skip the wait.
  if (!finished.empty() || active_.empty()) return;
  // Ends on network activity, after maxWait, or when Wake is called, which libcurl allows from
  // another thread.
  curl_multi_poll(multi_, nullptr, 0, static_cast<int>(maxWait.count()), nullptr);
  curl_multi_perform(multi_, &running);
  CollectFinished(finished);
}

void CurlWebBackend::Wake() {
  if (multi_) curl_multi_wakeup(multi_);
}

void CurlWebBackend::CollectFinished(std::vector<WebOutcome>& finished) {
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* easy = msg->easy_handle;
    auto it = active_.find(easy);
    if (it == active_.end()) continue;
    const Active& active = *it->second;

    WebOutcome outcome;
    outcome.id = active.id;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome.responseCode);
    // Copied now because removing the handle below invalidates the message.
    const CURLcode result = msg->data.result;
    if (result == CURLE_FILESIZE_EXCEEDED) {
      outcome.error = "body too large (limit " + std::to_string(active.body->maxBytes()) + " bytes)";
    } else if (result != CURLE_OK) {
      // libcurl's detailed text is preferred, with the generic one if it wrote none. An HTTP
      // status such as 404 is not an error here: the outcome carries the code and an empty error.
      outcome.error = active.errorText[0] ? active.errorText.data() : curl_easy_strerror(result);
    }
    finished.push_back(std::move(outcome));

    // Comes last, since `active` and the error text are gone once the entry is erased.
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    active_.erase(it);
  }
}

}  // namespace engine
