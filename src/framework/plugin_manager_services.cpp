// The hub's trusted time, version check, store pages and its forwarding to the other handlers.

#include <algorithm>

#include "accounts/game_data_handler.h"
#include "accounts/google_play_games_handler.h"
#include "ads/bridge_manager_quorvex.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/web_request.h"
#include "framework/plugin_manager.h"
#include "framework/native_toast.h"
#include "framework/quorvex_lib_handler_quorvex.h"
#include "framework/server_data_handler.h"
#include "platform/store_launcher.h"

namespace framework {
namespace {

// A time reply is one short line; anything longer is not one.
constexpr size_t kMaxTimeReplyBytes = 256;

// What a strange reply looked like, safe to put in a log line.
std::string Printable(const std::string& text) {
  // Keeps at most 40 characters and turns anything outside printable ASCII into '?', so a line
  // break in the reply cannot split the log line. A reply of 50 characters becomes its first 40
  // followed by "...".
  std::string out;
  for (const char c : text.substr(0, 40)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  return text.size() > 40 ? out + "..." : out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Trusted time.

engine::Coroutine PluginManager::HitServer() {
  // Each way out of this coroutine leaves currentDateTime set: to the service's time if the reply
  // parses, otherwise to the device clock. No connection, a failed request and an unreadable reply
  // all end the same way.
  if (!isInternetAvailable) {
    currentDateTime = DeviceNow();
    co_return;
  }
  engine::RequestOptions options;
  // Limits the body before it is received, so an unexpected page in place of a time is not read in
  // full.
  options.maxBodyBytes = kMaxTimeReplyBytes;
  auto request = engine::WebRequest::Get(TimeServerURL, options);
  co_await request;
  if (request->isError()) {
    currentDateTime = DeviceNow();
    co_return;
  }
  if (auto parsed = StringToDateTime(request->text())) {
    currentDateTime = parsed;
    // Set on this path alone, so the flag tells a time from the service apart from the device
    // clock, which is stored in the same field.
    startUp.timeFromServer = true;
    co_return;
  }
  engine::Log::Error("The time service answered '" + Printable(request->text()) +
                     "', which is not a date and time; the device clock is used");
  currentDateTime = DeviceNow();
}

std::optional<DateTime> PluginManager::StringToDateTime(const std::string& dateType) { return ParseTimeReply(dateType); }

DateTime PluginManager::CurrentDateTime() const {
  // Before the request has ended there is no trusted time yet; the device clock stands in.
  const DateTime base = currentDateTime ? *currentDateTime : DeviceNow();
  // The conversion drops the fraction, so 12.9 seconds of running time count as 12.
  const auto running = std::chrono::seconds(static_cast<long long>(engine::Time::realtimeSinceStartup()));
  // A stored time stands still, so the running seconds are added to it; DeviceNow() moves by
  // itself and is returned as it is.
  return currentDateTime ? base + running : base;
}

// ---------------------------------------------------------------------------------------------
// Version check.

std::optional<std::string> PluginManager::PublishedVersion(const std::string& architecture) const {
  // Dereferences the handler and its configuration unchecked, so the caller has to test both
  // first, as CheckGameUpdatedVersion() does. Any family but "ARM" gets the x86 version, which is
  // why the caller lets through no names except "ARM" and "X86".
  const auto& version = ServerDataHandler::Instance->BaseData->version;
  return architecture == "ARM" ? version.armv7 : version.x86;
}

void PluginManager::CheckGameUpdatedVersion() {
  // Without the configuration or the bridge there is nothing to compare or no way to ask, so the
  // game goes on rather than stopping at the start.
  const auto* data = ServerDataHandler::Instance.get();
  if (!data || !data->BaseData || !QuorvexLibHandler_Quorvex::Instance) {
    startUp.versionCheck = "skipped";
    ContinueToGame();
    return;
  }
  const std::string architecture = QuorvexLibHandler_Quorvex::Instance->GetArchitecture();
  // The name is the first three letters of os.arch in capitals: "armv7l" gives "ARM" and "x86_64"
  // gives "X86", but "aarch64" gives "AAR" and passes without a version check. An unknown
  // processor gives an empty name and takes this path too.
  if (architecture != "ARM" && architecture != "X86") {
    startUp.versionCheck = "other-family";
    ContinueToGame();
    return;
  }
  const auto published = PublishedVersion(architecture);
  // A configuration that publishes no version for this family has nothing to ask the player about.
  if (!published) {
    startUp.versionCheck = "skipped";
    ContinueToGame();
    return;
  }
  // The versions are compared as text for equality, not for order, so any difference opens the
  // dialog, whichever of the two is higher.
  if (*published == engine::Application::version()) {
    startUp.versionCheck = "match";
    ContinueToGame();
    return;
  }
  startUp.versionCheck = "dialog";
  ShowUpdateVersionDailog();
}

// The UPDATEPOPUP type is what later tells AlertCallback() and OnApplicationPause() that start-up
// is waiting for this dialog.
void PluginManager::ShowUpdateVersionDailog() {
  if (!QuorvexLibHandler_Quorvex::Instance) return;
  QuorvexLibHandler_Quorvex::Instance->ShowAlertDialog("Please Update The Game To Latest Version!!!", "Update", "Cancel",
                                                      NativeDialogType::UPDATEPOPUP);
}

// Does not check for a second call; the library handler resets its dialog type around this call so
// that one dialog continues the game once.
void PluginManager::OnUpdateVersionCancel() { ContinueToGame(); }

// ---------------------------------------------------------------------------------------------
// Store pages and shares.

void PluginManager::RateUS() { platform::StoreLauncher::Open("market://details?id=" + engine::Application::identifier()); }

void PluginManager::MoreGames() {
  const auto* data = ServerDataHandler::Instance.get();
  if (!data || !data->CommonData || !data->CommonData->MoreGames) return;
  // For example "com.example.game" opens that application's details page, while "Example Studio"
  // becomes a search for the publisher.
  const std::string& v = *data->CommonData->MoreGames;
  // An application identifier has dots; a publisher's name does not.
  platform::StoreLauncher::Open(v.find('.') != std::string::npos ? "market://details?id=" + v
                                                                  : "market://search?q=pub:" + v);
}

namespace {

// Null until the handler exists and holds BaseData; the prompts below treat that as switched off.
const BaseData* Configuration() {
  const auto* data = ServerDataHandler::Instance.get();
  return data && data->BaseData ? &*data->BaseData : nullptr;
}

// A missing list names no level, so a prompt without configured levels does not come up by level
// number.
bool Lists(const std::optional<std::vector<int>>& levels, int levelNumber) {
  return levels && std::find(levels->begin(), levels->end(), levelNumber) != levels->end();
}

}  // namespace

// Needs the prompt enabled, the level listed, and a loaded game record that is not marked as
// rated. Without the record the answer is no, since it cannot be known whether the player has
// rated already.
bool PluginManager::RatePromptDue(int levelNumber) {
  const BaseData* base = Configuration();
  if (!base || !base->RatePopUp.isEnabled || !Lists(base->RatePopUp.levelNumbers, levelNumber)) return false;
  const auto* gameData = accounts::GameDataHandler::Instance.get();
  return gameData && gameData->GameData && !gameData->GameData->isRated;
}

// Shows the dialog without looking at the level or the rated mark; those checks belong to the
// overload that takes a level number. The answer arrives in AlertCallback(), where "yes" opens the
// store page and sets the mark.
void PluginManager::ShowRatePopUp() {
  if (!Configuration() || !QuorvexLibHandler_Quorvex::Instance) return;
  QuorvexLibHandler_Quorvex::Instance->ShowAlertDialog("Please Rate this game", "Rate US", "Cancel",
                                                      NativeDialogType::RATEPOPUP);
}

void PluginManager::ShowRatePopUp(int levelNumber) {
  if (RatePromptDue(levelNumber)) ShowRatePopUp();
}

void PluginManager::ShowSharePopUp() {
  const BaseData* base = Configuration();
  if (!base || !QuorvexLibHandler_Quorvex::Instance) return;
  // A missing message does not hold the dialog back.
  QuorvexLibHandler_Quorvex::Instance->ShowAlertDialog(base->SharePopUp.message.value_or(""), "Share", "Cancel",
                                                      NativeDialogType::SHAREPOPUP);
}

// No earlier share is looked up, so unlike the rating prompt this one comes up again each time it
// is called for a listed level.
void PluginManager::ShowSharePopUp(int levelNumber) {
  const BaseData* base = Configuration();
  if (base && Lists(base->SharePopUp.levelNumbers, levelNumber)) ShowSharePopUp();
}

// The parameter type is qualified because inside the class the plain name NativeShare finds this
// method instead of the type.
void PluginManager::NativeShare(framework::NativeShare nativeShare) {
  if (QuorvexLibHandler_Quorvex::Instance) QuorvexLibHandler_Quorvex::Instance->NativeSharing(nativeShare);
}

// ---------------------------------------------------------------------------------------------
// Forwarding.

void PluginManager::ShowLoading() {
  if (QuorvexLibHandler_Quorvex::Instance) QuorvexLibHandler_Quorvex::Instance->ShowLoading();
}

// Does nothing without the bridge, so OnNoAdsFound() can call it whether or not a loading dialog
// could be shown.
void PluginManager::DismissLoading() {
  if (QuorvexLibHandler_Quorvex::Instance) QuorvexLibHandler_Quorvex::Instance->DismissLoading();
}

void PluginManager::ShowToast(const std::string& msg) {
  // A hub without the bridge (a scene started on its own) still tells the player.
  if (QuorvexLibHandler_Quorvex::Instance) {
    QuorvexLibHandler_Quorvex::Instance->ShowToast(msg);
  } else {
    NativeToast::Show(msg);
  }
}

// The four overloads drop the report when there is no analytics handler, so game code can call
// them in any scene.
void PluginManager::SetReachedPage(AnalyticsHandler_Quorvex::Page page) {
  if (AnalyticsHandler_Quorvex::Instance) AnalyticsHandler_Quorvex::Instance->SetReachedPage(page);
}

void PluginManager::SetReachedPage(AnalyticsHandler_Quorvex::Page page, int levelNo) {
  if (AnalyticsHandler_Quorvex::Instance) AnalyticsHandler_Quorvex::Instance->SetReachedPage(page, levelNo);
}

void PluginManager::SetReachedPage(const std::string& page) {
  if (AnalyticsHandler_Quorvex::Instance) AnalyticsHandler_Quorvex::Instance->SetReachedPage(page);
}

void PluginManager::SetReachedPage(const std::string& page, int levelNo) {
  if (AnalyticsHandler_Quorvex::Instance) AnalyticsHandler_Quorvex::Instance->SetReachedPage(page, levelNo);
}

void PluginManager::FacebookLogin(accounts::FacebookHandler_Quorvex::SignIn signInType) {
  if (accounts::FacebookHandler_Quorvex::Instance) accounts::FacebookHandler_Quorvex::Instance->Login(signInType);
}

using accounts::GooglePlayGamesHandler;

// Works as a toggle: the same call signs a player in or, if isSignIn is already set, logs out.
void PluginManager::GoogleSignIn() {
  auto* games = GooglePlayGamesHandler::Instance.get();
  if (!games) return;
  if (games->isSignIn) {
    games->Logout();
  } else {
    games->SignIn(GooglePlayGamesHandler::SignInType::NONE);
  }
}

void PluginManager::GoogleSignInOnStart() {
  // Nobody pressed anything: a player who cancelled the prompt in this run is not asked again.
  if (GooglePlayGamesHandler::Instance) {
    GooglePlayGamesHandler::Instance->SignInQuietly(GooglePlayGamesHandler::SignInType::NONE);
  }
}

// The sign-in type carries the purpose along, so the handler, not the hub, decides what follows
// for a player who is already signed in.
void PluginManager::ShowAcheivments() {
  if (GooglePlayGamesHandler::Instance) {
    GooglePlayGamesHandler::Instance->SignIn(GooglePlayGamesHandler::SignInType::ACHEIVMENTS);
  }
}

void PluginManager::ShowLeaderboard() {
  if (GooglePlayGamesHandler::Instance) {
    GooglePlayGamesHandler::Instance->SignIn(GooglePlayGamesHandler::SignInType::LEADERBOARD);
  }
}

void PluginManager::UnlockAchievment(const std::string& id) {
  // Unlocking is sent as a progress report of 100.0; partial progress does not pass through this
  // method.
  if (GooglePlayGamesHandler::Instance) GooglePlayGamesHandler::Instance->ReportProgress(id, 100.0);
}

void PluginManager::PushScoreToLeaderboard(const std::string& id, int64_t score) {
  if (GooglePlayGamesHandler::Instance) GooglePlayGamesHandler::Instance->ReportScore(id, score);
}

// Sign-in and sign-out raise the same bridge event, so the flag alone tells the receiver which of
// the two happened.
void PluginManager::OnSignIn(bool isSignIn) {
  if (ads::BridgeManager_Quorvex::Instance) ads::BridgeManager_Quorvex::Instance->OnSignInEvent(isSignIn);
}

void PluginManager::OnSignOut(bool isSignIn) {
  if (ads::BridgeManager_Quorvex::Instance) ads::BridgeManager_Quorvex::Instance->OnSignInEvent(isSignIn);
}

}  // namespace framework
