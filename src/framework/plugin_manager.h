#pragma once
// The operations hub: the entry of the application and the one object through which the game
// reaches the makers' framework, and through which the framework reaches back into a ride.
//
// It sits on the object "PluginManager" of the start scene with every framework handler, keeps that
// object across every scene load, and publishes itself in Instance from its creation until it is
// destroyed. When it starts beside the connectivity probe (the start scene's hub) it runs the
// framework's start-up: probe, trusted time, configuration, version check, launch-ad preparation,
// ad networks and install tracking, then the hand-off to the launch-ad screen or the game. A hub
// made by EnsureExists for a scene started on its own (tests) serves as after a start-up without a
// connection.
//
// It is also the ad mediation policy (plugin_manager_ads.cpp): one slot per ad kind holding the
// network with a loaded ad or a request state, which network is asked next, how the starting
// network rotates, the delayed level-end interstitials and the rewarded outcomes. The game-facing
// ad operations are virtual so that a ride can be watched calling them.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "framework/ad_journal.h"
#include "framework/analytics_handler_quorvex.h"
#include "framework/date_time.h"
#include "framework/native_share.h"
#include "framework/reward_type_quorvex.h"
#include "framework/server_data_records.h"
#include "accounts/facebook_handler_quorvex.h"

namespace framework {

// How this run's start-up went, for the run report.
struct StartUpRecord {
  std::string versionCheck = "skipped";  // "match", "dialog", "other-family" or "skipped"
  std::string launchAd = "none";          // "quorvex", "admob" or "none"
  bool timeFromServer = false;
  long long firstSceneFrames = -1;  // launch to the first frame of the game's first scene
  double firstSceneMs = -1.0;
};

class PluginManager : public engine::Component {
 public:
  // Set in the scene (from the deployment).
  std::string CommonDataURL;
  std::string BaseDataURL;
  static inline engine::Ref<PluginManager> Instance;
  bool isPotraitGame = false;
  std::string NextScene;
  // The ad timer: grows by the frame time; restarted from AdsDelay.AdToAdDelay by the configuration.
  float lastShown = 0.0f;
  bool isInternetAvailable = false;
  std::optional<DateTime> currentDateTime;  // the trusted time at start-up, once the request ended
  ADS LoadedAd = ADS::NONE;
  static inline int RotationInterstitialAdsPreference = -1;
  static inline int RotationRewardedAdsPreference = -1;
  int RequestInterstitialIndex = 0;
  int BackupRotationalInterstitialAdsCountInGame = 0;
  int BackupRotationalRewardedAdsCountInGame = 0;
  ADS LoadedRewardedAd = ADS::NONE;
  int RewardedVideoAdIndex = 0;
  RewardType_Quorvex RewardPlacement = RewardType_Quorvex::Revive;
  // Set in the scene from the deployment: the trusted-time service.
  std::string TimeServerURL;

  StartUpRecord startUp;
  AdJournal adJournal;
  // The process's launch, which start-up timings count from.
  static inline const std::chrono::steady_clock::time_point launchedAt = std::chrono::steady_clock::now();

  // The hub of this run, made on a new persistent "PluginManager" object when there is none.
  static PluginManager* EnsureExists();

  // Start-up.
  void StartupInitializeTasks();
  void RequestingServerData();
  void OnServerDataLoaded();
  void ContinueToGame();
  void OnQuorvexAdLoaded();
  void OnAdmobInitialized();
  void LoadNextScene();
  void OnDataLoaded();
  // Developer aid: writes the template configuration documents to the log.
  void CreateDefaultServerJSON();

  // Trusted time and version check.
  engine::Coroutine HitServer();
  DateTime CurrentDateTime() const;
  static std::optional<DateTime> StringToDateTime(const std::string& dateType);
  void CheckGameUpdatedVersion();
  void ShowUpdateVersionDailog();
  void OnUpdateVersionCancel();

  // Forwarding to the handlers; each does nothing when its handler is absent.
  void ShowLoading();
  void DismissLoading();
  void ShowToast(const std::string& msg);
  void SetReachedPage(AnalyticsHandler_Quorvex::Page page);
  void SetReachedPage(AnalyticsHandler_Quorvex::Page page, int levelNo);
  void SetReachedPage(const std::string& page);
  void SetReachedPage(const std::string& page, int levelNo);
  void FacebookLogin(accounts::FacebookHandler_Quorvex::SignIn signInType);
  void GoogleSignIn();
  void GoogleSignInOnStart();
  void ShowAcheivments();
  void ShowLeaderboard();
  void UnlockAchievment(const std::string& id);
  void PushScoreToLeaderboard(const std::string& id, int64_t score);
  void OnSignIn(bool isSignIn);
  void OnSignOut(bool isSignIn);

  // Store pages, shares and the rate and share prompts. The level forms ask only at the levels the
  // configuration lists (and, for rating, only until the player has rated); without the
  // configuration no prompt is shown and MoreGames does nothing, while RateUS still opens the store.
  void RateUS();
  void MoreGames();
  void NativeShare(framework::NativeShare nativeShare);
  void ShowRatePopUp();
  void ShowRatePopUp(int levelNumber);
  void ShowSharePopUp();
  void ShowSharePopUp(int levelNumber);
  // Whether the level form of the rate prompt would ask at `levelNumber`; the star panel asks the same.
  static bool RatePromptDue(int levelNumber);

  // Operations the game calls. Each returns at once and never fails towards the caller.
  virtual void ShowLevelCompletedInterstitialAd();
  virtual void ShowLevelFailedInterstitialAd();
  virtual void ShowRewardedVideoAd(RewardType_Quorvex placement);
  virtual void RequestInterstitial();
  virtual void RequestRewardedVideoAd();
  void ShowPauseToHomeInterstitalAd();

  // The policy's own steps: indexed requests, rotation, the adapters' fall-back steps, shows and
  // the rewarded outcomes the adapters report.
  void RequestInterstitial(int index);
  void RequestRotationInterstitialAd();
  void RequestRewardedVideoAd(int index);
  void RequestRotationRewardedAd();
  void RequestNextInterstitial();
  void RequestNextRewardedVideoAd();
  void ShowInterstialAd();
  void OnRewardedVideoFinished();
  void OnRewardVideoMiddleClosed();
  void OnNoAdsFound();

  // The way back into the game. The ride manager installs the revive, so the framework needs no
  // link to the ride's code; ReviveRide is what a finished WatchToResume video calls.
  void SetReviveHandler(std::function<void()> revive);
  void ReviveRide();
  // Adds a rewarded video's coins to the stored balance "Coins" (the store flushes on its own).
  void AddCoins(int amount);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnConnectivity(bool isConnected);
  // The version the configuration publishes for this device's processor family; nothing when the
  // family has no entry or the entry is absent.
  std::optional<std::string> PublishedVersion(const std::string& architecture) const;

  void NoteFirstScene(const std::string& name);
  engine::Coroutine DelayedInterstitial(float delay);
  // The journal's view of a slot after an adapter may have filled it.
  void NoteSlot(AdKind kind);
  // Why a show of `kind` found nothing to show; empty when something was ready.
  std::string NothingToShow(AdKind kind, ADS slot) const;

  // A chain of requests whose networks all fail at once nests each request in the one before; it
  // ends after one pass over its list. Depth of the nesting, and failures at once seen in it.
  struct Chain {
    int depth = 0;
    int failuresAtOnce = 0;
  };
  Chain interstitialChain_;
  Chain rewardedChain_;

  std::function<void()> revive_;
  int sceneListener_ = 0;
};

}  // namespace framework
