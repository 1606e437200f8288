/*
 * Signs in to the games service and merges its saved game with the device's game data record.
 * Begin notes the purpose in signInType, and OnAuthenticated later branches on it to open a screen
 * or start the exchange. The exchange runs through open, read, merge and, where the device's
 * record is to be sent, Commit. A failed step falls back to the record in memory or on the device,
 * so the start-up can still reach HandOver.
 */
#include "accounts/google_play_games_handler.h"

#include "accounts/game_data_handler.h"
#include "ads/menu_ad_handler_quorvex.h"
#include "engine/core/log.h"
#include "framework/game_constants.h"
#include "framework/main_thread.h"
#include "framework/plugin_manager.h"

namespace accounts {
namespace {

using framework::MainThread;
using framework::PluginManager;
using Status = platform::GamesSandbox::Status;

const char* StatusName(Status status) {
  switch (status) {
    case Status::Success:
      return "success";
    case Status::InternalError:
      return "internal error";
    case Status::AuthenticationError:
      return "not signed in";
  }
  return "?";
}

}  // namespace

// Also false while there is no hub, so a request made that early is treated as offline.
bool GooglePlayGamesHandler::Connected() const {
  return PluginManager::Instance && PluginManager::Instance->isInternetAvailable;
}

void GooglePlayGamesHandler::Initialize(SignInType type) { SignIn(type); }

void GooglePlayGamesHandler::SignIn(SignInType type) { Begin(type, true); }

void GooglePlayGamesHandler::SignInQuietly(SignInType type) { Begin(type, false); }

void GooglePlayGamesHandler::Begin(SignInType type, bool mayAsk) {
  if (!Connected()) {
    // An offline request ends here: signInType keeps its earlier value and no OnAuthenticated
    // follows. NONE has no screen or exchange behind it, so it ends without a toast.
    if (type != SignInType::NONE && PluginManager::Instance)
      PluginManager::Instance->ShowToast("Internet Not Available");
    return;
  }
  // OnAuthenticated gets no type of its own and reads this one when the service answers, so it
  // must be set before Authenticate.
  signInType = type;
  platform::GamesSandbox& service = platform::GamesSandbox::Get();
  service.Configure(catalogue);
  service.Activate(true);
  // The answer can arrive after this component is gone, so the callback carries a Ref and tests it
  // on the main thread instead of capturing this.
  engine::Ref<GooglePlayGamesHandler> self(this);
  service.Authenticate(
      [self](bool success, const std::string& message) {
        MainThread::Call([self, success, message] {
          if (self) self->OnAuthenticated(success, message);
        });
      },
      mayAsk);
}

void GooglePlayGamesHandler::OnAuthenticated(bool isSuccess, const std::string& strings) {
  isSignIn = isSuccess;
  // The hub hears of success and refusal alike, before any screen or saved game is opened.
  if (PluginManager::Instance) PluginManager::Instance->OnSignIn(isSuccess);
  engine::Log::Error(std::string("Authentication::::") + (isSuccess ? "True" : "False") + " " + strings);
  if (!isSuccess) {
    // The start-up waits on the saved game; a refused sign-in must not leave it waiting.
    if (signInType == SignInType::CLOUD_DATA && !isInitialized) {
      lastExchange = "sign-in failed; the local record is used";
      // Once this is set, a later refused CLOUD_DATA sign-in skips this block, so it neither
      // reloads the record nor hands over again.
      isInitialized = true;
      if (GameDataHandler::Instance) GameDataHandler::Instance->NoInternetLoadGameData();
      HandOver();
    }
    return;
  }
  platform::GamesSandbox& service = platform::GamesSandbox::Get();
  switch (signInType) {
    case SignInType::LEADERBOARD:
      service.ShowLeaderboardUI();
      break;
    case SignInType::ACHEIVMENTS:
      service.ShowAchievementsUI();
      break;
    case SignInType::CLOUD_DATA:
      OpenSavedGames(kSavedGameName);
      engine::Log::Info("Login Success");
      break;
    case SignInType::NONE:
      break;
  }
}

void GooglePlayGamesHandler::OpenSavedGames(const std::string& filename) {
  engine::Ref<GooglePlayGamesHandler> self(this);
  platform::GamesSandbox::Get().OpenWithAutomaticConflictResolution(
      filename, [self](Status status, const platform::SavedGameVersion& metadata) {
        MainThread::Call([self, status, metadata] {
          if (self) self->OnSavedGameOpened(status, metadata);
        });
      });
}

void GooglePlayGamesHandler::OnSavedGameOpened(Status status, const platform::SavedGameVersion& metadata) {
  if (status != Status::Success) {
    lastExchange = std::string("open failed (") + StatusName(status) + "); the record stays as loaded";
    isInitialized = true;
    // At start-up nothing has loaded the record yet; the game still needs one.
    if (GameDataHandler::Instance && !GameDataHandler::Instance->GameData) {
      GameDataHandler::Instance->NoInternetLoadGameData();
    }
    HandOver();
    return;
  }
  // Commit writes to this opened version through this client. Until the first successful open
  // savedGameClient is null, and Commit does nothing.
  game = metadata;
  savedGameClient = &platform::GamesSandbox::Get();
  engine::Ref<GooglePlayGamesHandler> self(this);
  savedGameClient->ReadBinaryData(game, [self](Status read, const std::string& data) {
    MainThread::Call([self, read, data] {
      if (self) self->OnSavedGameDataRead(read, data);
    });
  });
}

void GooglePlayGamesHandler::OnSavedGameDataRead(Status status, const std::string& data) {
  GameDataHandler* handler = GameDataHandler::Instance.get();
  // Without a handler there is nowhere to keep a record; with one, a failed read falls back to the
  // device's file. The exchange ends in HandOver in both cases.
  if (status != Status::Success || !handler) {
    lastExchange = std::string("read failed (") + (handler ? StatusName(status) : "no game data holder") +
                   "); the local record is used";
    isInitialized = true;
    if (handler) handler->NoInternetLoadGameData();
    HandOver();
    return;
  }
  // The service hands back whatever bytes the slot holds; a slot whose text is not a record counts
  // as empty, so the device's copy (or a fresh one) replaces it.
  std::string cloud = data;
  if (!cloud.empty() && !GameDataFromJson(cloud)) {
    engine::Log::Error("The saved game does not hold a game data record; it is replaced");
    cloud.clear();
  }
  // Taken from the file, not from the record in memory. A missing, refused or null record gives
  // empty text, which the cases below treat as no local copy.
  const std::string local = handler->getLocalGameData(framework::GameConstants_Quorvex::LocalGameDataPath());
  // Puts the text's record in memory and saves it to the device's file. It has to run before
  // Commit, which sends the record in memory and not this text.
  const auto adopt = [handler](const std::string& text) {
    handler->GameData = GameDataFromJson(text).value_or(accounts::GameData{});
    handler->CheckInItSave();
  };
  // The case is chosen by which text is empty; the contents are not compared. With a cloud record
  // and a different device record, the last case applies and the device's one replaces the
  // cloud's.
  if (cloud.empty() && local.empty()) {
    handler->InitGameData();
    handler->CheckInItSave();
    Commit();
    engine::Log::Error("Local Data::::New Data");
    engine::Log::Error("Cloud Data::::New Data");
    lastExchange = "both empty: a fresh record, written and committed";
  } else if (cloud.empty()) {
    adopt(local);
    Commit();
    engine::Log::Error("Local Data::::" + local);
    lastExchange = "cloud empty: the device's record committed";
  } else if (local.empty()) {
    // No Commit here: the cloud already holds this record, so just the device's file has to catch
    // up.
    adopt(cloud);
    engine::Log::Error("Cloud Data::::" + cloud);
    lastExchange = "device empty: the cloud record adopted";
  } else {
    adopt(local);
    Commit();
    engine::Log::Error("Local Data::::" + local);
    engine::Log::Error("Cloud Data::::" + cloud);
    lastExchange = "both present: the device's record kept and committed";
  }
  isInitialized = true;
  HandOver();
}

void GooglePlayGamesHandler::Commit() {
  const GameDataHandler* handler = GameDataHandler::Instance.get();
  // Needs an opened saved game and a record in memory; if either is absent the commit is skipped
  // without a message.
  if (!savedGameClient || !handler || !handler->GameData) return;
  engine::Ref<GooglePlayGamesHandler> self(this);
  savedGameClient->CommitUpdate(game, ToJson(*handler->GameData),
                                [self](Status status, const platform::SavedGameVersion& metadata) {
                                  MainThread::Call([self, status, metadata] {
                                    if (self) self->OnSavedGameWritten(status, metadata);
                                  });
                                });
}

// The commit's outcome is dropped: OnSavedGameDataRead sets lastExchange and hands over without
// waiting for it.
void GooglePlayGamesHandler::OnSavedGameWritten(Status, const platform::SavedGameVersion&) {}

// With no menu ad handler present this does nothing, and the exchange ends without a scene change.
void GooglePlayGamesHandler::HandOver() {
  if (ads::MenuAdHandler_Quorvex::Instance) ads::MenuAdHandler_Quorvex::Instance->LoadGameScene();
}

void GooglePlayGamesHandler::ReportScore(const std::string& leaderboardID, int64_t score) {
  platform::GamesSandbox& service = platform::GamesSandbox::Get();
  // A report can come before any sign-in has passed the catalogue on, so it is configured here
  // first, as in the two methods below.
  service.Configure(catalogue);
  service.ReportScore(leaderboardID, score);
}

void GooglePlayGamesHandler::ReportProgress(const std::string& achievmentID, double progress) {
  platform::GamesSandbox& service = platform::GamesSandbox::Get();
  service.Configure(catalogue);
  service.ReportProgress(achievmentID, progress);
}

void GooglePlayGamesHandler::IncrementAchievement(const std::string& achievmentID, int steps) {
  platform::GamesSandbox& service = platform::GamesSandbox::Get();
  service.Configure(catalogue);
  service.IncrementAchievement(achievmentID, steps);
}

void GooglePlayGamesHandler::Logout() {
  platform::GamesSandbox::Get().SignOut();
  // Cleared before the hub is told, so code that reads isSignIn during OnSignOut already sees
  // false.
  isSignIn = false;
  if (PluginManager::Instance) PluginManager::Instance->OnSignOut(false);
}

}  // namespace accounts
