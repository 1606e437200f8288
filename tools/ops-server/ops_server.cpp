/*
 * Answers the game endpoints over HTTP or HTTPS, along with statistics and token-protected
 * administration. Prepare builds everything in a fixed order and registers the routes last. A
 * request that reaches routing first passes BeforeRouting, which counts it and may answer a GET
 * with a fault; otherwise a handler answers, and LogRequest then writes a line from the
 * thread-local state BeforeRouting left. Run blocks in the accept loop, Start runs it on a thread
 * of its own, and Stop wakes sleeping requests before ending it.
 */
#include "ops-server/ops_server.h"

#include <sys/socket.h>

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/store/atomic_file.h"
#include "framework/server_data_records.h"
#include "ops-server/exit_page.h"
#include "ops-server/names.h"
#include "ops-server/pictures.h"
#include "ops-server/publisher_games.h"
#include "ops-server/share_page.h"

namespace ops {
namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

// Request bodies above this are refused by httplib itself, before a handler sees them.
constexpr std::size_t kMaxUpload = 1024 * 1024;
constexpr std::size_t kMaxServedFile = 16 * 1024 * 1024;

// httplib listens with a backlog of 5, so a burst of new players' connections would see SYNs
// dropped and retried a second later. Listening again on the bound socket widens the queue.
template <class Base>
class WideBacklog : public Base {
 public:
  using Base::Base;
  // Works only once the socket is bound. The subclass is there to reach svr_sock_, which httplib
  // does not expose publicly.
  void Widen() { ::listen(this->svr_sock_.load(), SOMAXCONN); }
};

// When the request being handled on this thread arrived, and the fault it met, for its log line.
thread_local Clock::time_point requestStart;
// httplib takes a request from pre-routing to the logger on one worker thread, so thread-local
// values can carry it across. LogRequest clears both, as the thread goes on to other requests.
thread_local Fault requestFault;

// Used only for answers made by faults; the normal handlers name their own types.
std::string_view ContentTypeOf(Endpoint endpoint) {
  switch (endpoint) {
    case Endpoint::Common:
    case Endpoint::Base:
      return "application/json";
    case Endpoint::Ads:
      return "image/jpeg";
    case Endpoint::Exit:
      return "text/html";
    default:
      return "text/plain";
  }
}

void Answer(httplib::Response& response, int status, const json& body) {
  response.status = status;
  response.set_content(body.dump() + "\n", "application/json");
}

// A wildcard address names no host to put in a URL, so loopback stands in, which works only for
// clients on this machine; others need publicUrl. IPv6 addresses get brackets to keep their colons
// apart from the port: "::1" with port 8080 becomes "[::1]:8080".
std::string HostForUrl(const std::string& bind) {
  if (bind == "0.0.0.0" || bind.empty()) return "127.0.0.1";
  if (bind == "::") return "[::1]";
  if (bind.find(':') != std::string::npos) return "[" + bind + "]";
  return bind;
}

// Writes absolute links into the documents, so base must already hold the final scheme, host and
// port.
DocumentStore::Starting StartingDocuments(const std::string& base) {
  framework::TemplateValues values;
  values.contentServer = base;
  values.exitPage = base + "/exit/" + kLandscapeExitPage + ".html";
  // There is no bounds check here: values.otherGames must have room for every entry of
  // kOtherGames.
  for (std::size_t i = 0; i < kOtherGames.size(); ++i) values.otherGames[i] = kOtherGames[i];
  values.advertisedGame = kAdvertisedGame;
  values.moreGames = kAdvertisedGame;
  values.facebookShare = base + "/share/facebook.html";
  values.whatsAppShare = base + "/share/whatsapp.html";
  values.twitterShare = base + "/share/twitter.html";
  values.gameName = kServedGameName;

  framework::BaseData served = framework::TemplateBaseData(values);
  // The house ad first, so that the first start shows it.
  served.MenuAds = {framework::ADS::QUORVEX, framework::ADS::ADMOB};
  DocumentStore::Starting starting;
  starting.common = framework::ToJson(framework::TemplateCommonData(values)).dump(2) + "\n";
  starting.base[std::string(kServedGame)] = framework::ToJson(served).dump(2) + "\n";
  return starting;
}

}  // namespace

