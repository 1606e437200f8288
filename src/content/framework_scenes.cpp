/*
 * Builds the scenes around the game in code and registers each builder with the scene manager
 * under a name and a build index. A builder starts from Backdrop, which resets the shared render
 * settings and returns the canvas, then adds widgets and the component that answers them. The
 * start scene alone creates the hub object and copies the current deployment's settings onto its
 * handlers; the later scenes reach those handlers through their static Instance, which they test
 * before use. Button callbacks run long after the builder has returned, so they capture Refs or
 * plain values, not references to its locals.
 */
#include "content/framework_scenes.h"

#include <iterator>

#include "accounts/facebook_handler_quorvex.h"
#include "accounts/game_data_handler.h"
#include "accounts/google_play_games_handler.h"
#include "accounts/login_handler.h"
#include "accounts/login_scene_calls.h"
#include "accounts/twitter_handler.h"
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
#include "content/ui_controls.h"
#include "content/ui_kit.h"
#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/window/window_service.h"
#include "framework/all_button_actions.h"
#include "framework/analytics_handler_quorvex.h"
#include "framework/crash_report_handler_quorvex.h"
#include "framework/deployment.h"
#include "framework/dummy_game_manager_handler.h"
#include "framework/dummy_menu_page_handler.h"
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

// Makes the camera and canvas a scene needs before any widget, and returns the canvas as the
// parent for them.
GameObject* Backdrop() {
  // The settings belong to the render service and not to a scene, so without this reset the fog or
  // night of the last ride would carry over.
  engine::RenderService::Get().settings = engine::RenderSettings{};
  GameObject* camera = GameObject::Create("Main Camera");
  auto* view = camera->AddComponent<engine::Camera>();
  view->clearFlags = engine::CameraClear::SolidColor;
  view->backgroundColor = kBackdrop;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<ui::Canvas>();
  return canvas;
}

// Gives each network's handler its own identifiers from the deployment. AddHandlers calls this
// last, so the hub and the other handlers are already on the object.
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

// Puts the hub and its handlers on one object. The fields are filled in after AddComponent
// returns, so code that runs inside AddComponent still sees a handler's default values.
void AddHandlers(GameObject* hubObject) {
  using namespace framework;
  const Deployment& deployment = Deployment::Current();
  auto* hub = hubObject->AddComponent<PluginManager>();
  hub->CommonDataURL = deployment.CommonDataURL;
  hub->BaseDataURL = deployment.BaseDataURL;
  hub->isPotraitGame = deployment.isPotraitGame;
  // A filled override wins: with "Login" there the hub goes to the login page first, and with an
  // empty one it goes to the deployment's usual NextScene.
  hub->NextScene = deployment.firstSceneOverride.empty() ? deployment.NextScene : deployment.firstSceneOverride;
  hub->TimeServerURL = deployment.TimeServerURL;

  // The base URLs went to the hub above while the file names go here, so moving a document can
  // mean changing settings of both components.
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
  hubObject->AddComponent<PushServiceHandler_Quorvex>()->PushServiceID = deployment.PushServiceID;
  // Subject and body are static, so they are set without an instance and hold for each
  // AllButtonActions component, such as the one on the garage's FREE COINS button.
  AllButtonActions::subject = deployment.ShareSubject;
  AllButtonActions::body = deployment.ShareBody;
  hubObject->AddComponent<AnalyticsHandler_Quorvex>();
  hubObject->AddComponent<CrashReportHandler_Quorvex>();
  hubObject->AddComponent<accounts::FacebookHandler_Quorvex>();
  hubObject->AddComponent<EngineAnalyticsHandler_Quorvex>();
  hubObject->AddComponent<GameEventsHandler_Quorvex>();
  hubObject->AddComponent<TrackInstallsHandler>()->TrackServer = deployment.TrackServer;
  hubObject->AddComponent<accounts::GameDataHandler>();
  // The catalogue and the achievement ids on the next line come from the same GamesService
  // settings, which keeps the two components in agreement.
  hubObject->AddComponent<accounts::GooglePlayGamesHandler>()->catalogue = deployment.GamesService.Catalogue();
  hubObject->AddComponent<content::PlayerAchievements>()->ids = deployment.GamesService;
  hubObject->AddComponent<accounts::LoginHandler>();
  hubObject->AddComponent<accounts::TwitterHandler>();
  hubObject->AddComponent<ads::BridgeManager_Quorvex>();
  // House-ad downloads share the time limit of the server data requests, so changing
  // RequestTimeOut changes both.
  hubObject->AddComponent<ads::QuorvexAdHandler_Quorvex>()->downloadTimeOut = deployment.RequestTimeOut;
  AddAdNetworks(hubObject, deployment.AdNetworks);
}

