#pragma once
// The values a deployment sets rather than the code: where the configuration documents, the
// connectivity probe, the time service and the install counter live, the packed copies' names, the
// game's first scene. They are read from the packed "deployment.json"; `--ops-url` points every
// address at one operations server instead, at the server's public paths.

#include <string>
#include <vector>

#include "engine/serial/json_record.h"
#include "framework/games_service_ids.h"

namespace framework {

// The values the makers' starting configuration documents are filled from (a developer aid).
struct DeploymentTemplate {
  std::string contentServer;
  std::string exitPage;
  std::vector<std::string> otherGames;
  std::string advertisedGame;
  std::string moreGames;
  std::string facebookShare;
  std::string whatsAppShare;
  std::string twitterShare;
  std::string gameName;
  HT_RECORD(contentServer, exitPage, otherGames, advertisedGame, moreGames, facebookShare, whatsAppShare, twitterShare,
            gameName)
};

// The ad networks' identifiers (keys and unit or placement names, in each network's own form). They
// are handed to the adapters in the start scene and never written to a log.
struct AdmobIds {
  std::string appID, InterstitialAdID, rewardedVideoAdID, BannerAdId;
  HT_RECORD(appID, InterstitialAdID, rewardedVideoAdID, BannerAdId)
};
struct EngineAdsIds {
  std::string AdID;
  bool testMode = false;
  HT_RECORD(AdID, testMode)
};
struct VungleIds {
  std::string appID, RewardedVideoPlacementID, SkippableAdPlacementID;
  HT_RECORD(appID, RewardedVideoPlacementID, SkippableAdPlacementID)
};
struct IronSourceIds {
  std::string App_ID;
  HT_RECORD(App_ID)
};
struct FacebookAdsIds {
  std::string interstitial_placement_id, rewarded_placement_id;
  HT_RECORD(interstitial_placement_id, rewarded_placement_id)
};
struct AppLovinIds {
  std::string SDK_KEY, InterstitialZoneID, RewardedZoneID;
  HT_RECORD(SDK_KEY, InterstitialZoneID, RewardedZoneID)
};
struct AdNetworkIds {
  AdmobIds ADMOB;
  EngineAdsIds ENGINEADS;
  VungleIds VUNGLE;
  IronSourceIds IRONSOURCE;
  FacebookAdsIds FACEBOOK;
  AppLovinIds APPLOVIN;
  HT_RECORD(ADMOB, ENGINEADS, VUNGLE, IRONSOURCE, FACEBOOK, APPLOVIN)
};

struct Deployment {
  std::string CommonDataURL;
  std::string BaseDataURL;
  std::string CommomDataFileName;
  std::string BaseDataFileName;
  // Written as "{host}" in the packed documents' links, so they follow the deployment.
  std::string PackedDocumentsHost;
  std::string ProbeURL;
  std::string TimeServerURL;
  std::string TrackServer;
  std::string NextScene;
  bool isPotraitGame = false;
  float ProbeTimeOut = 10.0f;
  // Seconds a configuration document or the house-ad picture may take before it counts as failed.
  float RequestTimeOut = 10.0f;
  // The texts of the daily reminders scheduled while the game is in the background.
  std::vector<std::string> NotificationTexts;
  DeploymentTemplate Template;
  AdNetworkIds AdNetworks;
  GamesServiceIds GamesService;
  // Where the desktop opens the store's pages ("https://host", nothing after it).
  std::string StoreWebHost;
  // Subject and text of the menus' intent shares: the game's title and its store page.
  std::string ShareSubject;
  std::string ShareBody;
  // The application's identifier at the push service.
  std::string PushServiceID;
  // Set by the command line, never by the file: --offline, and --scene in place of NextScene.
  bool offline = false;
  std::string firstSceneOverride;
  HT_RECORD(CommonDataURL, BaseDataURL, CommomDataFileName, BaseDataFileName, PackedDocumentsHost, ProbeURL,
            TimeServerURL, TrackServer, NextScene, isPotraitGame, ProbeTimeOut, RequestTimeOut, NotificationTexts,
            Template, StoreWebHost, AdNetworks, ShareSubject, ShareBody, PushServiceID, GamesService)

  // The packed file; an unreadable one gives empty addresses (one error line), so the start-up
  // finds no connection and the game still starts.
  static Deployment LoadPacked();
  // Every address at `base` ("http://host:port", no trailing slash).
  void PointAt(const std::string& base);

  // The one of this run (set by the game's start-up; tests set their own).
  static const Deployment& Current();
  static void SetCurrent(Deployment deployment);
};

// "http://host[:port]" with nothing after it; what `--ops-url` accepts.
bool IsServerBase(const std::string& text);

}  // namespace framework
