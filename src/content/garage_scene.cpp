#include "content/garage_scene.h"

#include <string>
#include <vector>

#include "content/bike_builder.h"
#include "content/bike_tuning.h"
#include "content/games_sign_in_toggle.h"
#include "content/settings_panel.h"
#include "content/solid.h"
#include "content/ui_controls.h"
#include "content/ui_kit.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "framework/all_button_actions.h"
#include "framework/plugin_manager.h"
#include "menus/bike_rotate.h"
#include "menus/bike_select.h"
#include "menus/coin_balance.h"
#include "menus/game_mode.h"
#include "menus/level_select.h"
#include "menus/level_type.h"
#include "menus/main_menu.h"
#include "menus/player_badge.h"
#include "ride/orbit_camera.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Place;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;
using namespace kit;

// The economy, from rides on autopilot (bench/ride_economy_bench): a steady rider in traffic earns
// about 1900 coins a minute on the starting bike and some 300 more on each bike up the garage, a
// cautious one under 110; the roads without spawned traffic pay only their placed traffic (under
// 300). A good first ride (a few minutes of TIME ATTACK, some 5000 coins) with the starting purse
// buys a drive type, and one or two the first bike; each bike costs about half as much again as
// the one before, so a steady rider has the last after some four hours of riding (bikes, levels
// and drive types bought on the way) and one earning half as much after about eight.
constexpr int kStartingScore = 1000;
// `key` names the translations of the name; key + "_BLURB" those of the blurb.
struct Item {
  const char* name;
  const char* blurb;
  int price;
  const char* key;
};
const std::vector<Item> kDriveTypes{
    {"TIME ATTACK", "Traffic and a clock: each checkpoint buys more time.", 0, "DRIVE_TIMED_TRAFFIC"},
    {"ENDLESS TRAFFIC", "Traffic, no clock: ride until you crash.", 8000, "DRIVE_ENDLESS_TRAFFIC"},
    {"TIME TRIAL", "An empty road against the clock.", 4000, "DRIVE_TIMED_FREE"},
    {"FREE RIDE", "An empty road and no clock: just ride.", 6000, "DRIVE_FREE_RIDE"},
};
const std::vector<Item> kLevels{
    {"COUNTRY ROAD", "Four lanes past forest, fields and villages.", 0, "LEVEL_COUNTRY"},
    {"DESERT HIGHWAY", "Sun-baked tarmac between the dunes.", 20000, "LEVEL_DESERT"},
    {"CITY AT NIGHT", "Headlights and neon after dark.", 45000, "LEVEL_CITY_NIGHT"},
};
// The shop cards are solid, so the showroom stays behind them.
const Color kCard = kSolidPanel;
// Between a card's price and its caption, either side of the middle.
constexpr float kPriceGap = 5.0f;
// Bikes stand on the turntable with their wheels on its top; a bike's pivot rides this high.
constexpr float kTurntableTop = 0.25f;

const Vector2 kTop{0.5f, 1.0f};
const Vector2 kBottom{0.5f, 0.0f};
const Vector2 kCentre{0.5f, 0.5f};

