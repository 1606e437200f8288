// The configuration documents as the hub and the operations server read them: what a good
// document gives, which keys a bad one is refused for, and the starting documents surviving a
// trip through their JSON text.

#include "framework/server_data_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using framework::ADS;
using framework::ADSHOWINGTYPE;
using framework::BaseData;
using framework::CommonData;

namespace {

// Picks the parser, since the two documents share one table of bad texts but have different record
// types.
enum class Document { Common, Base };

// Also holds both parsers to one rule for every text passed in: there is a record exactly when
// there are no faults. A parser that returned a half-filled record along with a fault would fail
// here, whatever the table expects.
std::vector<std::string> FaultsOf(Document which, const std::string& text) {
  std::vector<std::string> faults;
  const bool parsed = which == Document::Common ? framework::ParseCommonData(text, faults).has_value()
                                                : framework::ParseBaseData(text, faults).has_value();
  EXPECT_EQ(parsed, faults.empty()) << text;
  return faults;
}

// The faults are compared as a whole list, so a missing key, an extra one or a different order
// fails the row.
struct BadCase {
  const char* name;
  Document which;
  std::string text;
  std::vector<std::string> faults;
};

// Faults are named by path: nested keys are joined with dots and list elements carry an index from
// zero, as in "MenuAd.excludeMenuAds[1]". Names in parentheses stand for the whole document.
// Reading goes on after a fault, so one text can yield several.
TEST(ServerDataRecords, BadDocumentsGiveNoRecordAndNameEveryKeyAtFault) {
  // Faults come in the reader's order, not the text's: the row with InterstitialAds first still
  // reports MenuAds[1] first. Number rules are strict. 4.0 is refused as an int although it is
  // whole, and 2147483648 is one above the int32 maximum. 1e999 does not even fit a double and
  // spoils the whole text, while 1e300 fits a double but not a float and is charged to its key
  // alone.
  const std::vector<BadCase> cases = {
      {"garbage", Document::Base, "{\"MenuAds\": [0,", {"(not JSON)"}},
      {"empty text", Document::Common, "", {"(not JSON)"}},
      {"number too large for JSON", Document::Base, "{\"AdsDelay\": {\"AdToAdDelay\": 1e999}}", {"(not JSON)"}},
      {"array", Document::Common, "[{\"MoreGames\": \"x\"}]", {"(not an object)"}},
      {"string", Document::Base, "\"BaseData\"", {"(not an object)"}},
      {"null", Document::Base, "null", {"(not an object)"}},
      {"top-level text as number", Document::Common, R"({"MoreGames": 5})", {"MoreGames"}},
      {"nested records of the wrong kind",
       Document::Common,
       R"({"MenuAd": "x", "ExitPage": [], "MiniMoreGames": {"miniGamesPkg": "com.a.b"}})",
       {"MenuAd", "ExitPage", "MiniMoreGames.miniGamesPkg"}},
      {"deeply nested text",
       Document::Common,
       R"({"MenuAd": {"QuorvexAd": {"PackageName": 7, "Portrait_Link": "http://x/p.jpg"}}})",
       {"MenuAd.QuorvexAd.PackageName"}},
      {"list elements",
       Document::Common,
       R"({"MenuAd": {"excludeMenuAds": ["com.a.b", 3, null]}})",
       {"MenuAd.excludeMenuAds[1]", "MenuAd.excludeMenuAds[2]"}},
      {"showing types out of range",
       Document::Base,
       R"({"InterstitialAdsShowingType": 3, "RewardedAdsShowingType": -1})",
       {"InterstitialAdsShowingType", "RewardedAdsShowingType"}},
      {"showing type as text", Document::Base, R"({"RewardedAdsShowingType": "1"})", {"RewardedAdsShowingType"}},
      {"ad sources out of range and slot states",
       Document::Base,
       R"({"InterstitialAds": [3, 1, 10, 7], "MenuAds": [0, -1]})",
       {"MenuAds[1]", "InterstitialAds[2]", "InterstitialAds[3]"}},
      {"ad list not a list", Document::Base, R"({"RewardVideoAds": 2})", {"RewardVideoAds"}},
      {"ints that are not int32 integers",
       Document::Base,
       R"({"BackupRotationalInterstitialAdsCount": 2.5, "BackupRotationalRewardedAdsCount": 4.0,
           "RatePopUp": {"Coins": 2147483648}, "SharePopUp": {"Coins": -2147483649}})",
       {"BackupRotationalInterstitialAdsCount", "BackupRotationalRewardedAdsCount", "RatePopUp.Coins",
        "SharePopUp.Coins"}},
      {"null for a number and a switch",
       Document::Base,
       R"({"BackupRotationalRewardedAdsCount": null, "isBannerAdAvailable": null})",
       {"BackupRotationalRewardedAdsCount", "isBannerAdAvailable"}},
      {"floats that are text or beyond a float",
       Document::Base,
       R"({"AdsDelay": {"AdToAdDelay": "30", "LevelCompletedDelay": 1, "LevelFailedDelay": 1e300}})",
       {"AdsDelay.AdToAdDelay", "AdsDelay.LevelFailedDelay"}},
      {"switch as a number", Document::Base, R"({"isMiniBannerAdAvailable": 1})", {"isMiniBannerAdAvailable"}},
      {"level numbers and coins",
       Document::Base,
       R"({"RatePopUp": {"isEnabled": "true", "levelNumbers": [3, "7"], "Coins": true}})",
       {"RatePopUp.isEnabled", "RatePopUp.levelNumbers[1]", "RatePopUp.Coins"}},
      {"version as a number", Document::Base, R"({"version": {"armv7": 1.2, "x86": "1.0.0"}})", {"version.armv7"}},
      {"share link as an object", Document::Base, R"({"Share": {"TwitterShare": {}}})", {"Share.TwitterShare"}},
  };
  for (const BadCase& c : cases) {
    // EXPECT and not ASSERT, so one failing row does not hide the others. The name is added
    // because all rows share this line.
    EXPECT_EQ(FaultsOf(c.which, c.text), c.faults) << c.name;
  }
}

