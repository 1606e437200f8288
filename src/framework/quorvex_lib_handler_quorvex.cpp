/*
 * Connects the game with the native companion: calls go out by method name through Native(), and
 * answers come back as text messages registered in Awake(). Start() has to fetch the companion
 * first; until then Native() logs the call and drops it. One callback receives the answers of the
 * alert dialogs, so nativeDialogType remembers which dialog was opened last and decides what "yes"
 * or "no" does. The back key opens an exit dialog when there is no connection and otherwise
 * toggles the exit page. The game record is saved when that page closes the game and when the
 * application quits.
 */
#include "framework/quorvex_lib_handler_quorvex.h"

#include <optional>

#include "accounts/game_data_handler.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "framework/app_identifier.h"
#include "framework/game_constants.h"
#include "framework/local_notification_handler_quorvex.h"
#include "framework/plugin_manager.h"
#include "framework/server_data_handler.h"
#include "platform/store_launcher.h"

namespace framework {
namespace {

// Where the companion sends its answers: the object this component sits on.
const std::string kCallbackObject = "PluginManager";

// The framework's own scenes, where the back key does not open the exit page.
bool IsFrameworkScene(const std::string& scene) { return scene == "SampleScene" || scene == "BaseScene"; }

}  // namespace

void QuorvexLibHandler_Quorvex::Awake() {
  HandlerInstance::Awake();
  // Registered in Awake() because Start() gives the companion the callback object's name; from
  // then on an answer can arrive and needs its receiver in place.
  RegisterMessage("AlertCallback", [this](const std::string& s) { AlertCallback(s); });
  RegisterMessage("WebViewCallback", [this](const std::string& s) { WebViewCallback(s); });
  RegisterMessage("OnShareAppNotFound", [this](const std::string& s) { OnShareAppNotFound(s); });
}

void QuorvexLibHandler_Quorvex::Start() {
  // Has to come first: the calls below go through Native(), which refuses to work without this
  // object.
  nativeFunctionalities = platform::NativeCompanion::Current();
  Native("Initilize", {kCallbackObject});
  // Created at start-up so that the channel is there before SetLocalNotification() names it by the
  // same kChannelId.
  CreateNotificationChannel("channel name", "channel_description", kChannelId);
  // Reminders scheduled by an earlier run that ended in the background.
  if (LocalNotificationHandler_Quorvex::Instance) LocalNotificationHandler_Quorvex::Instance->CancelNotifications();
}

// The method name travels as text, so its spelling has to match the companion's exactly. Callers
// get no result, and a call made too early shows up in the log alone.
void QuorvexLibHandler_Quorvex::Native(const std::string& method, const platform::NativeArgs& args) {
  if (!nativeFunctionalities) {
    engine::Log::Error("QuorvexLibHandler_Quorvex: " + method + " was asked for before the native object was made");
    return;
  }
  nativeFunctionalities->Call(method, args);
}

// Reads the flag the hub holds and does not probe the network; a missing hub counts as no
// connection.
bool QuorvexLibHandler_Quorvex::IsInternetAvailable() {
  return PluginManager::Instance && PluginManager::Instance->isInternetAvailable;
}

void QuorvexLibHandler_Quorvex::ShowToast(const std::string& msg) { Native("showMessage", {msg}); }

void QuorvexLibHandler_Quorvex::ShowLoading() { Native("showLoading", {std::string("Loading"), std::string("Wait")}); }

void QuorvexLibHandler_Quorvex::DismissLoading() { Native("dismissLoading"); }

// COMMON shares the game's own store address through the general share call. The other targets are
// looked up in a table that pairs an application with its configured link, and a value not in the
// table shares nothing.
void QuorvexLibHandler_Quorvex::NativeSharing(framework::NativeShare nativeShare) {
  if (!IsInternetAvailable()) {
    ShowToast("Internet Not Available");
    return;
  }
  if (nativeShare == NativeShare::COMMON) {
    Native("nativeIntentShare", {platform::StoreLauncher::webHost() +
                                 "/store/apps/details?id=" + engine::Application::identifier()});
    return;
  }
  struct Target {
    NativeShare share;
    const char* application;
    // A pointer to a member: it names which link field of Share to use, so the table can be
    // constant while the link is read from the configuration at the time of the share.
    std::optional<std::string> Share::*link;
  };
  // Instagram gets the Facebook link: the configuration has none of its own.
  static constexpr Target kTargets[] = {
      {NativeShare::FACEBOOK, GameConstants::FB_PACKAGENAME, &Share::FacebookShare},
      {NativeShare::TWITTER, GameConstants::TWITTER_PACKAGENAME, &Share::TwitterShare},
      {NativeShare::WHATSAPP, GameConstants::WHATSAPP_PACKAGENAME, &Share::WhatsAppShare},
      {NativeShare::INSTAGRAM, "com.instagram.android", &Share::FacebookShare},
  };
  const ServerDataHandler* data = ServerDataHandler::Instance.get();
  if (!data || !data->BaseData) return;
  for (const Target& target : kTargets) {
    if (target.share != nativeShare) continue;
    // For WHATSAPP the first two rows are skipped and the third supplies both the package name and
    // the WhatsAppShare field.
    const std::optional<std::string>& link = data->BaseData->Share.*target.link;
    if (!link) {
      engine::Log::Error(std::string("QuorvexLibHandler_Quorvex: the configuration has no share link for ") +
                         target.application + "; nothing was shared");
      return;
    }
    Native("nativeShare", {std::string(target.application), *link});
    return;
  }
}

// Also false before Start() has fetched the companion, so a false answer then says nothing about
// the device.
bool QuorvexLibHandler_Quorvex::IsGameAlreadyInstalled(const std::string& packageName) {
  return nativeFunctionalities && nativeFunctionalities->CallBoolean("isAppInstalled", {packageName});
}

// Hands the companion the link for the game's orientation and the object to answer to.
// ShowWebView() later uses the same method name without arguments, and isWebViewShown is not
// changed here.
void QuorvexLibHandler_Quorvex::LoadWebView() {
  const ServerDataHandler* data = ServerDataHandler::Instance.get();
  if (!data || !data->CommonData) return;
  const bool portrait = PluginManager::Instance && PluginManager::Instance->isPotraitGame;
  const auto& exitPage = data->CommonData->ExitPage;
  const std::optional<std::string>& link = portrait ? exitPage.Portrait_Link : exitPage.Landscape_Link;
  if (!link) {
    engine::Log::Error(std::string("QuorvexLibHandler_Quorvex: the configuration has no ") +
                       (portrait ? "Portrait_Link" : "Landscape_Link") + " exit page; the plain one will be shown");
    return;
  }
  Native("showWebView", {*link, kCallbackObject});
}

void QuorvexLibHandler_Quorvex::ShowWebView() {
  if (IsFrameworkScene(engine::SceneManager::GetActiveScene().name) || !IsInternetAvailable()) return;
  // Remembered so that the next press of the back key hides the page instead of asking for it
  // again.
  isWebViewShown = true;
  Native("showWebView");
}

void QuorvexLibHandler_Quorvex::HideWebView() {
  // Without a connection the flag stays as it is along with the page.
  if (!IsInternetAvailable()) return;
  isWebViewShown = false;
  Native("hideWebView");
}

void QuorvexLibHandler_Quorvex::ShowAlertDialog(const std::string& msg, const std::string& YesNameButton,
                                                const std::string& NoNameButton, NativeDialogType type) {
  // Set before the dialog opens, so the answer finds the right type. A second dialog replaces the
  // type of the first, and an answer is then handled as belonging to the later one.
  nativeDialogType = type;
  Native("showAlertDialog", {engine::Application::productName(), msg, YesNameButton, NoNameButton, false});
}

void QuorvexLibHandler_Quorvex::HideIcon(std::int32_t HideDelayTime, std::int32_t UnHideDelaytime) {
  Native("hideIcon", {HideDelayTime, UnHideDelaytime});
}

void QuorvexLibHandler_Quorvex::UnHideIcon() { Native("unHideIcon"); }

void QuorvexLibHandler_Quorvex::SetLocalNotification(std::int32_t id, std::int64_t timeInMilliSeconds,
                                                     const std::string& message) {
  Native("SetNotification",
         {id, timeInMilliSeconds, engine::Application::productName(), message, std::string(kLargeIcon),
          std::string(kSmallIcon), engine::Application::identifier(), std::string(kChannelId)});
}

// The id has to be the one given to SetLocalNotification().
void QuorvexLibHandler_Quorvex::CancelNotification(std::int32_t id) { Native("CancelNotification", {id}); }

void QuorvexLibHandler_Quorvex::CreateNotificationChannel(const std::string& channel_name,
                                                          const std::string& channel_description,
                                                          const std::string& channel_id) {
  Native("createNotificationChannel", {channel_name, channel_description, channel_id});
}

std::string QuorvexLibHandler_Quorvex::GetArchitecture() {
  // A static property of the platform, readable before the native object exists.
  const std::optional<std::string> arch = platform::NativeCompanion::Current()->GetProperty("os.arch");
  if (!arch) {
    engine::Log::Error("QuorvexLibHandler_Quorvex: the device reports no os.arch; its processor family is unknown");
    // The version check takes an empty name for another family and lets the game go on.
    return "";
  }
  // Three letters are enough to tell the families apart: "armv7l" becomes "ARM" and "x86_64"
  // becomes "X86". A shorter property is taken whole, since substr() from position 0 does not
  // fail.
  std::string family = arch->substr(0, 3);
  for (char& c : family) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return family;
}

void QuorvexLibHandler_Quorvex::LateUpdate() {
  using engine::Input;
  using engine::KeyCode;
  // After every Update, so a press a game screen used (a ride's pause) is seen as used.
  if (!Input::GetKeyDown(KeyCode::Escape) || Input::IsKeyUsed(KeyCode::Escape)) return;
  if (!IsInternetAvailable()) {
    // ShowWebView() does nothing without a connection, so the native dialog is the way out of the
    // game in that case.
    ShowAlertDialog("Do you want to exit?", "Yes", "No", NativeDialogType::EXITPAGE);
  } else if (isWebViewShown) {
    HideWebView();
  } else {
    // In the framework's own scenes this returns at once, so with a connection the back key has no
    // effect there.
    ShowWebView();
  }
}

// The answer carries no dialog name, so its meaning comes from nativeDialogType. Text other than
// "yes" or "no" changes nothing.
void QuorvexLibHandler_Quorvex::AlertCallback(const std::string& eventName) {
  const bool yes = eventName == "yes";
  const bool no = eventName == "no";
  PluginManager* hub = PluginManager::Instance.get();
  switch (nativeDialogType) {
    case NativeDialogType::EXITPAGE:
      if (yes) engine::Application::Quit();
      break;
    case NativeDialogType::SHAREPOPUP:
      if (yes && hub) hub->NativeShare(NativeShare::COMMON);
      break;
    case NativeDialogType::RATEPOPUP:
      if (yes && hub) {
        hub->RateUS();
        // Written with the record's next save.
        auto* gameData = accounts::GameDataHandler::Instance.get();
        // RatePromptDue() reads this mark, so the level-based rating prompt stops as soon as the
        // player has chosen to go to the store.
        if (gameData && gameData->GameData) gameData->GameData->isRated = true;
      }
      break;
    case NativeDialogType::UPDATEPOPUP:
      if (yes && hub) {
        // The type stays UPDATEPOPUP here, so that OnApplicationPause() can continue start-up when
        // the player comes back from the store.
        hub->RateUS();
      } else if (no) {
        // Cleared first, so the return from the background does not continue a second time.
        nativeDialogType = NativeDialogType::NONE;
        if (hub) hub->OnUpdateVersionCancel();
      }
      break;
    case NativeDialogType::NONE:
      break;
  }
}

void QuorvexLibHandler_Quorvex::WebViewCallback(const std::string& action) {
  if (action == "close") {
    // Saved before the quit is asked for, while the handler and its record are still there.
    SaveGameData();
    engine::Application::Quit();
  } else if (action == "no") {
    HideWebView();
  } else if (action == "rateit") {
    if (PluginManager::Instance) PluginManager::Instance->RateUS();
  } else if (IsApplicationIdentifier(action)) {
    platform::StoreLauncher::Open("market://details?id=" + action);
  } else {
    // Outside text: its length, not its bytes, goes to the log.
    engine::Log::Error("QuorvexLibHandler_Quorvex: the exit page answered " + std::to_string(action.size()) +
                       " characters that are no application identifier; no store page was opened");
  }
}

void QuorvexLibHandler_Quorvex::OnShareAppNotFound(const std::string& pkg) {
  static constexpr std::pair<const char*, const char*> kToasts[] = {
      {"com.facebook.katana", "Facebook App Not Installed"},
      {"com.whatsapp", "WhatsApp  Not Installed"},
      {"com.twitter.android", "Twitter App Not Installed"},
      {"com.instagram.android", "Instagram App Not Installed"},
  };
  for (const auto& [application, toast] : kToasts) {
    // Compares the text, as pkg is a std::string. A package outside the table gets no toast.
    if (pkg == application) {
      ShowToast(toast);
      return;
    }
  }
}

// Called with true on the way to the background and false on the return. Any return while the
// update dialog is the current one continues the game, even if its buttons were not pressed.
void QuorvexLibHandler_Quorvex::OnApplicationPause(bool paused) {
  // Back from the store the update dialog sent the player to: start-up goes on.
  if (paused || nativeDialogType != NativeDialogType::UPDATEPOPUP) return;
  if (PluginManager::Instance) PluginManager::Instance->OnUpdateVersionCancel();
  // Reset so that the next return from the background does not continue the game again.
  nativeDialogType = NativeDialogType::NONE;
}

void QuorvexLibHandler_Quorvex::OnApplicationQuit() { SaveGameData(); }

void QuorvexLibHandler_Quorvex::SaveGameData() {
  accounts::GameDataHandler* handler = accounts::GameDataHandler::Instance.get();
  // Without a loaded record nothing is written, so a quit early in start-up leaves the stored data
  // as it was.
  if (handler && handler->GameData) {
    handler->SetLocalData(GameConstants_Quorvex::LocalGameDataPath(), *handler->GameData);
  }
}

}  // namespace framework