// The showroom floor, the turntable with the spot the bike on show stands on, lights and the camera
// the player can drag around it. Returns the spot.
Transform* BuildShowroom() {
  engine::MeshBuilder floor;
  floor.AddPlane({40.0f, 40.0f}, Place(engine::Vec3::zero), Color(0.16f, 0.17f, 0.2f, 1.0f));
  Solid("Floor", nullptr, floor.Build());

  engine::MeshBuilder disc;
  disc.AddCylinder(2.2f, kTurntableTop, 48, Place({0.0f, kTurntableTop * 0.5f, 0.0f}), Color(0.3f, 0.31f, 0.35f, 1.0f));
  // An amber band round the edge, just below the grey top.
  disc.AddCylinder(2.25f, 0.06f, 48, Place({0.0f, kTurntableTop - 0.04f, 0.0f}), kAmber);
  // At the world's origin: the turntable keeps the camera's focus at its start offset from here.
  GameObject* turntable = Solid("Turntable", nullptr, disc.Build());
  GameObject* spot = GameObject::Create("BikeSpot", turntable->transform());
  spot->transform()->SetLocalPosition({0.0f, kTurntableTop + kBikeRideHeight, 0.0f});

  GameObject* focus = GameObject::Create("ShowroomFocus");
  focus->transform()->SetPosition({0.0f, 0.9f, 0.0f});
  auto* spin = turntable->AddComponent<menus::BikeRotate>();
  spin->rotateSpeed = 18.0f;
  spin->bikes = {turntable};
  spin->root = focus->transform();

  GameObject* key = GameObject::Create("Key Light");
  key->AddComponent<engine::Light>()->intensity = 1.1f;
  key->transform()->SetEulerAngles({45.0f, -35.0f, 0.0f});
  GameObject* fill = GameObject::Create("Fill Light");
  auto* fillLight = fill->AddComponent<engine::Light>();
  fillLight->type = engine::LightType::Point;
  fillLight->range = 12.0f;
  fillLight->color = Color(0.95f, 0.8f, 0.6f, 1.0f);
  fill->transform()->SetPosition({-3.0f, 3.5f, -3.0f});

  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = engine::Camera::kMainCameraTag;
  camera->AddComponent<engine::Camera>()->fieldOfView = 50.0f;
  camera->AddComponent<engine::AudioListener>();
  // Seen from the front quarter and a little above; dragging turns the view around the bike. This
  // camera sits along its orbit's forward direction, so a pitch below zero lifts it above the bike.
  camera->transform()->SetEulerAngles({-12.0f, 215.0f, 0.0f});
  auto* orbit = camera->AddComponent<ride::OrbitCamera>();
  orbit->target = focus->transform();
  orbit->distance = 5.4f;
  orbit->yMinLimit = -40.0f;
  orbit->yMaxLimit = -3.0f;
  return spot->transform();
}

// A dark, non-catching plate: highlights and locks sit on cards without taking their presses.
GameObject* Mark(const std::string& name, Transform* parent, Vector2 anchor, Vector2 at, Vector2 size,
                 const Color& color) {
  GameObject* go = Plate(name, parent, anchor, at, size, color, 6.0f);
  go->GetComponent<ui::Image>()->raycastTarget = false;
  return go;
}

ui::Button* OnClick(ui::Button* button, std::function<void()> action) {
  button->onClick.AddListener(std::move(action));
  return button;
}

// One row of a shop screen: a card per item with its highlight, name, blurb, price, lock and buy button.
struct ShopRow {
  std::vector<Ref<GameObject>> icons, locks, buys;
  std::vector<Ref<ui::Text>> prices;
};