// The list belongs to the caller and is added to, not cleared. One list can therefore gather the
// faults of several documents, but whether this document was good must be read from the returned
// value, not from an empty list.
TEST(ServerDataRecords, FaultsAreAddedToTheCallersList) {
  std::vector<std::string> faults = {"earlier"};
  EXPECT_FALSE(framework::ParseCommonData(R"({"MoreGames": false})", faults));
  EXPECT_EQ(faults, (std::vector<std::string>{"earlier", "MoreGames"}));
}

// A row states just how the result differs from a fresh record. An empty function therefore claims
// that the document changed nothing.
struct GoodCase {
  const char* name;
  std::string text;
  std::function<void(BaseData&)> expect;  // applied to a freshly constructed record
};

// Null is accepted here for texts, lists and nested records, where it counts as left out. For
// numbers and switches it is a fault, as the table of bad documents shows.
TEST(ServerDataRecords, GoodPerGameDocumentsKeepConstructionValuesForWhatTheyLeaveOut) {
  const std::vector<GoodCase> cases = {
      {"empty object", "{}", [](BaseData&) {}},
      {"showing types missing stay ROTATIONAL", R"({"InterstitialAds": [3, 1, 2], "isBannerAdAvailable": true})",
       [](BaseData& e) {
         // The numbers are the enumerators' values: 3, 1, 2 gives VUNGLE, ENGINEADS, ADMOB, in the
         // order of the text. The two showing types are not touched, so the comparison also checks
         // that they kept their starting value.
         e.InterstitialAds = {{ADS::VUNGLE, ADS::ENGINEADS, ADS::ADMOB}};
         e.isBannerAdAvailable = true;
       }},
      {"missing version leaves both strings absent", R"({"version": {}})", [](BaseData&) {}},
      {"null means absent for texts, lists and nested records",
       R"({"MenuAds": null, "version": null, "Share": {"FacebookShare": null}, "RatePopUp": null})", [](BaseData&) {}},
      {"every source and showing type",
       R"({"InterstitialAdsShowingType": 0, "RewardedAdsShowingType": 2, "MenuAds": [0, 1, 2, 3, 4, 5, 6]})",
       [](BaseData& e) {
         e.InterstitialAdsShowingType = ADSHOWINGTYPE::NORMAL;
         e.RewardedAdsShowingType = ADSHOWINGTYPE::BACKUP_ROTATIONAL;
         // 0 to 6 in order, one for each source. 7 is the first number refused, as the row with
         // [3, 1, 10, 7] shows.
         e.MenuAds = {
             {ADS::QUORVEX, ADS::ENGINEADS, ADS::ADMOB, ADS::VUNGLE, ADS::IRONSOURCE, ADS::FACEBOOK, ADS::APPLOVIN}};
       }},
      {"int32 bounds and whole floats",
       R"({"BackupRotationalInterstitialAdsCount": 2147483647, "BackupRotationalRewardedAdsCount": -2147483648,
           "AdsDelay": {"AdToAdDelay": 30, "LevelCompletedDelay": 0.5, "LevelFailedDelay": -1.25}})",
       [](BaseData& e) {
         e.BackupRotationalInterstitialAdsCount = 2147483647;
         // Written as a subtraction because 2147483648 does not fit an int, so putting a minus
         // sign before it would give a value of a wider type.
         e.BackupRotationalRewardedAdsCount = -2147483647 - 1;
         // A whole number such as 30 is accepted for a float. 0.5 and -1.25 have exact binary
         // forms, so comparing with == is sound.
         e.AdsDelay = {30.0f, 0.5f, -1.25f};
       }},
      {"unknown keys ignored at every level",
       R"({"Banner": [1, "x"], "RatePopUp": {"isEnabled": true, "colour": "red"}, "version": {"arm64": 3}})",
       [](BaseData& e) { e.RatePopUp.isEnabled = true; }},
      {"empty lists stay present", R"({"VideoAds": [], "SharePopUp": {"levelNumbers": [], "message": ""}})",
       [](BaseData& e) {
         // An empty list or text is a value and must not turn into an absent one: these fields
         // compare unequal to those of a fresh record.
         e.VideoAds = std::vector<ADS>{};
         e.SharePopUp.levelNumbers = std::vector<int>{};
         e.SharePopUp.message = "";
       }},
  };
  for (const GoodCase& c : cases) {
    std::vector<std::string> faults;
    const auto parsed = framework::ParseBaseData(c.text, faults);
    // The record is read through the optional below, so the test must stop here if there is none.
    // The message looks at faults.front() just when the list has an entry.
    ASSERT_TRUE(parsed) << c.name << ": " << (faults.empty() ? "" : faults.front());
    BaseData expected;
    c.expect(expected);
    EXPECT_EQ(*parsed, expected) << c.name;
  }
  // The table compares against BaseData{} itself, so it would not notice a changed starting value.
  // These checks pin the starting values on their own.
  EXPECT_EQ(BaseData{}.InterstitialAdsShowingType, ADSHOWINGTYPE::ROTATIONAL);
  EXPECT_EQ(BaseData{}.RewardedAdsShowingType, ADSHOWINGTYPE::ROTATIONAL);
  EXPECT_FALSE(BaseData{}.version.armv7 || BaseData{}.version.x86);
}