// The inspector's panel lives under the hub's object, so it is there in every scene.
void AddInspector(GameObject* hubObject) {
  GameObject* canvasObject = GameObject::Create("OpsInspectorCanvas", hubObject->transform());
  canvasObject->AddComponent<ui::RectTransform>();
  // Above every game screen, below the platform's own dialogs and ad screens.
  canvasObject->AddComponent<ui::Canvas>()->sortOrder = 29000;
  // Anchored to the top left corner with its position as its centre: 470 less half of 920 leaves a
  // margin of 10 at the left, and 250 less half of 480 leaves 10 at the top.
  GameObject* panel = Plate("OpsInspector", canvasObject->transform(), {0.0f, 1.0f}, {470.0f, -250.0f},
                            {920.0f, 480.0f}, Color(0.02f, 0.03f, 0.05f, 0.88f), 10.0f);
  auto* text = Label("OpsInspectorText", panel->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {890.0f, 460.0f}, "", 13,
                     ui::TextAnchor::UpperLeft, kLight);
  // The way to the framework's sample pages, for a developer trying the framework by itself.
  MakeButton("OpsInspectorSamplePages", panel->transform(), {1.0f, 0.0f}, {-120.0f, 40.0f}, {200.0f, 48.0f},
             "SAMPLE PAGES", kAmber, 20)
      ->onClick.AddListener([] { engine::SceneManager::LoadScene(kSampleMenuScene); });
  // The component sits on the hub's object and not on the panel, so it stays active when the panel
  // is hidden.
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
  // Created without a parent, apart from the canvas, so the hub's object does not depend on the
  // splash.
  GameObject* hubObject = GameObject::Create("PluginManager");
  AddHandlers(hubObject);
  AddInspector(hubObject);
}

void BuildBaseScene(engine::SceneStages&) {
  GameObject* canvas = Backdrop();
  auto* handler = GameObject::Create("MenuAdHandler")->AddComponent<ads::MenuAdHandler_Quorvex>();
  // With a window there is a player to press the close button, so the time is 0; a run without one
  // gets 2 seconds.
  handler->autoCloseSeconds = engine::WindowService::Find() ? 0.0f : kHeadlessAdSeconds;

  // Filled with the backdrop's own colour and square corners, so only the picture and the close
  // button stand out.
  GameObject* panel = Plate("MenuAd", canvas->transform(), kCentre, {0.0f, 0.0f}, {1280.0f, 720.0f}, kBackdrop, 0.0f);
  // The hub's setting chooses the picture, so it chooses the picture's room too.
  const bool portrait = framework::PluginManager::Instance ? framework::PluginManager::Instance->isPotraitGame
                                                           : framework::Deployment::Current().isPotraitGame;
  // Both sizes fit the panel's height of 720: a portrait picture leaves 60 above and below, a
  // landscape one 50.
  const engine::Vector2 pictureSize = portrait ? engine::Vector2{338.0f, 600.0f} : engine::Vector2{1000.0f, 620.0f};
  GameObject* picture = GameObject::Create("MenuAdPicture", panel->transform());
  Rect(picture, kCentre, {0.0f, 0.0f}, pictureSize);
  auto* image = picture->AddComponent<ui::Image>();
  // A picture of another shape is fitted into the room chosen above instead of being stretched to
  // it.
  image->preserveAspect = true;
  image->cornerRadius = 16.0f;
  // These two fields differ only in the case of one letter: menuAd takes the image, MenuAd the
  // whole panel.
  handler->menuAd = image;
  handler->MenuAd = panel;
  // Both callbacks below test this Ref, so a press after the handler is gone does nothing, where a
  // raw pointer would dangle.
  engine::Ref<ads::MenuAdHandler_Quorvex> screen = handler;
  picture->AddComponent<ui::Button>()->onClick.AddListener([screen] {
    if (screen) screen->OnAdClick();
  });
  // A child of the panel, so it appears and disappears together with the ad.
  MakeButton("MenuAdClose", panel->transform(), {1.0f, 1.0f}, {-60.0f, -50.0f}, {80.0f, 64.0f}, "X", kAmber, 32)
      ->onClick.AddListener([screen] {
        if (screen) screen->Close();
      });
  panel->SetActive(false);
}

