#pragma once
// The two configuration documents the hub fetches at start-up: the shared one (CommonData) and the
// per-game one (BaseData), as plain records whose field names are the documents' keys.
//
// This file needs only the standard library and nlohmann/json, so the operations server validates
// the documents it serves with the very parsers the game reads them with.
//
// Reading is strict, because a half-read document would steer ads and prompts with values nobody
// wrote: any listed key of the wrong type gives no record at all, and every key at fault is named.
//  - Keys not listed are ignored; a missing key keeps its construction value.
//  - JSON null counts as absent for texts, lists and nested records; for numbers, switches and
//    enumerations (which have no absent state) it is a fault.
//  - Ints are JSON integers in the int32 range (4.0 is refused); floats are any finite number that
//    fits a float; switches are JSON booleans.
//  - ADS lists hold ad sources only (QUORVEX to APPLOVIN, 0 to 6): NONE, LOADING and NEWREQUEST are
//    the ad policy's run-time slot states and mean nothing in a document.
//  - Fault names are key paths: "MenuAd.QuorvexAd.PackageName", "InterstitialAds[2]", or
//    "(not JSON)" / "(not an object)" for the document as a whole.

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

// Ad sources and ad-slot states in one enumeration; written as integers in the documents.
enum class ADS {
  QUORVEX = 0,
  ENGINEADS = 1,
  ADMOB = 2,
  VUNGLE = 3,
  IRONSOURCE = 4,
  FACEBOOK = 5,
  APPLOVIN = 6,
  NONE = 7,
  LOADING = 8,
  NEWREQUEST = 9
};

enum class ADSHOWINGTYPE { NORMAL = 0, ROTATIONAL = 1, BACKUP_ROTATIONAL = 2 };

// Each record lists its keys once, in VisitFields, for the reader and the writer. Members named
// after their own record type are declared with the qualified type name.

struct Quorvex {
  std::optional<std::string> Landscape_Link;
  std::optional<std::string> Portrait_Link;
  std::optional<std::string> PackageName;

  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor&& visit) {
    visit("Landscape_Link", self.Landscape_Link);
    visit("Portrait_Link", self.Portrait_Link);
    visit("PackageName", self.PackageName);
  }
  bool operator==(const Quorvex&) const = default;
};

struct MenuAd {
  std::optional<std::vector<std::string>> excludeMenuAds;
  Quorvex QuorvexAd;

  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor&& visit) {
    visit("excludeMenuAds", self.excludeMenuAds);
    visit("QuorvexAd", self.QuorvexAd);
  }
  bool operator==(const MenuAd&) const = default;
};

struct ExitPage {
  std::optional<std::string> Landscape_Link;
  std::optional<std::string> Portrait_Link;

  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor&& visit) {
    visit("Landscape_Link", self.Landscape_Link);
    visit("Portrait_Link", self.Portrait_Link);
  }
  bool operator==(const ExitPage&) const = default;
};

struct MiniMoreGames {
  std::optional<std::string> folderLocation;
  std::optional<std::vector<std::string>> miniGamesPkg;

  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor&& visit) {
    visit("folderLocation", self.folderLocation);
    visit("miniGamesPkg", self.miniGamesPkg);
  }
  bool operator==(const MiniMoreGames&) const = default;
};

// The shared document.
struct CommonData {
  framework::MenuAd MenuAd;
  framework::ExitPage ExitPage;
  // An application identifier when it contains ".", otherwise a publisher name.
  std::optional<std::string> MoreGames;
  framework::MiniMoreGames MiniMoreGames;

  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor&& visit) {
    visit("MenuAd", self.MenuAd);
    visit("ExitPage", self.ExitPage);
    visit("MoreGames", self.MoreGames);
    visit("MiniMoreGames", self.MiniMoreGames);
  }
  bool operator==(const CommonData&) const = default;
};

struct Share {
  std::optional<std::string> FacebookShare;
  std::optional<std::string> WhatsAppShare;
  std::optional<std::string> TwitterShare;

  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor&& visit) {
    visit("FacebookShare", self.FacebookShare);
    visit("WhatsAppShare", self.WhatsAppShare);
    visit("TwitterShare", self.TwitterShare);
  }
  bool operator==(const Share&) const = default;
};

struct RatePopUp {
  bool isEnabled = false;
  std::optional<std::vector<int>> levelNumbers;
  std::optional<std::string> message;
  int Coins = 0;

  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor&& visit) {
    visit("isEnabled", self.isEnabled);
    visit("levelNumbers", self.levelNumbers);
    visit("message", self.message);
    visit("Coins", self.Coins);
  }
  bool operator==(const RatePopUp&) const = default;
};

