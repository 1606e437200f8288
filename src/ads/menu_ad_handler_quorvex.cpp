/*
 * Shows at most one launch ad from the server's ordered list, then moves the player on to the
 * game's first scene. LoadMenuAd decides whether an ad is wanted at all, and LoadAd walks the list
 * from PresentAdIndex. A house ad, or a walk that finds nothing, ends in HandOver, while after an
 * interstitial the hand-over is left to its adapter. HandOver either starts a sign-in for cloud
 * data and stops there, or loads the local game data and the next scene.
 */
#include "ads/menu_ad_handler_quorvex.h"

#include <algorithm>

#include "accounts/game_data_handler.h"
#include "accounts/google_play_games_handler.h"
#include "ads/admob_handler_quorvex.h"
#include "ads/engine_ads_handler_quorvex.h"
#include "ads/house_ad.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/render/image_io.h"
#include "engine/store/player_prefs.h"
#include "framework/app_identifier.h"
#include "framework/game_constants.h"
#include "framework/main_thread.h"
#include "framework/plugin_manager.h"
#include "framework/quorvex_lib_handler_quorvex.h"
#include "framework/server_data_handler.h"
#include "platform/network_reachability.h"
#include "platform/store_launcher.h"

namespace ads {
namespace {

using framework::ADS;
using framework::PluginManager;
using framework::ServerDataHandler;

void NoteLaunchAd(const char* what) {
  if (PluginManager::Instance) PluginManager::Instance->startUp.launchAd = what;
}

}  // namespace

void MenuAdHandler_Quorvex::Start() {
  // The connection went between the start-up and this screen: nothing else will load the local
  // game data for this run, so it is loaded here as on every other way out.
  if (platform::NetworkReachability::Current() == platform::NetworkReachability::State::NotReachable) {
    HandOver();
    return;
  }
  LoadMenuAd();
}

void MenuAdHandler_Quorvex::LoadMenuAd() {
  const auto* data = ServerDataHandler::Instance.get();
  // A missing exclusion list excludes no game.
  const auto excluded = [&] {
    if (!data || !data->CommonData || !data->CommonData->MenuAd.excludeMenuAds) return false;
    const auto& list = *data->CommonData->MenuAd.excludeMenuAds;
    return std::find(list.begin(), list.end(), engine::Application::identifier()) != list.end();
  };
  if (!data || !data->CommonData || excluded() || isAdLoaded) {
    HandOver();
    return;
  }
  // A missing list counts as zero entries, which makes LoadAd hand over at its first check.
  TotalAdsCount = data->BaseData && data->BaseData->MenuAds ? static_cast<int>(data->BaseData->MenuAds->size()) : 0;
  LoadAd();
}

void MenuAdHandler_Quorvex::LoadAd() {
  // Looked up again at each step. The index is checked against the list itself as well as
  // TotalAdsCount, because that count was taken earlier and reading past the end would be
  // undefined behaviour.
  const auto* data = ServerDataHandler::Instance.get();
  // A walk that finds nothing to show still hands over, as closing an ad does.
  if (PresentAdIndex >= TotalAdsCount || !data || !data->BaseData || !data->BaseData->MenuAds ||
      PresentAdIndex >= static_cast<int>(data->BaseData->MenuAds->size())) {
    HandOver();
    return;
  }
  switch ((*data->BaseData->MenuAds)[PresentAdIndex]) {
    case ADS::ADMOB: {
      if (engine::SceneManager::GetActiveScene().buildIndex != 1) return;
      auto* admob = AdmobHandler_Quorvex::Instance.get();
      if (admob && admob->IsInterstitialLoaded()) {
        admob->ShowInterstialAd();
        // Makes a later LoadMenuAd hand over instead of showing a second ad.
        isAdLoaded = true;
        NoteLaunchAd("admob");
        return;
      }
      // With the list ADMOB, QUORVEX and no interstitial loaded, the index goes from 0 to 1 and
      // the next pass starts the house ad. With ADMOB alone, index 1 reaches the count of 1 and
      // the walk hands over.
      ++PresentAdIndex;
      LoadAd();
      return;
    }
    case ADS::QUORVEX:
      StartCoroutine(LoadQuorvexAd());
      // Set even though the coroutine may find no picture to show; in that case it hands over
      // itself.
      isAdLoaded = true;
      return;
    default:
      // Any other network ends the walk at once, even when a later entry could show something.
      HandOver();
      return;
  }
}

engine::Coroutine MenuAdHandler_Quorvex::LoadQuorvexAd() {
  const auto file = house_ad::PictureFile();
  const std::string package = house_ad::PackageName();
  // A game already on the device is not advertised again. Without the library handler it counts as
  // not installed.
  const bool installed = framework::QuorvexLibHandler_Quorvex::Instance &&
                         framework::QuorvexLibHandler_Quorvex::Instance->IsGameAlreadyInstalled(package);
  // With an error code the file calls report trouble instead of throwing, and a file that cannot
  // be checked counts as missing.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec) || installed) {
    // The queued call may run after this screen is destroyed, so it holds a Ref it can test rather
    // than a bare this.
    engine::Ref<MenuAdHandler_Quorvex> self(this);
    framework::MainThread::Call([self] {
      if (self) self->GooglePlayGamesMainThread();
    });
    co_return;
  }
  menuAdTexture = engine::LoadImage(file);
  if (!menuAdTexture) {
    // A cached picture that does not decode is dropped with its day stamp, so the next start
    // fetches a good one instead of showing nothing for a day.
    engine::Log::Error(
        "The cached house-ad picture cannot be shown; it is removed and fetched again at the next start");
    std::filesystem::remove(file, ec);
    engine::PlayerPrefs::DeleteKey(framework::GameConstants_Quorvex::MENUAD_DOWNLOADED);
    HandOver();
    co_return;
  }
  if (menuAd) menuAd->sprite = {.name = "", .width = 0, .height = 0, .texture = menuAdTexture};
  if (MenuAd) MenuAd->SetActive(true);
  NoteLaunchAd("quorvex");
  // At zero or below no timer runs, and the picture stays until Close is called some other way.
  if (autoCloseSeconds > 0.0f) StartCoroutine(CloseAfter(autoCloseSeconds));
  co_await engine::WaitForNextFrame{};
}

