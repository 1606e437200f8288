/*
 * Drives the start-up as a chain of steps and gives the game its coin and revive entry points.
 * Start runs the probe; OnConnectivity then starts the trusted-time request and either goes
 * straight to NextScene offline or loads the configuration. OnServerDataLoaded leads to the
 * version check, ContinueToGame prepares the leading menu ad, and LoadNextScene sets up the other
 * networks and opens the launch-ad scene. Several steps return before their work ends, so the next
 * one depends on a later call back into the hub.
 */
#include "framework/plugin_manager.h"

#include "accounts/game_data_handler.h"
#include "ads/admob_handler_quorvex.h"
#include "ads/facebook_ads_handler.h"
#include "ads/iron_source_handler.h"
#include "ads/quorvex_ad_handler_quorvex.h"
#include "ads/vungle_ad_handler_quorvex.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/store/player_prefs.h"
#include "framework/deployment.h"
#include "framework/internet_handler.h"
#include "framework/main_thread.h"
#include "framework/native_toast.h"
#include "platform/network_reachability.h"
#include "framework/server_data_handler.h"
#include "framework/track_installs_handler.h"

namespace framework {
namespace {

// The launch-ad screen between the start-up and the game.
constexpr const char* kBaseScene = "BaseScene";

// An empty result covers a missing handler, missing configuration and an absent or empty list; it
// compares unequal to any ADS value, so callers need no extra test.
std::optional<ADS> FirstMenuAd() {
  const auto* data = ServerDataHandler::Instance.get();
  if (!data || !data->BaseData || !data->BaseData->MenuAds || data->BaseData->MenuAds->empty()) return std::nullopt;
  return data->BaseData->MenuAds->front();
}

bool InterstitialsInclude(ADS network) {
  const auto* data = ServerDataHandler::Instance.get();
  if (!data || !data->BaseData || !data->BaseData->InterstitialAds) return false;
  for (ADS a : *data->BaseData->InterstitialAds) {
    if (a == network) return true;
  }
  return false;
}

}  // namespace

PluginManager* PluginManager::EnsureExists() {
  if (Instance) return Instance.get();
  return engine::GameObject::Create("PluginManager")->AddComponent<PluginManager>();
}

void PluginManager::Awake() {
  if (Instance && Instance.get() != this) {
    // Two hubs would answer every request twice; the first one keeps the run.
    engine::Log::Error("A second PluginManager was created; the first one stays the hub");
    engine::Destroy(this);
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
  engine::Log::Info(engine::Application::persistentDataPath().string());
}

void PluginManager::Start() {
  // A rejected duplicate may still reach Start before its destruction; it must not register a
  // listener or run a second start-up.
  if (Instance.get() != this) return;
  sceneListener_ = engine::SceneManager::AddSceneLoaded([this](const engine::SceneInfo& scene) { NoteFirstScene(scene.name); });
  // Only the start scene's hub, which carries the probe, starts the framework.
  InternetHandler* probe = GetComponent<InternetHandler>();
  if (!probe) return;
  StartCoroutine(probe->CheckInternetConnection([this](bool isConnected) { OnConnectivity(isConnected); }));
}

void PluginManager::OnConnectivity(bool isConnected) {
  isInternetAvailable = isConnected;
  StartCoroutine(HitServer());
  if (isConnected) {
    RequestingServerData();
    return;
  }
  if (accounts::GameDataHandler::Instance) accounts::GameDataHandler::Instance->NoInternetLoadGameData();
  engine::SceneManager::LoadScene(NextScene);
}

void PluginManager::Update() {
  lastShown += engine::Time::deltaTime();
  NoteSlot(AdKind::Interstitial);
  NoteSlot(AdKind::Rewarded);
}

void PluginManager::OnDestroy() {
  // The listener captures this, so it must be removed before the hub goes. A duplicate that never
  // registered still has the value 0, and it leaves Instance pointing at the first hub.
  if (sceneListener_) engine::SceneManager::RemoveSceneLoaded(sceneListener_);
  if (Instance.get() == this) Instance = nullptr;
}

void PluginManager::NoteFirstScene(const std::string& name) {
  // firstSceneFrames starts at -1, so a value of 0 or more means the first arrival is already
  // recorded; later loads of NextScene leave the figures alone.
  if (startUp.firstSceneFrames >= 0 || name != NextScene) return;
  startUp.firstSceneFrames = engine::Time::frameCount();
  startUp.firstSceneMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launchedAt).count();
}

// ---------------------------------------------------------------------------------------------
// Start-up.

void PluginManager::StartupInitializeTasks() { CheckGameUpdatedVersion(); }

void PluginManager::CreateDefaultServerJSON() {
  const DeploymentTemplate& from = Deployment::Current().Template;
  TemplateValues values;
  values.contentServer = from.contentServer;
  values.exitPage = from.exitPage;
  for (size_t i = 0; i < values.otherGames.size() && i < from.otherGames.size(); ++i) values.otherGames[i] = from.otherGames[i];
  values.advertisedGame = from.advertisedGame;
  values.moreGames = from.moreGames;
  values.facebookShare = from.facebookShare;
  values.whatsAppShare = from.whatsAppShare;
  values.twitterShare = from.twitterShare;
  values.gameName = from.gameName;
  engine::Log::Info(ToJson(TemplateCommonData(values)).dump());
  engine::Log::Info(ToJson(TemplateBaseData(values)).dump());
}

void PluginManager::RequestingServerData() {
  if (!ServerDataHandler::Instance) {
    engine::Log::Error("No configuration handler is present; the game starts without configuration");
    ContinueToGame();
    return;
  }
  StartCoroutine(ServerDataHandler::Instance->LoadServerData());
}

void PluginManager::OnServerDataLoaded() {
  const auto* data = ServerDataHandler::Instance.get();
  // The ad timer starts at the configured delay, not at 0: with 30 s it reads 30 straight away and
  // grows from there.
  if (data && data->BaseData) lastShown = data->BaseData->AdsDelay.AdToAdDelay;
  CheckGameUpdatedVersion();
}

void PluginManager::ContinueToGame() {
  const auto first = FirstMenuAd();
  // Both branches return without loading a scene; LoadNextScene follows through OnQuorvexAdLoaded
  // or OnAdmobInitialized. A missing handler falls through, so the start-up is not left waiting
  // for it.
  if (first == ADS::QUORVEX && ads::QuorvexAdHandler_Quorvex::Instance) {
    StartCoroutine(ads::QuorvexAdHandler_Quorvex::Instance->Initialize());
    return;
  }
  if (first == ADS::ADMOB && ads::AdmobHandler_Quorvex::Instance) {
    ads::AdmobHandler_Quorvex::Instance->Initialize();
    return;
  }
  LoadNextScene();
}

void PluginManager::OnQuorvexAdLoaded() { LoadNextScene(); }
void PluginManager::OnAdmobInitialized() { LoadNextScene(); }

void PluginManager::LoadNextScene() {
  // Without a reachable network only the set-up in OnDataLoaded is skipped; the scene is loaded
  // either way.
  if (platform::NetworkReachability::Current() != platform::NetworkReachability::State::NotReachable) OnDataLoaded();
  engine::SceneManager::LoadScene(kBaseScene);
}

void PluginManager::OnDataLoaded() {
  if (ads::IronSourceHandler::Instance) ads::IronSourceHandler::Instance->Initialize();
  if (ads::VungleAdHandler_Quorvex::Instance) ads::VungleAdHandler_Quorvex::Instance->Initialize();
  // Deferred to a later executor pass; the handler is looked up then, not now.
  MainThread::Call([] {
    if (accounts::FacebookHandler_Quorvex::Instance) accounts::FacebookHandler_Quorvex::Instance->Initialize();
  });
  if (ads::FacebookAdsHandler::Instance) ads::FacebookAdsHandler::Instance->Initialize();
  if (TrackInstallsHandler::Instance) StartCoroutine(TrackInstallsHandler::Instance->Initialize());
  // When ADMOB leads the menu ads, ContinueToGame has already initialised it; this covers QUORVEX
  // leading with ADMOB among the interstitials.
  if (FirstMenuAd() == ADS::QUORVEX && InterstitialsInclude(ADS::ADMOB) && ads::AdmobHandler_Quorvex::Instance) {
    ads::AdmobHandler_Quorvex::Instance->Initialize();
  }
}

// Replaces any earlier handler; an empty function uninstalls it, and ReviveRide then logs and
// returns.
void PluginManager::SetReviveHandler(std::function<void()> revive) { revive_ = std::move(revive); }

void PluginManager::ReviveRide() {
  if (!revive_) {
    engine::Log::Error("A revive was granted but no ride is waiting for it");
    return;
  }
  revive_();
}

void PluginManager::AddCoins(int amount) {
  // A balance never stored counts as 0; a plain int sum past the limit would be undefined
  // behaviour.
  engine::PlayerPrefs::SetInt("Coins", engine::SaturatingAdd(engine::PlayerPrefs::GetInt("Coins", 0), amount));
}

}  // namespace framework