// A column of sample-page buttons, each calling `action` on the page's handler while it exists. A
// popup's buttons are named after the popup too ("GameFailed_UI HOME"), so every name is unique.
template <class Handler>
void SampleButton(Handler* handler, engine::Transform* parent, int row, const std::string& caption,
                  void (Handler::*action)(), const Color& color = kControl, const std::string& popup = "") {
  engine::Ref<Handler> page = handler;
  // Rows are 66 apart and buttons 56 high, which leaves gaps of 10: row 0 is centred 150 below the
  // parent's top edge, row 1 at 216, row 6 at 546.
  MakeButton(popup.empty() ? caption : popup + " " + caption, parent, {0.5f, 1.0f},
             {0.0f, -150.0f - 66.0f * static_cast<float>(row)}, {420.0f, 56.0f}, caption, color, 24)
      ->onClick.AddListener([page, action] {
        // The parentheses are needed because a call binds tighter than the member-pointer
        // operator.
        if (page) (page.get()->*action)();
      });
}

void BuildSampleMenu(engine::SceneStages&) {
  GameObject* canvas = Backdrop();
  Label("Title", canvas->transform(), {0.5f, 1.0f}, {0.0f, -70.0f}, {1000.0f, 70.0f}, "FRAMEWORK SAMPLE MENU", 44,
        ui::TextAnchor::MiddleCenter, kAmber);
  auto* page = GameObject::Create("MenuPage")->AddComponent<framework::Dummy_MenuPageHandler>();
  using Page = framework::Dummy_MenuPageHandler;
  // The order here is the order on the page: an entry's index becomes its row, and row 0 is the
  // amber one.
  const struct {
    const char* caption;
    void (Page::*action)();
  } rows[] = {{"PLAY", &Page::Play},
              {"REWARDED VIDEO", &Page::OnRewardedVideoClick},
              {"SHARE", &Page::Share},
              {"SHARE POPUP", &Page::SharePopup},
              {"RATE POPUP", &Page::RatePopup},
              {"FACEBOOK SHARE", &Page::FacebookShare},
              {"MORE GAMES", &Page::MoreGames}};
  for (int row = 0; row < static_cast<int>(std::size(rows)); ++row)
    SampleButton(page, canvas->transform(), row, rows[row].caption, rows[row].action, row == 0 ? kAmber : kControl);
  // The ADMOB banners, which no screen of the game shows, can be tried here: each button shows its
  // banner or hides it again (shown only where the configuration allows banners).
  using Admob = ads::AdmobHandler_Quorvex;
  // The view is held as a pointer to the handler's field, not as the view itself, so a press reads
  // whatever view the handler has at that moment.
  const struct {
    const char* caption;
    std::shared_ptr<platform::AdmobBannerView> Admob::*view;
    void (Admob::*show)();
    void (Admob::*hide)();
  } banners[] = {{"BANNER", &Admob::bannerView, &Admob::ShowBannerView, &Admob::HideBannerView},
                 {"MINI BANNER", &Admob::MiniBannerView, &Admob::ShowMiniBannerView, &Admob::HideMiniBannerView}};
  // The 2 is the length of the table above and has to change with it.
  for (int i = 0; i < 2; ++i) {
    // Copied out of the local array, and then into the callback, because the array is gone by the
    // time a button is pressed.
    const auto banner = banners[i];
    MakeButton(banner.caption, canvas->transform(), {0.0f, 1.0f}, {150.0f, -150.0f - 66.0f * static_cast<float>(i)},
               {240.0f, 56.0f}, banner.caption, kControl, 22)
        ->onClick.AddListener([banner] {
          // Looked up at each press, since the handler lives on the hub's object and not in this
          // scene. Without it the press does nothing.
          Admob* admob = Admob::Instance.get();
          if (!admob) return;
          // A reference to the handler's own pointer, so it is read before the show or hide call,
          // which may change it.
          const auto& view = admob->*banner.view;
          // A view not yet made counts as hidden, so the first press shows the banner and the next
          // one hides it.
          if (view && view->visible()) {
            (admob->*banner.hide)();
          } else {
            (admob->*banner.show)();
          }
        });
  }
}