engine::Coroutine MenuAdHandler_Quorvex::CloseAfter(float seconds) {
  // Real seconds, so a stopped time scale cannot hold the ad open.
  co_await engine::WaitForSecondsRealtime(seconds);
  // The ad may have been closed during the wait; without this check the timer would hand over a
  // second time.
  if (MenuAd && MenuAd->activeSelf()) Close();
}

void MenuAdHandler_Quorvex::OnAdClick() {
  const std::string package = house_ad::PackageName();
  // The name comes from the server data and is joined to a store link, so anything that is not an
  // identifier is stopped first.
  if (!framework::IsApplicationIdentifier(package)) {
    engine::Log::Error("The house ad names '" + package +
                       "', which is not an application identifier; no store page opens");
    return;
  }
  platform::StoreLauncher::Open("market://details?id=" + package);
}

void MenuAdHandler_Quorvex::Close() {
  HandOver();
  // Needed when HandOver only starts a sign-in and this scene stays up. Hiding the ad also stops
  // the timer and a resume from calling Close again.
  DisableMenuAd();
}

void MenuAdHandler_Quorvex::DisableMenuAd() {
  if (MenuAd) MenuAd->SetActive(false);
}

void MenuAdHandler_Quorvex::HandOver() {
  auto* games = accounts::GooglePlayGamesHandler::Instance.get();
  // The hub's flag may be out of date, so reachability is asked again at this moment. If any
  // condition fails, the local data is used.
  if (games && !games->isInitialized && PluginManager::Instance && PluginManager::Instance->isInternetAvailable &&
      platform::NetworkReachability::Current() != platform::NetworkReachability::State::NotReachable) {
    // Once: a second way out while the exchange runs waits for the same exchange.
    if (games->signInType != accounts::GooglePlayGamesHandler::SignInType::CLOUD_DATA) {
      games->SignInQuietly(accounts::GooglePlayGamesHandler::SignInType::CLOUD_DATA);
    }
    // No scene is loaded on this path. A later HandOver gets past this block once the games
    // handler is initialized or the connection is gone.
    return;
  }
  // Comes before the scene change, so the data is asked for before the game's first scene loads.
  if (accounts::GameDataHandler::Instance) accounts::GameDataHandler::Instance->NoInternetLoadGameData();
  LoadGameScene();
}

void MenuAdHandler_Quorvex::LoadGameScene() {
  // The launch step's hand-over is where the engine's own ad network starts, once per run.
  if (auto* engineAds = EngineAdsHandler_Quorvex::Instance.get(); engineAds && !engineAds->isIntialized) {
    engineAds->Initialize();
  }
  if (!PluginManager::Instance) {
    engine::Log::Error("The launch-ad screen has no hub to name the game's first scene");
    return;
  }
  engine::SceneManager::LoadScene(PluginManager::Instance->NextScene);
}

void MenuAdHandler_Quorvex::GooglePlayGamesMainThread() { HandOver(); }

void MenuAdHandler_Quorvex::ShowInterstitial() {
  if (PluginManager::Instance) PluginManager::Instance->ShowLevelCompletedInterstitialAd();
}

void MenuAdHandler_Quorvex::ShowRewardedVideo() {
  if (PluginManager::Instance) PluginManager::Instance->ShowRewardedVideoAd(framework::RewardType_Quorvex::Revive);
}

void MenuAdHandler_Quorvex::RequestInterstitial() {
  if (PluginManager::Instance) PluginManager::Instance->RequestInterstitial();
}

// Any return to the app closes a visible house ad, not only one from the store page. With the ad
// hidden, a resume does nothing, so it cannot hand over twice.
void MenuAdHandler_Quorvex::OnApplicationPause(bool paused) {
  // Back from the store page the house ad sent the player to.
  if (!paused && engine::SceneManager::GetActiveScene().name == "BaseScene" && MenuAd && MenuAd->activeSelf()) Close();
}

}  // namespace ads
