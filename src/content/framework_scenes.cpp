#include "content/framework_scenes.h"

#include "accounts/facebook_handler_quorvex.h"
#include "accounts/game_data_handler.h"
#include "accounts/google_play_games_handler.h"
#include "ads/admob_handler_quorvex.h"
#include "ads/app_lovin_ads_handler.h"
#include "ads/bridge_manager_quorvex.h"
#include "ads/engine_ads_handler_quorvex.h"
#include "ads/facebook_ads_handler.h"
#include "ads/iron_source_handler.h"
#include "ads/menu_ad_handler_quorvex.h"
#include "ads/quorvex_ad_handler_quorvex.h"
#include "ads/vungle_ad_handler_quorvex.h"
#include "content/player_achievements.h"
#include "content/ui_kit.h"
#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/window/window_service.h"
#include "framework/analytics_handler_quorvex.h"
#include "framework/crash_report_handler_quorvex.h"
#include "framework/deployment.h"
#include "framework/engine_analytics_handler_quorvex.h"
#include "framework/game_events_handler_quorvex.h"
#include "framework/internet_handler.h"
#include "framework/local_notification_handler_quorvex.h"
#include "framework/main_thread.h"
#include "framework/ops_inspector.h"
#include "framework/plugin_manager.h"
#include "framework/push_service_handler_quorvex.h"
#include "framework/quorvex_lib_handler_quorvex.h"
#include "framework/server_data_handler.h"
#include "framework/track_installs_handler.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using namespace kit;
namespace ui = engine::ui;

constexpr engine::Vector2 kCentre{0.5f, 0.5f};
const Color kBackdrop{0.05f, 0.06f, 0.08f, 1.0f};
// Without a player to close it, the house ad stays about as long as a glance.
constexpr float kHeadlessAdSeconds = 2.0f;

GameObject* Backdrop() {
  engine::RenderService::Get().settings = engine::RenderSettings{};
  GameObject* camera = GameObject::Create("Main Camera");
  auto* view = camera->AddComponent<engine::Camera>();
  view->clearFlags = engine::CameraClear::SolidColor;
  view->backgroundColor = kBackdrop;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<ui::Canvas>();
  return canvas;
}

void AddAdNetworks(GameObject* hubObject, const framework::AdNetworkIds& ids) {
  auto* admob = hubObject->AddComponent<ads::AdmobHandler_Quorvex>();
  admob->appID = ids.ADMOB.appID;
  admob->InterstitialAdID = ids.ADMOB.InterstitialAdID;
  admob->rewardedVideoAdID = ids.ADMOB.rewardedVideoAdID;
  admob->BannerAdId = ids.ADMOB.BannerAdId;
  auto* engineAds = hubObject->AddComponent<ads::EngineAdsHandler_Quorvex>();
  engineAds->AdID = ids.ENGINEADS.AdID;
  engineAds->testMode = ids.ENGINEADS.testMode;
  auto* vungle = hubObject->AddComponent<ads::VungleAdHandler_Quorvex>();
  vungle->appID = ids.VUNGLE.appID;
  vungle->RewardedVideoPlacementID = ids.VUNGLE.RewardedVideoPlacementID;
  vungle->SkippableAdPlacementID = ids.VUNGLE.SkippableAdPlacementID;
  hubObject->AddComponent<ads::IronSourceHandler>()->App_ID = ids.IRONSOURCE.App_ID;
  auto* facebook = hubObject->AddComponent<ads::FacebookAdsHandler>();
  facebook->interstitial_placement_id = ids.FACEBOOK.interstitial_placement_id;
  facebook->rewarded_placement_id = ids.FACEBOOK.rewarded_placement_id;
  auto* appLovin = hubObject->AddComponent<ads::AppLovinAdsHandler>();
  appLovin->SDK_KEY = ids.APPLOVIN.SDK_KEY;
  appLovin->InterstitialZoneID = ids.APPLOVIN.InterstitialZoneID;
  appLovin->RewardedZoneID = ids.APPLOVIN.RewardedZoneID;
}