// When Prepare fails, the half-built server is destroyed on return. Its destructor calls Stop,
// which therefore has to cope with http_ still being null.
std::unique_ptr<OpsServer> OpsServer::Create(const ServerOptions& options, LogLine log, std::string& error) {
  std::unique_ptr<OpsServer> server(new OpsServer(std::move(log)));
  if (!server->Prepare(options, error)) return nullptr;
  return server;
}

bool OpsServer::Prepare(const ServerOptions& options, std::string& error) {
  data_ = options.data;
  std::error_code made;
  // The empty name stands for the data folder itself. Folders that already exist are no error, so
  // a restart passes through here unchanged.
  for (const char* folder : {"", "ads", "exit", "share", "documents"}) {
    std::filesystem::create_directories(data_ / folder, made);
    if (made) {
      error = "cannot make " + (data_ / folder).string() + ": " + made.message();
      return false;
    }
  }

  const std::filesystem::path tokenFile =
      options.adminTokenFile.empty() ? data_ / "admin-token" : options.adminTokenFile;
  // Only the default place goes through LoadOrCreate; a file named in the options is loaded and
  // nothing more.
  token_ =
      options.adminTokenFile.empty() ? AdminToken::LoadOrCreate(tokenFile, error) : AdminToken::Load(tokenFile, error);
  if (!token_) return false;

  installs_ = InstallCounter::Open(data_ / "installs.db", log_, error);
  if (!installs_) return false;

  std::string scheme = "http";
  std::function<void()> widenBacklog;
  if (!options.cert.empty()) {
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    auto secure = std::make_unique<WideBacklog<httplib::SSLServer>>(options.cert.c_str(), options.key.c_str());
    if (!secure->is_valid()) {
      error = "cannot serve HTTPS with " + options.cert.string() + " and " + options.key.string();
      return false;
    }
    // Widen belongs to the concrete class, so the pointer is taken before http_ takes ownership.
    // The move leaves the object where it is, and the pointer stays valid.
    widenBacklog = [server = secure.get()] { server->Widen(); };
    http_ = std::move(secure);
    scheme = "https";
#else
    error = "this build of the server has no HTTPS support";
    return false;
#endif
  } else {
    auto plain = std::make_unique<WideBacklog<httplib::Server>>();
    widenBacklog = [server = plain.get()] { server->Widen(); };
    http_ = std::move(plain);
  }

  const std::size_t threads = static_cast<std::size_t>(options.threads);
  // httplib owns the pool returned here. An open keep-alive connection holds one of its threads,
  // and so does a slow fault while it sleeps, so this number limits how many clients are served at
  // once.
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  http_->set_tcp_nodelay(true);  // headers and body go out in two writes
  // Set high so that a busy client is not made to reconnect after a few requests.
  http_->set_keep_alive_max_count(100000);
  http_->set_payload_max_length(kMaxUpload);
  // Port 0 lets the system choose, and the chosen number is kept in port_. A failed bind gives -1
  // on either branch, so one check below covers both.
  port_ = options.port == 0 ? http_->bind_to_any_port(options.bind)
                            : (http_->bind_to_port(options.bind, options.port) ? options.port : -1);
  if (port_ <= 0) {
    error = "cannot listen on " + options.bind + ":" + std::to_string(options.port);
    return false;
  }
  // From here connections can queue, but nothing is answered until the accept loop runs, by which
  // time the routes are in place.
  widenBacklog();
  baseUrl_ = options.publicUrl.empty() ? scheme + "://" + HostForUrl(options.bind) + ":" + std::to_string(port_)
                                       : options.publicUrl;

  // Has to follow the bind: with port 0 the base URL written into the starting documents is not
  // known before it.
  documents_ = std::make_unique<DocumentStore>(data_ / "documents", StartingDocuments(baseUrl_), log_);
  if (!EnsurePictures(data_ / "ads", log_, error) || !EnsureExitPages(data_ / "exit", error) ||
      !EnsureSharePages(data_ / "share", error)) {
    return false;
  }
  for (const auto& [endpoint, fault] : options.faults) faults_.Set(endpoint, fault);
  AddRoutes();
  return true;
}

