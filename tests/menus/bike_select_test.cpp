// The garage's bike browser: opening on bike 0, the arrows at both ends of the list, locked bikes
// and "CurrentBike", purchases at and below the price, and the price label's two forms.

#include "menus/bike_select.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/overlay/overlay.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/text.h"
#include "menus/localization/language_handler.h"
#include "menus/main_menu.h"
#include "support/test_world.h"

namespace {

using namespace engine;
using menus::BikeSelect;

constexpr int kBikes = 10;

class BikeSelectTest : public ::testing::Test {
 protected:
  // Opens the browser over ten bikes, bike i priced 1500 + 1000 i, with `coins` and the bikes in `owned`.
  void Open(int coins = 0, const std::vector<int>& owned = {}) {
    PlayerPrefs::SetInt("FirstRun", 3);  // the first-run block is the main menu's own business
    PlayerPrefs::SetInt("Coins", coins);
    for (int i : owned) PlayerPrefs::SetInt("Bike" + std::to_string(i), 3);

    auto* mainMenu = GameObject::Create("MainMenu")->AddComponent<menus::MainMenu>();
    mainMenu->totalCoins = Label("TotalCoins");
    select = GameObject::Create("BikeSelect")->AddComponent<BikeSelect>();
    select->RightBtnObj = GameObject::Create("Right");
    select->LeftBtnObj = GameObject::Create("Left");
    select->BikeNameTxt = Label("Name");
    select->currentBikePrice = Label("Price");
    select->buyButton = GameObject::Create("Buy");
    select->BuyBg = GameObject::Create("BuyBg");
    select->nextBtn = GameObject::Create("Next");
    select->spawnPoint = GameObject::Create("Spot")->transform();
    select->spawnPoint->SetPosition({2.0f, 0.0f, 3.0f});
    for (int i = 0; i < kBikes; ++i) {
      select->BikeNameString.push_back("Bike " + std::to_string(i));
      select->bikePrices.push_back(1500 + 1000 * i);
      select->selectionIcons.push_back(GameObject::Create("Icon" + std::to_string(i)));
      select->locks.push_back(GameObject::Create("Lock" + std::to_string(i)));
      select->bikes.push_back([i] {
        GameObject* model = GameObject::Create("Model " + std::to_string(i));
        model->tag = "Player";
        return model;
      });
    }
    // The garage opens with the left arrow hidden.
    select->LeftBtnObj->SetActive(false);
    world.Step();
  }

  static Ref<ui::Text> Label(const std::string& name) { return GameObject::Create(name)->AddComponent<ui::Text>(); }
  static bool Shown(const Ref<GameObject>& object) { return object && object->activeSelf(); }

  // The showroom models left once the frame's removals are done.
  std::vector<std::string> Models() {
    world.Step();
    std::vector<std::string> names;
    for (GameObject* model : GameObject::FindGameObjectsWithTag("Player")) names.push_back(model->name);
    return names;
  }

  int Stored(const std::string& key) const { return PlayerPrefs::GetInt(key, -1); }