// Being absent is decided per field: Portrait_Link stays empty although its neighbours in the same
// record are filled.
TEST(ServerDataRecords, SharedDocumentReadsNestedRecordsAndLeavesMissingOnesEmpty) {
  std::vector<std::string> faults;
  const auto parsed = framework::ParseCommonData(
      R"({"MenuAd": {"excludeMenuAds": ["com.quorvex.a", "com.quorvex.b"],
                     "QuorvexAd": {"Landscape_Link": "http://h/l.jpg", "PackageName": "com.quorvex.c"}},
          "MoreGames": "Quorvex Games"})",
      faults);
  ASSERT_TRUE(parsed) << (faults.empty() ? "" : faults.front());
  EXPECT_EQ(parsed->MenuAd.excludeMenuAds, (std::vector<std::string>{"com.quorvex.a", "com.quorvex.b"}));
  EXPECT_EQ(parsed->MenuAd.QuorvexAd.Landscape_Link, "http://h/l.jpg");
  EXPECT_FALSE(parsed->MenuAd.QuorvexAd.Portrait_Link);
  EXPECT_EQ(parsed->MenuAd.QuorvexAd.PackageName, "com.quorvex.c");
  EXPECT_EQ(parsed->MoreGames, "Quorvex Games");
  // Records the text does not mention must equal freshly constructed ones, with nothing carried
  // over from the neighbouring MenuAd.
  EXPECT_EQ(parsed->ExitPage, framework::ExitPage{});
  EXPECT_EQ(parsed->MiniMoreGames, framework::MiniMoreGames{});
}

// Sample deployment values. The three share links differ from one another, so a mix-up between the
// targets would show; the exit page lies under contentServer.
framework::TemplateValues Deployment() {
  framework::TemplateValues values;
  values.contentServer = "https://content.example.test";
  values.exitPage = "https://content.example.test/exit/landscape.html";
  values.otherGames = {"com.quorvex.citydrift", "com.quorvex.harbourrun", "com.quorvex.skyline"};
  values.advertisedGame = "com.quorvex.citydrift";
  values.moreGames = "com.quorvex.citydrift";
  values.facebookShare = "https://share.example.test/fb";
  values.whatsAppShare = "https://share.example.test/wa";
  values.twitterShare = "https://share.example.test/tw";
  values.gameName = "Highway Throttle";
  return values;
}