ShopRow BuildCards(Transform* panel, const std::string& prefix, const std::string& cardName,
                   const std::vector<Item>& items, Vector2 cardSize, const std::function<void(int)>& choose,
                   const std::function<void(int)>& buy) {
  ShopRow row;
  const float pitch = cardSize.x + 24.0f;
  for (size_t i = 0; i < items.size(); ++i) {
    const int n = static_cast<int>(i);
    const std::string id = std::to_string(n);
    const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(items.size() - 1)) * pitch;
    ui::Button* card =
        OnClick(MakeButton(cardName + id, panel, kCentre, {x, 10.0f}, cardSize, "", kCard), [choose, n] { choose(n); });
    Transform* c = card->transform();
    row.icons.push_back(Mark(prefix + "Icon" + id, c, kTop, {0.0f, -5.0f}, {cardSize.x - 10.0f, 8.0f}, kAmber));
    ui::Text* name =
        Label(prefix + "Name" + id, c, kTop, {0.0f, -58.0f}, {cardSize.x - 20.0f, 40.0f}, items[i].name, 28);
    name->bestFit = true;  // long names (and their translations) shrink onto one line
    name->bestFitMaxSize = 28;
    Translate(name, items[i].key);
    Translate(Label(prefix + "Blurb" + id, c, kTop, {0.0f, -125.0f}, {cardSize.x - 30.0f, 80.0f}, items[i].blurb, 20,
                    ui::TextAnchor::MiddleCenter, kLight),
              std::string(items[i].key) + "_BLURB");
    // The price ends and its caption begins a little either side of the card's middle, so neither
    // runs into the other however long the number or the word.
    const float half = cardSize.x * 0.5f - kPriceGap - 12.0f;
    row.prices.push_back(Label(prefix + "Price" + id, c, kBottom, {-(kPriceGap + half * 0.5f), 95.0f}, {half, 34.0f},
                               "", 28, ui::TextAnchor::MiddleRight, kAmber));
    ui::Text* coins = Label(prefix + "PriceCaption" + id, c, kBottom, {kPriceGap + half * 0.5f, 95.0f}, {half, 34.0f},
                            "COINS", 20, ui::TextAnchor::MiddleLeft, kLight);
    coins->bestFit = true;
    coins->bestFitMaxSize = 20;
    Translate(coins, "COINS");
    GameObject* lock =
        Mark(prefix + "Lock" + id, c, {1.0f, 1.0f}, {-62.0f, -24.0f}, {104.0f, 26.0f}, Color(0.6f, 0.12f, 0.1f, 1.0f));
    // Long translations ("VERROUILLÉ", "BLOQUEADO") shrink to stay clear of the badge's edges.
    ui::Text* locked =
        Label(prefix + "Lock" + id + "/Label", lock->transform(), kCentre, {0.0f, 0.0f}, {92.0f, 26.0f}, "LOCKED", 16);
    locked->bestFit = true;
    locked->bestFitMaxSize = 16;
    Translate(locked, "LOCKED");
    row.locks.push_back(lock);
    row.buys.push_back(
        OnClick(MakeButton(prefix + "Buy" + id, c, kBottom, {0.0f, 40.0f}, {cardSize.x - 60.0f, 52.0f}, "BUY", kAmber),
                [buy, n] { buy(n); })
            ->gameObject());
    TranslateCaption(row.buys.back().get(), "BUY");
  }
  return row;
}

GameObject* Panel(const std::string& name, Transform* canvas, const std::string& title, const std::string& key,
                  bool shown) {
  GameObject* panel = Group(name, canvas);
  Translate(Label(name + "/Title", panel->transform(), kTop, {0.0f, -130.0f}, {800.0f, 60.0f}, title, 44), key);
  panel->SetActive(shown);
  return panel;
}