  testing_support::TestWorld world;
  BikeSelect* select = nullptr;
};

TEST_F(BikeSelectTest, FreshGarageOpensOnBikeZeroOwnedAndTheRestLocked) {
  PlayerPrefs::SetInt("CurrentBike", 4);  // the garage always opens on bike 0
  Open();
  EXPECT_EQ(Stored("Bike0"), 3);
  EXPECT_EQ(Stored("CurrentBike"), 0);
  EXPECT_FALSE(Shown(select->locks[0]));
  for (int i = 1; i < kBikes; ++i) EXPECT_TRUE(Shown(select->locks[static_cast<size_t>(i)])) << "lock " << i;
  EXPECT_TRUE(Shown(select->nextBtn));
  EXPECT_FALSE(Shown(select->buyButton));
  EXPECT_TRUE(Shown(select->selectionIcons[0]));
  EXPECT_FALSE(Shown(select->selectionIcons[1]));
  EXPECT_EQ(select->BikeNameTxt->text, "Bike 0");
  EXPECT_EQ(Models(), std::vector<std::string>{"Model 0"});
  EXPECT_EQ(GameObject::FindWithTag("Player")->transform()->position(), Vector3(2.0f, 0.0f, 3.0f));
}

// An owned bike's label says so instead of a price; a locked one shows its price, also once bought.
TEST_F(BikeSelectTest, PriceLabelReadsOwnedOnOwnedBikesAndThePriceOnLockedOnes) {
  Open(2500, {2});
  EXPECT_EQ(select->currentBikePrice->text, "OWNED");
  // R, L: the arrows; B: buy.
  struct Step {
    char press;
    const char* shows;
  };
  for (const Step& step : {Step{'R', "2500"}, Step{'R', "OWNED"}, Step{'L', "2500"}, Step{'B', "OWNED"},
                           Step{'L', "OWNED"}, Step{'R', "OWNED"}, Step{'R', "OWNED"}, Step{'R', "4500"}}) {
    if (step.press == 'R') select->RightBtn();
    if (step.press == 'L') select->LeftBtn();
    if (step.press == 'B') select->BuyCurrentBike();
    EXPECT_EQ(select->currentBikePrice->text, step.shows) << "at bike " << select->currentID;
  }
}

// "OWNED" follows the player's language, also when it changes while the bike is on show.
TEST_F(BikeSelectTest, OwnedReadsInThePlayersLanguage) {
  PlayerPrefs::SetInt("LanguageIndex", 3);
  menus::LanguageHandler::EnsureExists();
  world.Step();
  menus::LanguageHandler::isSceneLoading = false;
  Open();
  EXPECT_EQ(select->currentBikePrice->text, "GEHÖRT DIR");
  menus::LanguageHandler::instance()->SetLanguageIndex(1);
  EXPECT_EQ(select->currentBikePrice->text, "TUYA");
  select->RightBtn();
  menus::LanguageHandler::instance()->SetLanguageIndex(2);
  EXPECT_EQ(select->currentBikePrice->text, "2500") << "a price is not a word to translate";
  menus::LanguageHandler::isSceneLoading = true;
}

TEST_F(BikeSelectTest, ArrowsHideAtBothEndsOfTheList) {
  Open();
  for (int i = 1; i <= 9; ++i) {
    select->RightBtn();
    EXPECT_EQ(select->currentID, i);
    EXPECT_TRUE(Shown(select->LeftBtnObj)) << "at " << i;
    EXPECT_EQ(Shown(select->RightBtnObj), i < 9) << "at " << i;
  }
  // A press that still reaches the hidden arrow stays on the last bike.
  select->RightBtn();
  EXPECT_EQ(select->index, 9);
  EXPECT_EQ(select->BikeNameTxt->text, "Bike 9");
  EXPECT_EQ(Models(), std::vector<std::string>{"Model 9"});

  for (int i = 8; i >= 0; --i) {
    select->LeftBtn();
    EXPECT_EQ(select->currentID, i);
    EXPECT_TRUE(Shown(select->RightBtnObj)) << "at " << i;
    EXPECT_EQ(Shown(select->LeftBtnObj), i > 0) << "at " << i;
  }
  select->LeftBtn();
  EXPECT_EQ(select->index, 0);
  EXPECT_EQ(Models(), std::vector<std::string>{"Model 0"});
}

TEST_F(BikeSelectTest, LockedBikesLeaveCurrentBikeAtTheLastOwnedOneShown) {
  Open(0, {2});
  struct Step {
    int bike;
    bool owned;
    int currentBike;
  };
  for (const Step& s : {Step{1, false, 0}, Step{2, true, 2}, Step{3, false, 2}, Step{4, false, 2}}) {
    select->RightBtn();
    ASSERT_EQ(select->currentID, s.bike);
    EXPECT_EQ(Stored("CurrentBike"), s.currentBike) << "at bike " << s.bike;
    EXPECT_EQ(Shown(select->nextBtn), s.owned) << "at bike " << s.bike;
    EXPECT_EQ(Shown(select->buyButton), !s.owned) << "at bike " << s.bike;
    EXPECT_EQ(Shown(select->BuyBg), !s.owned) << "at bike " << s.bike;
  }
}

// A bike number outside the list (a stray button, a stale index) leaves the shown bike as it was.
TEST_F(BikeSelectTest, SelectBikeOutOfRangeChangesNothing) {
  Open(0, {3});
  select->SelectBike(3);
  for (int id : {-1, kBikes, 100}) {
    select->SelectBike(id);
    EXPECT_EQ(select->currentID, 3) << id;
    EXPECT_EQ(Stored("CurrentBike"), 3) << id;
    EXPECT_EQ(select->BikeNameTxt->text, "Bike 3") << id;
    EXPECT_TRUE(Shown(select->selectionIcons[3])) << id;
    EXPECT_EQ(Models(), std::vector<std::string>{"Model 3"}) << id;
    EXPECT_TRUE(world.HasLog("BikeSelect: there is no bike " + std::to_string(id), LogLevel::Error)) << id;
  }
}

TEST_F(BikeSelectTest, MarkerOtherThanThreeReadsAsNotOwned) {
  PlayerPrefs::SetInt("Bike3", 1);
  Open();
  EXPECT_TRUE(Shown(select->locks[3]));
  select->SelectBike(3);
  EXPECT_TRUE(Shown(select->buyButton));
  EXPECT_EQ(Stored("CurrentBike"), 0);
}

struct PurchaseCase {
  const char* name;
  int coins;
  bool alreadyOwned;
  bool buys;
  int coinsAfter;
  bool tooFewCoins = false;
};

class BikePurchaseTest : public BikeSelectTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(BikePurchaseTest, BuysOnlyALockedBikeTheCoinsCover) {
  const PurchaseCase& c = GetParam();
  // Bike 2 costs 3500.
  Open(c.coins, c.alreadyOwned ? std::vector<int>{2} : std::vector<int>{});
  select->RightBtn();
  select->RightBtn();
  select->BuyCurrentBike();

  EXPECT_EQ(Stored("Coins"), c.coinsAfter);
  EXPECT_EQ(Stored("Bike2") == 3, c.buys || c.alreadyOwned);
  EXPECT_EQ(Shown(select->locks[2]), !c.buys && !c.alreadyOwned);
  EXPECT_EQ(Stored("CurrentBike"), c.buys || c.alreadyOwned ? 2 : 0);
  // Once owned, the offer gives way to the button that moves on.
  EXPECT_EQ(Shown(select->buyButton), !c.buys && !c.alreadyOwned);
  EXPECT_EQ(Shown(select->BuyBg), !c.buys && !c.alreadyOwned);
  EXPECT_EQ(Shown(select->nextBtn), c.buys || c.alreadyOwned);
  EXPECT_EQ(select->mainMenu->totalCoins->text, std::to_string(c.coinsAfter));
  // Coins short of the price are said; a purchase or an owned bike says nothing.
  EXPECT_EQ(Overlay::Get().currentToast(), c.tooFewCoins ? "Not enough coins" : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, BikePurchaseTest,
                         ::testing::Values(PurchaseCase{"ExactlyThePrice", 3500, false, true, 0},
                                           PurchaseCase{"MoreThanThePrice", 5000, false, true, 1500},
                                           PurchaseCase{"OneCoinShort", 3499, false, false, 3499, true},
                                           PurchaseCase{"AlreadyOwned", 5000, true, false, 5000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