TEST(ServerDataRecords, StartingDocumentsCarryTheDeploymentValues) {
  const auto values = Deployment();
  const CommonData common = framework::TemplateCommonData(values);
  // Copied into a vector so that both sides of the next two comparisons have the same type. The
  // two lists must hold the same games in the same order.
  const std::vector<std::string> others(values.otherGames.begin(), values.otherGames.end());
  EXPECT_EQ(common.MenuAd.excludeMenuAds, others);
  EXPECT_EQ(common.MiniMoreGames.miniGamesPkg, others);
  EXPECT_EQ(common.MenuAd.QuorvexAd.Landscape_Link, common.MenuAd.QuorvexAd.Portrait_Link);
  // rfind with position 0 can match just at the front, so a result of 0 means that the link begins
  // with the content server's address. The rest of the link is left open.
  EXPECT_EQ(common.MenuAd.QuorvexAd.Landscape_Link->rfind(values.contentServer, 0), 0u);
  EXPECT_EQ(common.MenuAd.QuorvexAd.PackageName, "com.quorvex.citydrift");
  EXPECT_EQ(common.ExitPage.Portrait_Link, values.exitPage);

  const BaseData base = framework::TemplateBaseData(values);
  // The order of these lists is part of the expectation: the same sources in another order would
  // fail.
  EXPECT_EQ(base.MenuAds, (std::vector<ADS>{ADS::ADMOB, ADS::QUORVEX}));
  EXPECT_EQ(base.InterstitialAds, (std::vector<ADS>{ADS::VUNGLE, ADS::ENGINEADS, ADS::ADMOB}));
  EXPECT_EQ(base.RatePopUp.levelNumbers, (std::vector<int>{3, 7, 10}));
  EXPECT_EQ(base.SharePopUp.levelNumbers, (std::vector<int>{5, 8, 9}));
  // The game's name is put into the message. "&#10;" is meant as five literal characters here, not
  // as a line break.
  EXPECT_EQ(base.RatePopUp.message, "Enjoying Highway Throttle?&#10;  Please Rate us!");
  EXPECT_EQ(base.SharePopUp.message, "Enjoying Highway Throttle?&#10;  Please Share!");
  EXPECT_EQ(base.AdsDelay.AdToAdDelay, 30.0f);
  EXPECT_EQ(base.Share.WhatsAppShare, values.whatsAppShare);
  // Template documents carry no version, so both strings must be absent, not empty.
  EXPECT_FALSE(base.version.armv7 || base.version.x86);
}

// Writing and reading must agree on each key and number format; a field that just one side knew,
// or wrote under another name, would come back changed.
TEST(ServerDataRecords, StartingDocumentsSurviveTheirJsonText) {
  const auto values = Deployment();
  std::vector<std::string> faults;

  const CommonData common = framework::TemplateCommonData(values);
  const std::string commonText = framework::ToJson(common).dump();
  // Compares the returned optional with the record itself. An empty optional is unequal to any
  // record, so a refused text fails here without a separate check.
  EXPECT_EQ(framework::ParseCommonData(commonText, faults), common) << commonText;

  const BaseData base = framework::TemplateBaseData(values);
  const std::string baseText = framework::ToJson(base).dump();
  EXPECT_EQ(framework::ParseBaseData(baseText, faults), base) << baseText;
  // The comparison above would also hold if writer and reader changed the message in matching
  // ways, so the text itself is searched as well.
  EXPECT_NE(baseText.find("Please Rate us!"), std::string::npos);
  EXPECT_NE(baseText.find("&#10;"), std::string::npos);  // the sequence stays literal in the text
  EXPECT_TRUE(faults.empty());
}

// Absent values have no key at all, not a null. Plain numbers and switches cannot be absent and
// are written with their starting values, and nested records are written even when they have
// nothing to hold.
TEST(ServerDataRecords, AbsentValuesAreLeftOutOfTheText) {
  const nlohmann::json base = framework::ToJson(BaseData{});
  EXPECT_FALSE(base.contains("MenuAds"));
  EXPECT_EQ(base.at("version"), nlohmann::json::object());
  // Showing types are written as numbers: 1 is ROTATIONAL, between NORMAL at 0 and
  // BACKUP_ROTATIONAL at 2.
  EXPECT_EQ(base.at("InterstitialAdsShowingType"), 1);
  // The whole object is compared, so an added "message" or "levelNumbers" key would fail here too.
  EXPECT_EQ(base.at("RatePopUp"), (nlohmann::json{{"isEnabled", false}, {"Coins", 0}}));

  const nlohmann::json common = framework::ToJson(CommonData{});
  // QuorvexAd appears as an empty object, while the absent excludeMenuAds list next to it leaves
  // no trace.
  EXPECT_EQ(common.at("MenuAd"), (nlohmann::json{{"QuorvexAd", nlohmann::json::object()}}));
  EXPECT_FALSE(common.contains("MoreGames"));
}

}  // namespace