void BuildGarage(engine::SceneStages&) {
  // Indoor light of its own: no fog or night left over from the ride before.
  engine::RenderService::Get().settings = engine::RenderSettings{};
  // The garage's common logic comes first, so a first run's stored defaults are there for the screens.
  GameObject* root = GameObject::Create("MainMenu");
  auto* mainMenu = root->AddComponent<menus::MainMenu>();
  mainMenu->startingScore = kStartingScore;
  Ref<menus::MainMenu> menu = mainMenu;

  Transform* spot = BuildShowroom();

  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<ui::Canvas>();
  Transform* canvas = canvasObject->transform();

  // Top bar: back to the title menu, the settings and the coin balance.
  ui::Button* menuButton = MakeButton("MenuButton", canvas, {0.0f, 1.0f}, {90.0f, -50.0f}, {140.0f, 56.0f}, "MENU");
  TranslateCaption(menuButton->gameObject(), "MENU");
  OnClick(menuButton, [menu] {
    if (menu) menu->Exit();
  });
  // The games service: sign-in, its leaderboards and its achievements (each signs in first if needed).
  const auto gamesButton = [canvas](const std::string& name, float x, float width, const std::string& text) {
    ui::Button* button = MakeButton(name, canvas, {0.0f, 1.0f}, {x, -50.0f}, {width, 56.0f}, text, kControl, 14);
    if (auto* label = button->GetComponentInChildren<ui::Text>()) {
      label->bestFit = true;
      label->bestFitMaxSize = 14;
    }
    return button;
  };
  GamesSignInToggle::Attach(gamesButton("GamesSignIn", 227.0f, 110.0f, "SIGN IN"));
  ui::Button* leaderboard = gamesButton("GamesLeaderboard", 356.0f, 136.0f, "LEADERBOARD");
  TranslateCaption(leaderboard->gameObject(), "LEADERBOARD");
  OnClick(leaderboard, [] {
    if (framework::PluginManager::Instance) framework::PluginManager::Instance->ShowLeaderboard();
  });
  ui::Button* achievements = gamesButton("GamesAchievements", 497.0f, 136.0f, "ACHIEVEMENTS");
  TranslateCaption(achievements->gameObject(), "ACHIEVEMENTS");
  OnClick(achievements, [] {
    if (framework::PluginManager::Instance) framework::PluginManager::Instance->ShowAcheivments();
  });
  GameObject* coins = Plate("CoinsPlate", canvas, {1.0f, 1.0f}, {-150.0f, -50.0f}, {260.0f, 56.0f}, kPanel);
  mainMenu->totalCoins = Label("TotalCoins", coins->transform(), kCentre, {-50.0f, 0.0f}, {140.0f, 50.0f}, "0", 30,
                               ui::TextAnchor::MiddleRight, kAmber);
  coins->AddComponent<menus::CoinBalance>()->text = mainMenu->totalCoins;
  // Room for the longest translation of the caption beside a seven-digit balance.
  ui::Text* caption = Label("CoinsCaption", coins->transform(), kCentre, {76.0f, 0.0f}, {104.0f, 50.0f}, "COINS", 18,
                            ui::TextAnchor::MiddleLeft, kLight);
  caption->bestFit = true;
  caption->bestFitMaxSize = 18;
  Translate(caption, "COINS");
  // Who is riding: the stored social name and picture, "Player" for a guest.
  GameObject* badgePlate = Plate("PlayerBadge", canvas, {0.0f, 1.0f}, {180.0f, -122.0f}, {320.0f, 64.0f}, kPanel);
  auto* badge = badgePlate->AddComponent<menus::PlayerBadge>();
  GameObject* picture = GameObject::Create("PlayerBadge/Picture", badgePlate->transform());
  Rect(picture, {0.0f, 0.5f}, {34.0f, 0.0f}, {52.0f, 52.0f});
  auto* pictureImage = picture->AddComponent<ui::Image>();
  pictureImage->preserveAspect = true;
  pictureImage->cornerRadius = 26.0f;
  badge->picture = pictureImage;
  badge->nameText = Label("PlayerBadge/Name", badgePlate->transform(), {0.0f, 0.5f}, {186.0f, 0.0f}, {240.0f, 50.0f},
                          "Player", 24, ui::TextAnchor::MiddleLeft, kLight);
  GameObject* settings = BuildSettingsPanel(canvas);
  Ref<GameObject> settingsPanel = settings;
  ui::Button* settingsButton =
      MakeButton("SettingsButton", canvas, {1.0f, 1.0f}, {-370.0f, -50.0f}, {180.0f, 56.0f}, "SETTINGS");
  TranslateCaption(settingsButton->gameObject(), "SETTINGS");
  OnClick(settingsButton, [menu, settingsPanel] {
    if (menu) menu->SetTrue(settingsPanel.get());
  });
  // A rewarded video for coins; the framework adds them once it is watched.
  ui::Button* freeCoins =
      MakeButton("FreeCoins", canvas, {1.0f, 1.0f}, {-590.0f, -50.0f}, {240.0f, 56.0f}, "FREE COINS", kAmber, 20);
  // The longer translations shrink to fit the button.
  if (auto* label = freeCoins->GetComponentInChildren<ui::Text>()) {
    label->bestFit = true;
    label->bestFitMaxSize = 20;
  }
  TranslateCaption(freeCoins->gameObject(), "FREE_COINS");
  engine::Ref<framework::AllButtonActions> actions =
      freeCoins->gameObject()->AddComponent<framework::AllButtonActions>();
  OnClick(freeCoins, [actions] {
    if (actions) actions->ButtonActions("FreeCoins");
  });

  // Bike browser.
  GameObject* bikePanel = Group("BikePanel", canvas);
  Transform* bp = bikePanel->transform();
  auto* select = bikePanel->AddComponent<menus::BikeSelect>();
  Ref<menus::BikeSelect> bikes = select;
  select->LeftBtnObj =
      OnClick(MakeButton("PrevBike", bp, {0.0f, 0.5f}, {80.0f, 40.0f}, {96.0f, 96.0f}, "<", kControl, 48), [bikes] {
        if (bikes) bikes->LeftBtn();
      })->gameObject();
  select->RightBtnObj =
      OnClick(MakeButton("NextBike", bp, {1.0f, 0.5f}, {-80.0f, 40.0f}, {96.0f, 96.0f}, ">", kControl, 48), [bikes] {
        if (bikes) bikes->RightBtn();
      })->gameObject();
  select->LeftBtnObj->SetActive(false);
  select->BikeNameTxt = Label("BikeName", bp, kBottom, {0.0f, 215.0f}, {640.0f, 60.0f}, "", 50);
  select->currentBikePrice =
      Label("BikePrice", bp, kBottom, {0.0f, 165.0f}, {400.0f, 40.0f}, "", 30, ui::TextAnchor::MiddleCenter, kAmber);
  select->BuyBg = Plate("BuyBg", bp, kBottom, {0.0f, 100.0f}, {460.0f, 72.0f}, kPanel);
  Translate(Label("BuyBg/Locked", select->BuyBg->transform(), {0.0f, 0.5f}, {100.0f, 0.0f}, {180.0f, 60.0f}, "LOCKED",
                  26, ui::TextAnchor::MiddleCenter, kLight),
            "LOCKED");
  select->buyButton =
      OnClick(MakeButton("BuyBike", bp, kBottom, {110.0f, 100.0f}, {210.0f, 56.0f}, "BUY", kAmber), [bikes] {
        if (bikes) bikes->BuyCurrentBike();
      })->gameObject();
  TranslateCaption(select->buyButton.get(), "BUY");
  ui::Button* selectButton = MakeButton("SelectBike", bp, kBottom, {0.0f, 100.0f}, {260.0f, 64.0f}, "SELECT", kAmber);
  select->nextBtn = selectButton->gameObject();
  TranslateCaption(selectButton->gameObject(), "SELECT");
  for (int i = 0; i < static_cast<int>(BikeTunings().size()); ++i) {
    const std::string id = std::to_string(i);
    const float x = (static_cast<float>(i) - 4.5f) * 62.0f;
    GameObject* tile = Mark("BikeTile" + id, bp, kBottom, {x, 36.0f}, {54.0f, 40.0f}, kPanel);
    select->selectionIcons.push_back(
        Mark("BikeIcon" + id, tile->transform(), kBottom, {0.0f, 3.0f}, {48.0f, 5.0f}, kAmber));
    Label("BikeTile" + id + "/Number", tile->transform(), kCentre, {0.0f, 2.0f}, {54.0f, 36.0f}, std::to_string(i + 1),
          20);
    select->locks.push_back(Mark("BikeLock" + id, tile->transform(), kCentre, {0.0f, 0.0f}, {54.0f, 40.0f},
                                 Color(0.0f, 0.0f, 0.0f, 0.55f)));
  }
  for (const BikeTuning& tuning : BikeTunings()) {
    select->BikeNameString.push_back(tuning.name);
    select->bikePrices.push_back(tuning.price);
  }
  for (const engine::Prefab& bike : BikePrefabs(BikeTunings())) select->bikes.push_back(ShowroomBike(bike));
  select->spawnPoint = spot;

  // The loading overlay in front of everything: it also keeps the panels from taking presses.
  GameObject* loading = Plate("LoadingScreen", canvas, kCentre, {0.0f, 0.0f}, {4000.0f, 4000.0f},
                              Color(0.05f, 0.05f, 0.07f, 0.92f), 0.0f);
  Translate(Label("LoadingScreen/Label", loading->transform(), kCentre, {0.0f, 40.0f}, {600.0f, 60.0f}, "LOADING", 44),
            "LOADING");
  GameObject* barGroup = Group("LoadingBarGroup", loading->transform());
  ui::Slider* bar = MakeSlider("LoadingBar", barGroup->transform(), kCentre, {0.0f, -30.0f}, {600.0f, 28.0f});
  bar->maxValue = 100.0f;
  bar->interactable = false;
  barGroup->SetActive(false);

  // Drive types, then levels, with the mode screen's quick ride beside the levels.
  GameObject* drivePanel = Panel("DriveTypePanel", canvas, "DRIVE TYPE", "DRIVE_TYPE", false);
  GameObject* levelPanel = Panel("LevelPanel", canvas, "LEVEL", "LEVEL", false);
  GameObject* modePanel = Panel("ModePanel", canvas, "QUICK RIDE", "QUICK_RIDE", false);

  auto* driveTypes = drivePanel->AddComponent<menus::LevelType>();
  Ref<menus::LevelType> drives = driveTypes;
  const ShopRow driveRow = BuildCards(
      drivePanel->transform(), "DriveType", "DriveType", kDriveTypes, {270.0f, 300.0f},
      [drives](int n) {
        if (drives) drives->SelectItem(n);
      },
      [drives](int n) {
        if (drives) drives->BuySelectedItem(n);
      });
  driveTypes->selectionIcons = driveRow.icons;
  driveTypes->locks = driveRow.locks;
  driveTypes->buyBtns = driveRow.buys;
  driveTypes->itemPriceTexts = driveRow.prices;
  for (const Item& item : kDriveTypes) driveTypes->itemPrices.push_back(item.price);
  driveTypes->CoinsText = mainMenu->totalCoins;
  driveTypes->nextMenu = levelPanel;

  auto* levelSelect = levelPanel->AddComponent<menus::LevelSelect>();
  Ref<menus::LevelSelect> levels = levelSelect;
  const ShopRow levelRow = BuildCards(
      levelPanel->transform(), "Level", "LevelCard", kLevels, {340.0f, 300.0f},
      [levels](int n) {
        if (levels) levels->SelectLevel(n);
      },
      [levels](int n) {
        if (levels) levels->BuySelectedLevel(n);
      });
  levelSelect->selectionIcons = levelRow.icons;
  levelSelect->locks = levelRow.locks;
  levelSelect->BuyBtns = levelRow.buys;
  levelSelect->levelPriceTexts = levelRow.prices;
  for (const Item& item : kLevels) levelSelect->levelPrices.push_back(item.price);
  levelSelect->CoinsText = mainMenu->totalCoins;
  levelSelect->Loading = loading;
  levelSelect->LoadingScene = barGroup;
  levelSelect->LoadingBar = bar;

  auto* mode = modePanel->AddComponent<menus::GameMode>();
  Ref<menus::GameMode> modes = mode;
  mode->loading = loading;
  mode->levelNames = {"Level1", "Level2", "Level3"};
  // The mode screen's choices on a solid card of their own, as the shop cards: the blurb would be
  // lost on the sky, and the showroom stays behind.
  Mark("ModeCard", modePanel->transform(), kCentre, {0.0f, 15.0f}, {880.0f, 330.0f}, kCard);
  Translate(Label("ModePanel/Blurb", modePanel->transform(), kCentre, {0.0f, 120.0f}, {800.0f, 40.0f},
                  "Straight out onto the country road.", 24, ui::TextAnchor::MiddleCenter, kLight),
            "QUICK_RIDE_BLURB");
  const char* difficulties[] = {"EasyButton", "NormalButton", "HardButton"};
  const char* captions[] = {"EASY", "NORMAL", "HARD"};
  for (int i = 0; i < 3; ++i) {
    ui::Button* difficulty =
        MakeButton(difficulties[i], modePanel->transform(), kCentre, {(static_cast<float>(i) - 1.0f) * 250.0f, 20.0f},
                   {220.0f, 80.0f}, captions[i], kAmber, 30);
    TranslateCaption(difficulty->gameObject(), captions[i]);
    OnClick(difficulty, [modes, i] {
      if (modes) modes->SelectDifficulty(i + 1);
    });
  }
  mode->realisticControl =
      MakeToggle("RealisticControl", modePanel->transform(), kCentre, {-150.0f, -90.0f}, {44.0f, 44.0f});
  mode->realisticControl->onValueChanged.AddListener([modes](bool) {
    if (modes) modes->SetRealisticControl();
  });
  Translate(Label("RealisticControl/Caption", modePanel->transform(), kCentre, {40.0f, -90.0f}, {320.0f, 44.0f},
                  "REALISTIC CONTROL", 24, ui::TextAnchor::MiddleLeft),
            "REALISTIC_CONTROL");

  // Navigation between the panels.
  Ref<GameObject> bikeScreen = bikePanel, driveScreen = drivePanel, levelScreen = levelPanel, modeScreen = modePanel;
  auto go = [menu](Ref<GameObject> from, Ref<GameObject> to) {
    return [menu, from, to] {
      if (!menu) return;
      menu->SetFalse(from.get());
      menu->SetTrue(to.get());
    };
  };
  OnClick(selectButton, go(bikeScreen, driveScreen));
  ui::Button* driveBack =
      MakeButton("DriveTypeBack", drivePanel->transform(), {0.0f, 0.0f}, {110.0f, 60.0f}, {180.0f, 60.0f}, "BACK");
  ui::Button* levelBack =
      MakeButton("LevelBack", levelPanel->transform(), {0.0f, 0.0f}, {110.0f, 60.0f}, {180.0f, 60.0f}, "BACK");
  ui::Button* quickRide = MakeButton("QuickRideButton", levelPanel->transform(), {1.0f, 0.0f}, {-140.0f, 60.0f},
                                     {240.0f, 60.0f}, "QUICK RIDE");
  ui::Button* modeBack =
      MakeButton("ModeBack", modePanel->transform(), {0.0f, 0.0f}, {110.0f, 60.0f}, {180.0f, 60.0f}, "BACK");
  for (ui::Button* back : {driveBack, levelBack, modeBack}) TranslateCaption(back->gameObject(), "BACK");
  TranslateCaption(quickRide->gameObject(), "QUICK_RIDE");
  OnClick(driveBack, go(driveScreen, bikeScreen));
  OnClick(levelBack, go(levelScreen, driveScreen));
  OnClick(quickRide, go(levelScreen, modeScreen));
  OnClick(modeBack, go(modeScreen, levelScreen));

  // The settings and the loading screen cover the garage's panels.
  settings->transform()->SetAsLastSibling();
  loading->transform()->SetAsLastSibling();
  loading->SetActive(false);
}

}  // namespace

void RegisterGarageScene(int buildIndex) { engine::SceneManager::Register(kGarage, buildIndex, BuildGarage); }

}  // namespace content