// After Start, the thread must be joined before the members go, because the handlers capture this
// and use them.
OpsServer::~OpsServer() { Stop(); }

// The patterns must match the whole path, and [^/]+ keeps the captured name to one segment, which
// handlers read as matches[1]. The capture takes nearly any character, so each handler checks the
// name before using it.
void OpsServer::AddRoutes() {
  http_->set_pre_routing_handler(
      [this](const auto& request, auto& response) { return BeforeRouting(request, response); });
  http_->set_logger([this](const auto& request, const auto& response) { LogRequest(request, response); });

  http_->Get("/generate_204", [](const auto&, auto& response) { response.status = 204; });
  http_->Get("/time.php", [this](const auto&, auto& response) { GetTime(response); });
  http_->Get("/gamedownload/installcount.php",
             [this](const auto& request, auto& response) { CountInstall(request, response); });
  http_->Get("/config/common.json",
             [this](const auto&, auto& response) { response.set_content(documents_->Common(), "application/json"); });
  http_->Put("/config/common.json",
             [this](const auto& request, auto& response) { PutDocument(request, response, true); });
  http_->Get(R"(/config/([^/]+)/base\.json)",
             [this](const auto& request, auto& response) { GetBase(request, response); });
  http_->Put(R"(/config/([^/]+)/base\.json)",
             [this](const auto& request, auto& response) { PutDocument(request, response, false); });
  http_->Get(R"(/ads/([^/]+)\.jpg)",
             [this](const auto& request, auto& response) { GetFile(request, response, "ads", ".jpg", "image/jpeg"); });
  http_->Get(R"(/exit/([^/]+)\.html)", [this](const auto& request, auto& response) {
    GetFile(request, response, "exit", ".html", "text/html; charset=utf-8");
  });
  http_->Get(R"(/share/([^/]+)\.html)", [this](const auto& request, auto& response) {
    GetFile(request, response, "share", ".html", "text/html; charset=utf-8");
  });
  http_->Get("/stats", [this](const auto&, auto& response) { GetStats(response); });
  http_->Post("/admin/fault", [this](const auto& request, auto& response) { SetFault(request, response); });
}

httplib::Server::HandlerResponse OpsServer::BeforeRouting(const httplib::Request& request,
                                                          httplib::Response& response) {
  requestStart = Clock::now();
  const Endpoint endpoint = EndpointOfPath(request.path);
  // Counted before any fault is played, so failed and dropped requests show in the statistics too.
  // Relaxed order is enough, since no other data depends on these counters.
  requests_[static_cast<std::size_t>(endpoint)].fetch_add(1, std::memory_order_relaxed);
  // Faults touch GETs only, so the POST that lifts a fault and the document PUTs keep working
  // whatever is set.
  if (request.method != "GET") return httplib::Server::HandlerResponse::Unhandled;
  // This is a copy, so a change made by the admin endpoint while this request sleeps does not
  // alter it.
  const Fault fault = faults_.Get(endpoint);
  requestFault = fault;
  const bool played =
      PlayFault(fault, request, response, ContentTypeOf(endpoint), [this](double seconds) { return Sleep(seconds); });
  // Handled makes httplib skip the routes. A slow fault comes back as Unhandled after its wait,
  // and the normal handler then answers.
  return played ? httplib::Server::HandlerResponse::Handled : httplib::Server::HandlerResponse::Unhandled;
}

void OpsServer::LogRequest(const httplib::Request& request, const httplib::Response& response) {
  // httplib refuses some requests (a malformed line, a body too large) before routing them.
  char line[64];
  // A zero start means BeforeRouting did not run for this request, so there is no time to show.
  if (requestStart == Clock::time_point()) {
    std::snprintf(line, sizeof line, " %d - ms", response.status);
  } else {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - requestStart).count();
    std::snprintf(line, sizeof line, " %d %.2f ms", response.status, ms);
  }
  const std::string fault = requestFault.kind == Fault::Kind::None ? "" : " fault " + FaultText(requestFault);
  // Without this reset, a later request refused before routing would be logged with this one's
  // start and fault.
  requestStart = Clock::time_point();
  requestFault = Fault();
  log_(request.method + " " + request.path + line + fault);
}