void AddHandlers(GameObject* hubObject) {
  using namespace framework;
  const Deployment& deployment = Deployment::Current();
  auto* hub = hubObject->AddComponent<PluginManager>();
  hub->CommonDataURL = deployment.CommonDataURL;
  hub->BaseDataURL = deployment.BaseDataURL;
  hub->isPotraitGame = deployment.isPotraitGame;
  hub->NextScene = deployment.firstSceneOverride.empty() ? deployment.NextScene : deployment.firstSceneOverride;
  hub->TimeServerURL = deployment.TimeServerURL;

  auto* data = hubObject->AddComponent<ServerDataHandler>();
  data->CommomDataFileName = deployment.CommomDataFileName;
  data->BaseDataFileName = deployment.BaseDataFileName;
  data->PackedDocumentsHost = deployment.PackedDocumentsHost;
  data->requestTimeOut = deployment.RequestTimeOut;
  auto* probe = hubObject->AddComponent<InternetHandler>();
  probe->timeOut = deployment.ProbeTimeOut;
  probe->probeURL = deployment.ProbeURL;
  probe->offline = deployment.offline;
  hubObject->AddComponent<MainThread>();
  hubObject->AddComponent<QuorvexLibHandler_Quorvex>();
  hubObject->AddComponent<LocalNotificationHandler_Quorvex>()->notificationTexts = deployment.NotificationTexts;
  hubObject->AddComponent<PushServiceHandler_Quorvex>();
  hubObject->AddComponent<AnalyticsHandler_Quorvex>();
  hubObject->AddComponent<CrashReportHandler_Quorvex>();
  hubObject->AddComponent<accounts::FacebookHandler_Quorvex>();
  hubObject->AddComponent<EngineAnalyticsHandler_Quorvex>();
  hubObject->AddComponent<GameEventsHandler_Quorvex>();
  hubObject->AddComponent<TrackInstallsHandler>()->TrackServer = deployment.TrackServer;
  hubObject->AddComponent<accounts::GameDataHandler>();
  hubObject->AddComponent<accounts::GooglePlayGamesHandler>()->catalogue = deployment.GamesService.Catalogue();
  hubObject->AddComponent<content::PlayerAchievements>()->ids = deployment.GamesService;
  hubObject->AddComponent<ads::BridgeManager_Quorvex>();
  hubObject->AddComponent<ads::QuorvexAdHandler_Quorvex>()->downloadTimeOut = deployment.RequestTimeOut;
  AddAdNetworks(hubObject, deployment.AdNetworks);
}

// The inspector's panel lives under the hub's object, so it is there in every scene.
void AddInspector(GameObject* hubObject) {
  GameObject* canvasObject = GameObject::Create("OpsInspectorCanvas", hubObject->transform());
  canvasObject->AddComponent<ui::RectTransform>();
  // Above every game screen, below the platform's own dialogs and ad screens.
  canvasObject->AddComponent<ui::Canvas>()->sortOrder = 29000;
  GameObject* panel = Plate("OpsInspector", canvasObject->transform(), {0.0f, 1.0f}, {470.0f, -250.0f},
                            {920.0f, 480.0f}, Color(0.02f, 0.03f, 0.05f, 0.88f), 10.0f);
  auto* text = Label("OpsInspectorText", panel->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {890.0f, 460.0f}, "", 13,
                     ui::TextAnchor::UpperLeft, kLight);
  auto* inspector = hubObject->AddComponent<framework::OpsInspector>();
  inspector->panel = panel;
  inspector->text = text;
}

void BuildStartScene(engine::SceneStages&) {
  GameObject* canvas = Backdrop();
  Label("Title", canvas->transform(), kCentre, {0.0f, 40.0f}, {900.0f, 90.0f}, "HIGHWAY THROTTLE", 64,
        ui::TextAnchor::MiddleCenter, kAmber);
  Plate("Rule", canvas->transform(), kCentre, {0.0f, -10.0f}, {520.0f, 6.0f}, kAmber, 3.0f);
  Label("Status", canvas->transform(), kCentre, {0.0f, -50.0f}, {900.0f, 40.0f}, "Starting...", 26,
        ui::TextAnchor::MiddleCenter, kLight);
  GameObject* hubObject = GameObject::Create("PluginManager");
  AddHandlers(hubObject);
  AddInspector(hubObject);
}

void BuildBaseScene(engine::SceneStages&) {
  GameObject* canvas = Backdrop();
  auto* handler = GameObject::Create("MenuAdHandler")->AddComponent<ads::MenuAdHandler_Quorvex>();
  handler->autoCloseSeconds = engine::WindowService::Find() ? 0.0f : kHeadlessAdSeconds;

  GameObject* panel = Plate("MenuAd", canvas->transform(), kCentre, {0.0f, 0.0f}, {1280.0f, 720.0f}, kBackdrop, 0.0f);
  // The hub's setting chooses the picture, so it chooses the picture's room too.
  const bool portrait = framework::PluginManager::Instance ? framework::PluginManager::Instance->isPotraitGame
                                                           : framework::Deployment::Current().isPotraitGame;
  const engine::Vector2 pictureSize = portrait ? engine::Vector2{338.0f, 600.0f} : engine::Vector2{1000.0f, 620.0f};
  GameObject* picture = GameObject::Create("MenuAdPicture", panel->transform());
  Rect(picture, kCentre, {0.0f, 0.0f}, pictureSize);
  auto* image = picture->AddComponent<ui::Image>();
  image->preserveAspect = true;
  image->cornerRadius = 16.0f;
  handler->menuAd = image;
  handler->MenuAd = panel;
  engine::Ref<ads::MenuAdHandler_Quorvex> screen = handler;
  picture->AddComponent<ui::Button>()->onClick.AddListener([screen] {
    if (screen) screen->OnAdClick();
  });
  MakeButton("MenuAdClose", panel->transform(), {1.0f, 1.0f}, {-60.0f, -50.0f}, {80.0f, 64.0f}, "X", kAmber, 32)
      ->onClick.AddListener([screen] {
        if (screen) screen->Close();
      });
  panel->SetActive(false);
}

}  // namespace

void RegisterStartScene(int buildIndex) { engine::SceneManager::Register(kStartScene, buildIndex, BuildStartScene); }
void RegisterBaseScene(int buildIndex) { engine::SceneManager::Register(kBaseScene, buildIndex, BuildBaseScene); }

}  // namespace content