struct SharePopUp {
  std::optional<std::vector<int>> levelNumbers;
  std::optional<std::string> message;
  int Coins = 0;

  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor&& visit) {
    visit("levelNumbers", self.levelNumbers);
    visit("message", self.message);
    visit("Coins", self.Coins);
  }
  bool operator==(const SharePopUp&) const = default;
};

// Seconds.
struct AdsDelay {
  float AdToAdDelay = 0;
  float LevelCompletedDelay = 0;
  float LevelFailedDelay = 0;

  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor&& visit) {
    visit("AdToAdDelay", self.AdToAdDelay);
    visit("LevelCompletedDelay", self.LevelCompletedDelay);
    visit("LevelFailedDelay", self.LevelFailedDelay);
  }
  bool operator==(const AdsDelay&) const = default;
};

// The latest released version per processor family.
struct Version {
  std::optional<std::string> armv7;
  std::optional<std::string> x86;

  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor&& visit) {
    visit("armv7", self.armv7);
    visit("x86", self.x86);
  }
  bool operator==(const Version&) const = default;
};

// The per-game document.
struct BaseData {
  ADSHOWINGTYPE InterstitialAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
  ADSHOWINGTYPE RewardedAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
  int BackupRotationalInterstitialAdsCount = 0;
  int BackupRotationalRewardedAdsCount = 0;
  std::optional<std::vector<ADS>> MenuAds;
  std::optional<std::vector<ADS>> VideoAds;
  std::optional<std::vector<ADS>> RewardVideoAds;
  std::optional<std::vector<ADS>> InterstitialAds;
  framework::Share Share;
  framework::RatePopUp RatePopUp;
  framework::SharePopUp SharePopUp;
  framework::AdsDelay AdsDelay;
  bool isBannerAdAvailable = false;
  bool isMiniBannerAdAvailable = false;
  Version version;

  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor&& visit) {
    visit("InterstitialAdsShowingType", self.InterstitialAdsShowingType);
    visit("RewardedAdsShowingType", self.RewardedAdsShowingType);
    visit("BackupRotationalInterstitialAdsCount", self.BackupRotationalInterstitialAdsCount);
    visit("BackupRotationalRewardedAdsCount", self.BackupRotationalRewardedAdsCount);
    visit("MenuAds", self.MenuAds);
    visit("VideoAds", self.VideoAds);
    visit("RewardVideoAds", self.RewardVideoAds);
    visit("InterstitialAds", self.InterstitialAds);
    visit("Share", self.Share);
    visit("RatePopUp", self.RatePopUp);
    visit("SharePopUp", self.SharePopUp);
    visit("AdsDelay", self.AdsDelay);
    visit("isBannerAdAvailable", self.isBannerAdAvailable);
    visit("isMiniBannerAdAvailable", self.isMiniBannerAdAvailable);
    visit("version", self.version);
  }
  bool operator==(const BaseData&) const = default;
};

// Reads a document. On any fault: no record, and the key paths at fault are appended to `faults`.
std::optional<CommonData> ParseCommonData(std::string_view text, std::vector<std::string>& faults);
std::optional<BaseData> ParseBaseData(std::string_view text, std::vector<std::string>& faults);

// The document of a record; absent texts and lists are left out.
nlohmann::json ToJson(const CommonData& data);
nlohmann::json ToJson(const BaseData& data);

// The deployment values the starting documents are built from.
struct TemplateValues {
  std::string contentServer;              // base address of the makers' content server, no trailing '/'
  std::string exitPage;                   // address of the exit page
  std::array<std::string, 3> otherGames;  // identifiers of three other games of the makers
  std::string advertisedGame;             // identifier the house ad advertises
  std::string moreGames;                  // identifier or publisher name
  std::string facebookShare;              // share-page addresses, one per target
  std::string whatsAppShare;
  std::string twitterShare;
  std::string gameName;  // named in the rate and share prompts
};

// The house ad's picture and the game-icon folder on the content server.
inline constexpr std::string_view kTemplateHouseAdPath = "/ads/house_ad_landscape.jpg";
inline constexpr std::string_view kTemplateIconFolderPath = "/icons/";

// The documents a deployment starts from.
CommonData TemplateCommonData(const TemplateValues& values);
BaseData TemplateBaseData(const TemplateValues& values);

}  // namespace framework