// Writes the refusal itself, so callers just return on false. A missing token gets 401 with a
// Bearer challenge, a wrong one 403.
bool OpsServer::Authorised(const httplib::Request& request, httplib::Response& response) {
  switch (token_->Verify(request.get_header_value("Authorization"))) {
    case AdminToken::Check::Accepted:
      return true;
    case AdminToken::Check::Missing:
      response.set_header("WWW-Authenticate", "Bearer");
      Answer(response, 401, {{"error", "this needs the admin token: Authorization: Bearer <token>"}});
      return false;
    case AdminToken::Check::Refused:
      break;
  }
  Answer(response, 403, {{"error", "wrong admin token"}});
  return false;
}

bool OpsServer::Sleep(double seconds) {
  std::unique_lock lock(stopMutex_);
  // wait_for returns the predicate's last value: true once the server is stopping, false when the
  // time ran out. The negation turns that into true for a full sleep. The lock is released while
  // waiting, so sleeping requests do not hold each other up.
  return !stopped_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

void OpsServer::GetTime(httplib::Response& response) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime would return a buffer shared by all threads, which another request could overwrite.
  // The text below takes 19 characters and a terminator, well within 32.
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d-%m-%Y#%H:%M:%S", &local);
  response.set_content(text, "text/plain");
}

void OpsServer::CountInstall(const httplib::Request& request, httplib::Response& response) {
  // A missing parameter comes back as an empty string, which fails the check and gets the same 400
  // as a malformed one.
  const std::string game = request.get_param_value("gamesid");
  if (!IsApplicationIdentifier(game)) {
    response.status = 400;
    response.set_content("gamesid must be an application identifier\n", "text/plain");
    return;
  }
  // Blocks until the batch holding this increment has been committed or has failed, so "counted"
  // is never sent early.
  if (!installs_->Count(game)) {
    log_("install counts: the count for " + game + " could not be stored");
    response.status = 500;
    response.set_content("not counted\n", "text/plain");
    return;
  }
  response.set_content("counted\n", "text/plain");
}

void OpsServer::GetBase(const httplib::Request& request, httplib::Response& response) {
  const std::string game = request.matches[1];
  if (!IsApplicationIdentifier(game)) {
    Answer(response, 400, {{"error", "not an application identifier"}});
    return;
  }
  const auto document = documents_->Base(game);
  // A well-formed identifier without a document gets 404, unlike the 400 for one that could not
  // name a game.
  if (!document) {
    Answer(response, 404, {{"error", "no document for this game"}});
    return;
  }
  response.set_content(*document, "application/json");
}

void OpsServer::PutDocument(const httplib::Request& request, httplib::Response& response, bool common) {
  // Comes before the name and the body are looked at, so a caller without the token learns nothing
  // about either.
  if (!Authorised(request, response)) return;
  // The common route captures nothing, so matches[1] may be read only for a game's document.
  const std::string game = common ? std::string() : std::string(request.matches[1]);
  if (!common && !IsApplicationIdentifier(game)) {
    Answer(response, 400, {{"error", "not an application identifier"}});
    return;
  }
  const DocumentStore::Outcome outcome =
      common ? documents_->PutCommon(request.body) : documents_->PutBase(game, request.body);
  // Faults in the document are the sender's to mend and go back in full with 400. A storage
  // failure is the server's: its detail goes to the log and the client gets a bare 500.
  if (!outcome.faults.empty()) {
    Answer(response, 400, {{"error", "the document does not read"}, {"faults", outcome.faults}});
  } else if (!outcome.stored) {
    log_("documents: " + request.path + " could not be stored: " + outcome.error);
    Answer(response, 500, {{"error", "the document could not be stored"}});
  } else {
    log_("documents: " + request.path + " replaced");
    Answer(response, 200, {{"stored", request.path}});
  }
}