// One popup of the sample game page: a titled plate with its buttons, hidden until shown.
GameObject* SamplePopup(
    framework::Dummy_GameManagerHandler* game, engine::Transform* parent, const std::string& name,
    const std::string& title,
    std::initializer_list<std::pair<const char*, void (framework::Dummy_GameManagerHandler::*)()>> buttons) {
  GameObject* popup = Plate(name, parent, kCentre, {0.0f, 0.0f}, {560.0f, 380.0f}, kSolidPanel, 18.0f);
  Label("Title", popup->transform(), {0.5f, 1.0f}, {0.0f, -60.0f}, {520.0f, 60.0f}, title, 40,
        ui::TextAnchor::MiddleCenter, kAmber);
  // Row 0 would crowd the title, so buttons start at row 1, 216 below the top. A third button
  // would be centred at 348 and end at 376, just inside the height of 380; a fourth would fall
  // outside.
  int row = 1;
  for (const auto& [caption, action] : buttons)
    SampleButton(game, popup->transform(), row++, caption, action, kControl, name);
  popup->SetActive(false);
  // The list gets the popups in the order of the SamplePopup calls in BuildSampleGame: completed,
  // failed, then paused. Reordering those calls reorders the list.
  game->UI.emplace_back(popup);
  return popup;
}

// The popups are made after the page's own buttons, so as later siblings they are drawn in front
// of them.
void BuildSampleGame(engine::SceneStages&) {
  GameObject* canvas = Backdrop();
  auto* game = GameObject::Create("GameManager")->AddComponent<framework::Dummy_GameManagerHandler>();
  using Game = framework::Dummy_GameManagerHandler;
  Label("Title", canvas->transform(), {0.5f, 1.0f}, {0.0f, -70.0f}, {1000.0f, 70.0f}, "FRAMEWORK SAMPLE GAME", 44,
        ui::TextAnchor::MiddleCenter, kAmber);
  game->text = Label("Timer", canvas->transform(), kCentre, {0.0f, 120.0f}, {600.0f, 120.0f}, "0.00", 96,
                     ui::TextAnchor::MiddleCenter, kLight);
  // Rows 5 to 7 put the buttons 480, 546 and 612 below the top edge, leaving the middle of the
  // page to the timer.
  SampleButton(game, canvas->transform(), 5, "FAIL", &Game::GameFailed);
  SampleButton(game, canvas->transform(), 6, "PAUSE", &Game::Pause);
  SampleButton(game, canvas->transform(), 7, "HOME", &Game::Home);
  SamplePopup(game, canvas->transform(), "GameCompleted_UI", "LEVEL COMPLETED",
              {{"PLAY AGAIN", &Game::playAgain}, {"HOME", &Game::Home}});
  SamplePopup(game, canvas->transform(), "GameFailed_UI", "LEVEL FAILED",
              {{"PLAY AGAIN", &Game::playAgain}, {"HOME", &Game::Home}});
  // RESUME calls the same Pause as the page's PAUSE button, so that one method has to serve both
  // directions.
  SamplePopup(game, canvas->transform(), "pausePage_UI", "PAUSED", {{"RESUME", &Game::Pause}, {"HOME", &Game::Home}});
}

