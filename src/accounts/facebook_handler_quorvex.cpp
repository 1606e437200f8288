/*
 * Signs the player in to Facebook, fetches their name and picture, shares the game's link and logs
 * application events. Login stores its purpose in signIn, and the answers then run in a chain:
 * AuthCallback starts the picture and name requests, and NameCallBack ends the login through
 * OnFacebookAuthenticated, which reports to LoginHandler or opens the share. The picture takes its
 * own path through ProfilePictureCallback and DownloadPicture, and the login never waits for it.
 * Events are logged only once OnInitComplete has set isInitialized.
 */
#include "accounts/facebook_handler_quorvex.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <span>

#include "accounts/login_handler.h"
#include "ads/bridge_manager_quorvex.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "engine/render/image_io.h"
#include "engine/store/player_prefs.h"
#include "framework/game_constants.h"
#include "framework/main_thread.h"
#include "framework/native_toast.h"
#include "framework/plugin_manager.h"
#include "framework/quorvex_lib_handler_quorvex.h"
#include "framework/server_data_handler.h"

namespace accounts {
namespace {

// Only a plain web address may be fetched: a graph answer is outside input, and a file:// or
// jar: address would read the device's own files.
bool IsWebAddress(const std::string& link) {
  // Without a colon the whole link becomes the scheme, so a bare "http" gets past the next test
  // and is refused by the "://" one.
  std::string scheme = link.substr(0, link.find(':'));
  std::ranges::transform(scheme, scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "http" && scheme != "https") return false;
  if (!link.substr(scheme.size()).starts_with("://") || link.size() <= scheme.size() + 3) return false;
  // Spaces, control characters and DEL are refused anywhere in the link; the unsigned char
  // parameter keeps bytes above 0x7f from comparing as negative.
  return std::ranges::none_of(link, [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

// A graph answer's raw text as a JSON object; empty when it is not one.
nlohmann::json ParseObject(const std::string& raw, const char* what) {
  // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
  // takes the same path as a wrong type.
  nlohmann::json parsed = nlohmann::json::parse(raw, nullptr, false);
  if (parsed.is_object()) return parsed;
  engine::Log::Error(std::string("Facebook ") + what + " answer is not a JSON object; it is ignored");
  return nlohmann::json::object();
}

}  // namespace

// The result is captured by value, because the SDK's reference need not outlive its callback while
// the step runs later. The handler is looked up through the Ref inside the main-thread call, so
// one destroyed in between is skipped.
template <class Result>
std::function<void(const Result&)> FacebookHandler_Quorvex::OnMainThread(
    void (FacebookHandler_Quorvex::*step)(const Result&)) {
  engine::Ref<FacebookHandler_Quorvex> self(this);
  return [self, step](const Result& result) {
    framework::MainThread::Call([self, step, result] {
      if (FacebookHandler_Quorvex* handler = self.get()) (handler->*step)(result);
    });
  };
}

// A missing PluginManager counts as offline.
bool FacebookHandler_Quorvex::Connected() const {
  return framework::PluginManager::Instance && framework::PluginManager::Instance->isInternetAvailable;
}

void FacebookHandler_Quorvex::Initialize() {
  engine::Log::Info("FacebookHandler_Quorvex Initialize");
  platform::FacebookSdk& sdk = platform::FacebookSdk::Get();
  // An SDK that is already running gets no second Init; the completion step runs directly instead.
  if (sdk.IsInitialized()) {
    OnInitComplete();
    return;
  }
  engine::Ref<FacebookHandler_Quorvex> self(this);
  sdk.Init([self] {
    framework::MainThread::Call([self] {
      if (FacebookHandler_Quorvex* handler = self.get()) handler->OnInitComplete();
    });
  });
}

void FacebookHandler_Quorvex::OnInitComplete() {
  platform::FacebookSdk& sdk = platform::FacebookSdk::Get();
  sdk.ActivateApp();
  isInitialized = true;
  // A player still signed in from an earlier run sees their picture again without logging in.
  const bool signedInHere =
      engine::PlayerPrefs::GetInt(framework::GameConstants::LOGIN_TYPE, LoginHandler::kNotLoggedIn) ==
      static_cast<int>(LoginHandler::LoginType::FACEBOOK);
  // The check for an existing picture keeps a repeated Initialize from fetching it again.
  if (signedInHere && sdk.IsLoggedIn() && Connected() && !PlayerProfilePic) RequestProfilePicture();
}

void FacebookHandler_Quorvex::Login(SignIn type) {
  platform::FacebookSdk& sdk = platform::FacebookSdk::Get();
  auto* bridge = framework::QuorvexLibHandler_Quorvex::Instance.get();
  // Without the Facebook app on the device the share dialog is switched to its web form. This
  // happens before the connection check, so it holds even when the login stops there; without a
  // bridge the mode is left as it was.
  if (bridge && !bridge->IsGameAlreadyInstalled(framework::GameConstants::FB_PACKAGENAME)) {
    sdk.SetShareDialogMode(platform::FacebookSdk::kShareDialogWeb);
  }
  if (!Connected()) {
    if (framework::PluginManager::Instance) {
      framework::PluginManager::Instance->ShowToast("Internet Not Available");
    } else {
      framework::NativeToast::Show("Internet Not Available");
    }
    return;
  }
  // The SDK's answers don't carry the purpose of the login, so it is kept here for AuthCallback
  // and NameCallBack to read.
  signIn = type;
  // An existing session skips both the login dialog and the name request, so userName keeps
  // whatever it held.
  if (sdk.IsLoggedIn()) {
    RequestProfilePicture();
    OnFacebookAuthenticated(signIn);
    return;
  }
  sdk.LogInWithReadPermissions({"public_profile", "email", "user_friends"},
                               OnMainThread<platform::FacebookLoginResult>(&FacebookHandler_Quorvex::AuthCallback));
}

void FacebookHandler_Quorvex::AuthCallback(const platform::FacebookLoginResult& result) {
  // The SDK's session decides success; the result only supplies the reason for the log.
  if (!platform::FacebookSdk::Get().IsLoggedIn()) {
    engine::Log::Info("Facebook login ended without a session: " + (result.cancelled ? "cancelled" : result.error));
    OnFacebookAuthenticationFailed(signIn);
    return;
  }
  if (Connected()) RequestProfilePicture();
  // This runs even when offline, because only NameCallBack completes a fresh login; skipping it
  // would leave LoginHandler without an answer.
  RequestName();
}

void FacebookHandler_Quorvex::RequestName() {
  platform::FacebookSdk::Get().API(kNameQuery,
                                   OnMainThread<platform::FacebookGraphResult>(&FacebookHandler_Quorvex::NameCallBack));
}

void FacebookHandler_Quorvex::NameCallBack(const platform::FacebookGraphResult& result) {
  if (!result.error.empty()) {
    engine::Log::Error("Facebook name request failed: " + result.error);
  } else {
    const nlohmann::json answer = ParseObject(result.rawResult, "name");
    if (answer.contains("name") && answer["name"].is_string()) {
      userName = answer["name"].get<std::string>();
    } else {
      engine::Log::Error("Facebook name answer has no name; the player's name stays unset");
    }
  }
  // The login is complete whatever the name answer said.
  OnFacebookAuthenticated(signIn);
}

void FacebookHandler_Quorvex::RequestProfilePicture() {
  platform::FacebookSdk::Get().API(
      kPictureQuery, OnMainThread<platform::FacebookGraphResult>(&FacebookHandler_Quorvex::ProfilePictureCallback));
}

void FacebookHandler_Quorvex::ProfilePictureCallback(const platform::FacebookGraphResult& result) {
  if (!result.error.empty()) {
    engine::Log::Error("Facebook profile picture request failed: " + result.error);
    return;
  }
  const nlohmann::json answer = ParseObject(result.rawResult, "picture");
  std::string link;
  // The expected shape is {"data":{"url":"..."}}; any other leaves link empty, which IsWebAddress
  // refuses.
  if (auto data = answer.find("data"); data != answer.end() && data->is_object()) {
    if (auto url = data->find("url"); url != data->end() && url->is_string()) link = url->get<std::string>();
  }
  if (!IsWebAddress(link)) {
    engine::Log::Error("Facebook profile picture answer has no http or https address; no picture is loaded");
    return;
  }
  StartCoroutine(DownloadPicture(link));
}

// The link is taken by value so that the coroutine owns it: the caller's string is gone once
// ProfilePictureCallback returns, while the download may still be waiting.
engine::Coroutine FacebookHandler_Quorvex::DownloadPicture(std::string link) {
  engine::RequestOptions options;
  options.timeoutSeconds = kPictureTimeOut;
  options.maxBodyBytes = kMaxPictureBytes;
  auto request = engine::WebRequest::Get(link, options);
  co_await request;
  if (request->isError()) {
    engine::Log::Error("Facebook profile picture could not be downloaded: " + request->error());
    co_return;
  }
  // The body is only borrowed from the request, which this coroutine keeps alive until decoding is
  // done.
  const std::string& body = request->text();
  auto texture = engine::DecodeImage(std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()),
                                     "the Facebook profile picture");
  // DecodeImage has said why a picture was refused.
  if (texture) MyPictureCallback(std::move(texture));
}

// The texture must not be null. After the move only PlayerProfilePic holds it, so the size is read
// from there.
void FacebookHandler_Quorvex::MyPictureCallback(std::shared_ptr<engine::Texture> texture) {
  PlayerProfilePic = std::move(texture);
  engine::Log::Info("Facebook Profile Picture Loaded:::" + std::to_string(PlayerProfilePic->width()) + "x" +
                    std::to_string(PlayerProfilePic->height()));
}

void FacebookHandler_Quorvex::OnFacebookAuthenticated(SignIn type) {
  switch (type) {
    case SignIn::SHARE:
    case SignIn::SHAREPOPUP: {
      engine::Ref<FacebookHandler_Quorvex> self(this);
      framework::MainThread::Call([self] {
        if (FacebookHandler_Quorvex* handler = self.get()) handler->ShareLink();
      });
      break;
    }
    case SignIn::Authenticattion:
      if (LoginHandler::Instance) LoginHandler::Instance->OnAuthenticationFinished(true);
      break;
    case SignIn::NONE:
      break;
  }
}

// A failed login made for sharing ends silently; only the login page is told.
void FacebookHandler_Quorvex::OnFacebookAuthenticationFailed(SignIn type) {
  if (type == SignIn::Authenticattion && LoginHandler::Instance)
    LoginHandler::Instance->OnAuthenticationFinished(false);
}

void FacebookHandler_Quorvex::ShareLink() {
  const auto* data = framework::ServerDataHandler::Instance.get();
  // Until the configuration has been loaded there is no link to share, and the call does nothing.
  if (!data || !data->BaseData) return;
  const std::optional<std::string>& link = data->BaseData->Share.FacebookShare;
  if (!link) {
    engine::Log::Error("The configuration has no FacebookShare link; nothing was shared");
    return;
  }
  platform::FacebookSdk::Get().ShareLink(
      *link, "", "", "", OnMainThread<platform::FacebookShareResult>(&FacebookHandler_Quorvex::ShareCallback));
}

void FacebookHandler_Quorvex::ShareCallback(const platform::FacebookShareResult& result) {
  // A cancelled share normally has no error text, so it is logged but shows no toast.
  if (!result.error.empty() && framework::PluginManager::Instance) {
    framework::PluginManager::Instance->ShowToast(result.error);
  }
  if (!result.error.empty() || result.cancelled) {
    engine::Log::Error("Facebook share did not go out: " +
                       (result.cancelled ? std::string("cancelled") : result.error));
    return;
  }
  // Reached only when the share had neither an error nor a cancellation.
  if (ads::BridgeManager_Quorvex::Instance) ads::BridgeManager_Quorvex::Instance->OnFacebookShare(true);
}

void FacebookHandler_Quorvex::SignOut() {
  platform::FacebookSdk& sdk = platform::FacebookSdk::Get();
  if (sdk.IsLoggedIn()) sdk.LogOut();
}

platform::SocialAppEventsService& FacebookHandler_Quorvex::AppEvents() {
  // The service is created on first use, so an appEvents set earlier is kept.
  if (!appEvents)
    appEvents = std::make_shared<platform::SocialAppEventsService>(engine::Application::persistentDataPath());
  return *appEvents;
}

void FacebookHandler_Quorvex::LogEvent(const std::string& eventName) {
  // Events that come too early are not queued, and they don't create the service either.
  if (isInitialized) AppEvents().LogAppEvent(eventName, 1, {});
}

void FacebookHandler_Quorvex::LogEvent(const std::string& eventName, int levelNo) {
  // The event's name is also the parameter's key: LogEvent("LevelUp", 5) sends a value of 1 with
  // {"LevelUp": 5}.
  if (isInitialized) AppEvents().LogAppEvent(eventName, 1, {{eventName, levelNo}});
}

}  // namespace accounts