void OpsServer::GetFile(const httplib::Request& request, httplib::Response& response, const char* folder,
                        const char* extension, const char* contentType) {
  const std::string name = request.matches[1];
  // The check allows neither '.' nor '/', so the path built below stays directly inside the folder
  // and ends in the given extension: "facebook" in "share" gives share/facebook.html.
  if (!IsResourceName(name)) {
    response.status = 400;
    response.set_content("bad name\n", "text/plain");
    return;
  }
  std::string bytes, error;
  // A read that fails for whatever reason is answered with 404.
  if (!engine::ReadWholeFile(data_ / folder / (name + extension), bytes, kMaxServedFile, &error)) {
    response.status = 404;
    response.set_content("not found\n", "text/plain");
    return;
  }
  response.set_content(std::move(bytes), contentType);
}

void OpsServer::GetStats(httplib::Response& response) {
  // Starting from json::object() makes an empty section print as {} instead of null.
  json installs = json::object();
  for (const auto& [game, count] : installs_->Counts()) installs[game] = count;
  json requests = json::object();
  // Relies on the endpoint values running from 0 to kEndpointCount - 1, the same indexes
  // BeforeRouting uses. The request for these statistics is already counted. Each counter is read
  // on its own, so the figures are no single snapshot under load.
  for (std::size_t i = 0; i < kEndpointCount; ++i) {
    requests[std::string(EndpointName(static_cast<Endpoint>(i)))] = requests_[i].load(std::memory_order_relaxed);
  }
  json faults = json::object();
  for (const Endpoint endpoint : kGameEndpoints) {
    const Fault fault = faults_.Get(endpoint);
    if (fault.kind != Fault::Kind::None) faults[std::string(EndpointName(endpoint))] = FaultText(fault);
  }
  Answer(response, 200, {{"installs", installs}, {"requests", requests}, {"faults", faults}});
}

void OpsServer::SetFault(const httplib::Request& request, httplib::Response& response) {
  if (!Authorised(request, response)) return;
  // With exceptions off, malformed JSON gives a discarded value. That is no object, so both
  // lookups below come back empty and the answer is the ordinary 400.
  const json body = json::parse(request.body, nullptr, false);
  const auto text = [&](const char* key) -> std::optional<std::string> {
    // The order matters: contains must hold before body[key] is read, because operator[] on a
    // const json needs the key to exist.
    if (!body.is_object() || !body.contains(key) || !body[key].is_string()) return std::nullopt;
    return body[key].get<std::string>();
  };
  const auto endpointName = text("endpoint");
  const auto faultText = text("fault");
  const auto endpoint = endpointName ? GameEndpointNamed(*endpointName) : std::nullopt;
  const auto fault = faultText ? ParseFault(*faultText) : std::nullopt;
  if (!endpoint || !fault) {
    Answer(response, 400,
           {{"error",
             "wants {\"endpoint\": probe|time|installcount|common|base|ads|exit, \"fault\": "
             "down|500|slow:SECONDS|garbage|oversize[:MiB]|truncated|none}"}});
    return;
  }
  faults_.Set(*endpoint, *fault);
  log_("faults: " + *endpointName + " now " + FaultText(*fault));
  Answer(response, 200, {{"endpoint", *endpointName}, {"fault", FaultText(*fault)}});
}

// Blocks until Stop is called or listening fails; Prepare must have bound the socket first.
void OpsServer::Run() { http_->listen_after_bind(); }

// Returns once the server can be stopped. ended_ covers a loop that fails at once, for which
// is_running might never be seen as true and the wait below would not end.
void OpsServer::Start() {
  thread_ = std::thread([this] {
    Run();
    ended_ = true;
  });
  // stop() is ignored until the accept loop runs.
  while (!http_->is_running() && !ended_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// May be called again, as the destructor does: a joined thread is no longer joinable. After Start
// it must not be called from a request handler, since the join would wait for that handler to
// finish.
void OpsServer::Stop() {
  if (!http_) return;
  {
    // Setting the flag under the mutex keeps a request in Sleep from testing it just before the
    // change and then missing the notification.
    std::lock_guard lock(stopMutex_);
    stopping_ = true;
  }
  // Comes before the join because the accept loop waits for its workers on the way out, and a
  // request in a long slow fault would hold it up.
  stopped_.notify_all();
  http_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace ops