void BuildLoginScene(engine::SceneStages&) {
  GameObject* canvas = Backdrop();
  Translate(Label("LoginTitle", canvas->transform(), kCentre, {0.0f, 230.0f}, {900.0f, 80.0f}, "SIGN IN", 56,
                  ui::TextAnchor::MiddleCenter, kAmber),
            "SIGN_IN");
  Translate(
      Label("LoginBlurb", canvas->transform(), kCentre, {0.0f, 160.0f}, {900.0f, 40.0f},
            "Ride as a guest, or sign in to see your name in the garage.", 24, ui::TextAnchor::MiddleCenter, kLight),
      "LOGIN_BLURB");
  // Kept as a Ref from the start, because the button callbacks below outlive this function and
  // must notice when the object is destroyed.
  engine::Ref<accounts::LoginSceneCalls> calls =
      GameObject::Create("LoginSceneCalls")->AddComponent<accounts::LoginSceneCalls>();
  struct Choice {
    const char* name;
    const char* caption;
    void (accounts::LoginSceneCalls::*press)();
  };
  const Choice choices[] = {{"LoginGuest", "GUEST", &accounts::LoginSceneCalls::Guest},
                            {"LoginFacebook", "FACEBOOK", &accounts::LoginSceneCalls::Facebook},
                            {"LoginTwitter", "TWITTER", &accounts::LoginSceneCalls::Twitter}};
  // The centres run 60, -40, -140; with buttons 76 high, the step of 100 leaves gaps of 24.
  float y = 60.0f;
  for (const Choice& choice : choices) {
    // The callback captures this copy of the member pointer, since the table it comes from is
    // local to the builder.
    const auto press = choice.press;
    ui::Button* button =
        MakeButton(choice.name, canvas->transform(), kCentre, {0.0f, y}, {420.0f, 76.0f}, choice.caption, kAmber, 30);
    button->onClick.AddListener([calls, press] {
      if (calls) (calls.get()->*press)();
    });
    // The networks keep their own names in every language.
    if (press == &accounts::LoginSceneCalls::Guest) TranslateCaption(button->gameObject(), "GUEST");
    y -= 100.0f;
  }
}

}  // namespace

// Only hands the builder over; no object is created until the scene manager runs it.
void RegisterStartScene(int buildIndex) { engine::SceneManager::Register(kStartScene, buildIndex, BuildStartScene); }
void RegisterBaseScene(int buildIndex) { engine::SceneManager::Register(kBaseScene, buildIndex, BuildBaseScene); }
// Takes two build indices: with firstIndex 5 the menu is 5 and the game page 6, so the next free
// index is 7.
void RegisterSamplePages(int firstIndex) {
  engine::SceneManager::Register(kSampleMenuScene, firstIndex, BuildSampleMenu);
  engine::SceneManager::Register(kSampleGameScene, firstIndex + 1, BuildSampleGame);
}
void RegisterLoginScene(int buildIndex) { engine::SceneManager::Register(kLoginScene, buildIndex, BuildLoginScene); }

}  // namespace content
