// The hub as the ad mediation policy: which network is asked for an interstitial or a rewarded
// video, in which order the configured networks are tried, how the starting network rotates from
// one cycle to the next, and the shows. Adapters answer by writing the slots and calling the
// fall-back steps; every such answer reaches this code on the main thread.

#include <algorithm>

#include "accounts/game_data_handler.h"
#include "ads/ad_network.h"
#include "ads/bridge_manager_quorvex.h"
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "framework/main_thread.h"
#include "framework/plugin_manager.h"
#include "framework/server_data_handler.h"

namespace framework {
namespace {

// Null until the server data handler exists and holds its base configuration; the request steps
// below then return with the slots untouched. The pointer leads into the handler's own data, so
// each method fetches it anew instead of keeping it.
const BaseData* Base() {
  const auto* data = ServerDataHandler::Instance.get();
  return data && data->BaseData ? &*data->BaseData : nullptr;
}

// The static empty vector lets an absent list be returned by reference like a present one, without
// a copy or a dangling reference. Callers then have just size zero to deal with.
const std::vector<ADS>& ListOrEmpty(const std::optional<std::vector<ADS>>& list) {
  static const std::vector<ADS> kEmpty;
  return list ? *list : kEmpty;
}

int Length(const std::optional<std::vector<ADS>>& list) { return static_cast<int>(ListOrEmpty(list).size()); }

// The adapter of a network value that has one (ENGINEADS to APPLOVIN), present on the hub's object.
ads::AdNetwork* Adapter(ADS network) {
  // The test is a range, so the networks with adapters have to stay contiguous in ADS. Callers
  // check the result for null before using it.
  return network >= ADS::ENGINEADS && network <= ADS::APPLOVIN ? ads::AdNetwork::For(network) : nullptr;
}

// True while the slot names no network that could be shown: nothing requested, a request still
// running, or a failure that leaves the way open for a new request.
bool IsRequestState(ADS slot) { return slot == ADS::NONE || slot == ADS::LOADING || slot == ADS::NEWREQUEST; }

double Now() { return engine::Time::realtimeSinceStartup(); }

// One level deeper in a chain of requests for as long as a request runs.
struct Nesting {
  explicit Nesting(int& depth, int& failures) : depth_(depth) {
    // Only the outermost request clears the count. A request made from inside an adapter's call
    // joins the same chain, so its failures add up across the levels.
    if (depth_++ == 0) failures = 0;
  }
  // Runs on each return path, so an early return cannot leave the depth raised.
  ~Nesting() { --depth_; }
  int& depth_;
};

// The fall-back arithmetic shared by both kinds: the next index to ask after the one at `index`
// failed, updating the chain's count of networks tried under BACKUP_ROTATIONAL.
int NextIndex(int index, ADSHOWINGTYPE type, int primaries, int& triedInGame, int length) {
  // Under BACKUP_ROTATIONAL with length 5, primaries 3 and a start at 1 (count 1): a failure at 1
  // gives 2; at 2 the index reaches 3 with two tried and wraps to 0; at 0 three are tried, so it
  // jumps to 3, then 4. After 4 the count equals the length and returns to 1, and the index wraps
  // to 0.
  index += 1;
  if (type == ADSHOWINGTYPE::BACKUP_ROTATIONAL) {
    const int tried = triedInGame;  // read before this step changes it
    if (index == primaries && tried < primaries) {
      index = 0;  // wrap inside the primary group
    } else if (tried == primaries) {
      index = primaries;  // every primary tried: the first backup
    }
    triedInGame = tried == length ? 1 : tried + 1;
  }
  // For the other types this is the whole rule: the next entry, and after the last one the first.
  // An empty list also gives 0, which the request then rejects as out of range.
  return index >= length ? 0 : index;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Interstitials.

void PluginManager::RequestInterstitial() {
  const BaseData* base = Base();
  if (!base) return;
  if (base->InterstitialAdsShowingType == ADSHOWINGTYPE::NORMAL) {
    RequestInterstitial(0);
  } else {
    RequestRotationInterstitialAd();
  }
}

void PluginManager::RequestRotationInterstitialAd() {
  const BaseData* base = Base();
  if (!base) return;
  RotationInterstitialAdsPreference += 1;
  if (base->InterstitialAdsShowingType == ADSHOWINGTYPE::BACKUP_ROTATIONAL) {
    // The network about to be asked already counts as the first one tried; NextIndex() compares
    // this count with the number of primaries.
    BackupRotationalInterstitialAdsCountInGame = 1;
    // With a count of 3 the starts run 0, 1, 2 and then 0 again, so the backups from index 3 on
    // are reached by falling back, not by rotation.
    if (RotationInterstitialAdsPreference >= base->BackupRotationalInterstitialAdsCount) {
      RotationInterstitialAdsPreference = 0;
    }
  }
  // Wraps the plain rotation, and also catches a primary count that is larger than the list.
  if (RotationInterstitialAdsPreference >= Length(base->InterstitialAds)) RotationInterstitialAdsPreference = 0;
  RequestInterstitial(RotationInterstitialAdsPreference);
}

void PluginManager::RequestInterstitial(int index) {
  const BaseData* base = Base();
  if (!base) return;
  // Has to be a named object that lives to the end of the method: the depth stays raised while the
  // adapter runs, which is how a failure reported from inside that call is recognised.
  const Nesting nesting(interstitialChain_.depth, interstitialChain_.failuresAtOnce);
  // A running request or an ad already in the slot blocks a new request, so the fall-back steps
  // set NEWREQUEST before they call this method.
  if (LoadedAd != ADS::NEWREQUEST && LoadedAd != ADS::NONE) return;
  // Set before the adapter is asked, because the adapter can answer during the call; setting it
  // afterwards would overwrite that answer.
  LoadedAd = ADS::LOADING;
  const auto& list = ListOrEmpty(base->InterstitialAds);
  if (index < 0 || index >= static_cast<int>(list.size())) {
    LoadedAd = ADS::NONE;
    return;
  }
  RequestInterstitialIndex = index;
  if (ads::AdNetwork* network = Adapter(list[index])) {
    adJournal.Asked(AdKind::Interstitial, list[index], Now());
    network->RequestInterstitialAd();
    // Catches an adapter that filled the slot during the call itself.
    NoteSlot(AdKind::Interstitial);
    return;
  }
  // An entry without an adapter starts the request over at the first entry; when the first entry
  // is such an entry itself, the request ends there.
  LoadedAd = ADS::NEWREQUEST;
  RequestInterstitialIndex = 0;
  if (index == 0) {
    LoadedAd = ADS::NONE;
    return;
  }
  // The slot is NEWREQUEST at this point, so the nested call gets past the check on it. After an
  // entry without an adapter at 2, entry 0 is asked next, not entry 3.
  RequestInterstitial(0);
}

void PluginManager::RequestNextInterstitial() {
  const BaseData* base = Base();
  if (!base) return;
  adJournal.Answered(AdKind::Interstitial, false, Now());
  const int length = Length(base->InterstitialAds);
  // At depth 0 the failure came after the request had returned, and it is not counted. Inside a
  // request, three networks that all fail during the call bring the count to 3, which ends the
  // recursion instead of going round the list again.
  if (interstitialChain_.depth > 0 && ++interstitialChain_.failuresAtOnce >= std::max(length, 1)) {
    // Every network of the list failed inside this one request: the next cycle tries again.
    LoadedAd = ADS::NEWREQUEST;
    engine::Log::Info("Every interstitial network failed at once; the request ends until the next cycle");
    return;
  }
  LoadedAd = ADS::NEWREQUEST;
  RequestInterstitialIndex =
      NextIndex(RequestInterstitialIndex, base->InterstitialAdsShowingType, base->BackupRotationalInterstitialAdsCount,
                BackupRotationalInterstitialAdsCountInGame, length);
  // The rotation continues from where the fall-back ended: if 0 failed and 1 was asked, the next
  // cycle starts at 2, not at 1.
  RotationInterstitialAdsPreference = RequestInterstitialIndex;
  RequestInterstitial(RequestInterstitialIndex);
}

void PluginManager::ShowInterstialAd() {
  // The slot and the reason are captured before the attempt, since the slot is cleared further
  // down.
  AdShowRecord show{AdKind::Interstitial, LoadedAd, false, NothingToShow(AdKind::Interstitial, LoadedAd)};
  // The attempt is journaled but the slot is left alone, so an ad that is already loaded is kept.
  if (!isInternetAvailable || !accounts::GameDataHandler::Instance) {
    adJournal.Show(std::move(show));
    return;
  }
  if (ads::AdNetwork* network = Adapter(LoadedAd); network && network->IsInterstitialReady()) {
    network->ShowInterstitialAd();
    show.shown = true;
    show.reason.clear();
  } else if (show.reason.empty()) {
    // The reason is empty when the slot names a network, so this covers one whose adapter is
    // absent or whose ad is not ready.
    show.reason = std::string(AdJournal::NetworkName(LoadedAd)) + " no longer ready";
  }
  adJournal.Show(std::move(show));
  // After the attempt the slot is free for the next request, whether the ad was ready or not.
  // LOADING stays, because clearing it would let a second request start beside the running one.
  if (LoadedAd != ADS::LOADING) LoadedAd = ADS::NONE;
}

// Journals a request as filled only if the slot names the very network that is pending; a slot in
// a request state or naming another network leaves the record open.
void PluginManager::NoteSlot(AdKind kind) {
  const ADS slot = kind == AdKind::Interstitial ? LoadedAd : LoadedRewardedAd;
  const AdRequestRecord* pending = adJournal.Pending(kind);
  if (pending && slot == pending->network) adJournal.Answered(kind, true, Now());
}

// An empty result means the slot names a network. The broader causes come first, so a missing
// connection is reported even when the slot is empty as well.
std::string PluginManager::NothingToShow(AdKind kind, ADS slot) const {
  if (!isInternetAvailable) return "no connection at start-up";
  if (kind == AdKind::Interstitial && !accounts::GameDataHandler::Instance) return "no game data handler";
  if (!IsRequestState(slot)) return "";
  if (slot == ADS::LOADING) {
    const AdRequestRecord* pending = adJournal.Pending(kind);
    if (!pending) return "slot LOADING";
    char text[96];
    std::snprintf(text, sizeof text, "slot LOADING since %.1f s (%s has not answered)", Now() - pending->askedAt,
                  AdJournal::NetworkName(pending->network));
    return text;
  }
  // The last answer, when it said why.
  for (auto it = adJournal.requests().rbegin(); it != adJournal.requests().rend(); ++it) {
    // The search runs from the journal's end and stops at the first record of this kind, so a note
    // from an older request is not passed off as the present reason.
    if (it->kind != kind) continue;
    if (!it->note.empty()) return std::string(AdJournal::NetworkName(it->network)) + " " + it->note;
    break;
  }
  return slot == ADS::NEWREQUEST ? "the last network asked had no ad" : "no ad requested";
}

engine::Coroutine PluginManager::DelayedInterstitial(float delay) {
  // The connection is tested before the wait, but the slot is read after it, so an ad that arrives
  // during the delay can still be shown.
  if (!isInternetAvailable) co_return;
  co_await engine::WaitForSeconds(delay);
  ShowInterstialAd();
}

namespace {

// Without a configuration the delays are those of a default-constructed AdsDelay, so the level
// pages need no check of their own.
AdsDelay Delays() {
  const BaseData* base = Base();
  return base ? base->AdsDelay : AdsDelay{};
}

}  // namespace

// The page is reported within this call and does not wait for the delayed ad.
void PluginManager::ShowLevelCompletedInterstitialAd() {
  StartCoroutine(DelayedInterstitial(Delays().LevelCompletedDelay));
  SetReachedPage(AnalyticsHandler_Quorvex::Page::Level_Completed);
}

void PluginManager::ShowLevelFailedInterstitialAd() {
  StartCoroutine(DelayedInterstitial(Delays().LevelFailedDelay));
  SetReachedPage(AnalyticsHandler_Quorvex::Page::Level_Failed);
}

// Uses the level-completed delay, so a change to that setting moves this ad too.
void PluginManager::ShowPauseToHomeInterstitalAd() {
  StartCoroutine(DelayedInterstitial(Delays().LevelCompletedDelay));
  SetReachedPage(AnalyticsHandler_Quorvex::Page::Pause_To_Home);
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos.

void PluginManager::RequestRewardedVideoAd() {
  const BaseData* base = Base();
  if (!base) return;
  if (base->RewardedAdsShowingType == ADSHOWINGTYPE::NORMAL) {
    RequestRewardedVideoAd(0);
  } else {
    RequestRotationRewardedAd();
  }
}

void PluginManager::RequestRotationRewardedAd() {
  const BaseData* base = Base();
  if (!base) return;
  // Position and tried count are separate from the interstitial ones, so the two kinds rotate
  // independently.
  RotationRewardedAdsPreference += 1;
  if (base->RewardedAdsShowingType == ADSHOWINGTYPE::BACKUP_ROTATIONAL) {
    BackupRotationalRewardedAdsCountInGame = 1;
    if (RotationRewardedAdsPreference >= base->BackupRotationalRewardedAdsCount) RotationRewardedAdsPreference = 0;
  }
  if (RotationRewardedAdsPreference >= Length(base->RewardVideoAds)) RotationRewardedAdsPreference = 0;
  RequestRewardedVideoAd(RotationRewardedAdsPreference);
}

void PluginManager::RequestRewardedVideoAd(int index) {
  const BaseData* base = Base();
  // The connection is checked before the slot is written, so a request made offline leaves the
  // slot as it was.
  if (!base || !isInternetAvailable) return;
  const Nesting nesting(rewardedChain_.depth, rewardedChain_.failuresAtOnce);
  if (LoadedRewardedAd != ADS::NEWREQUEST && LoadedRewardedAd != ADS::NONE) return;
  LoadedRewardedAd = ADS::LOADING;
  const auto& list = ListOrEmpty(base->RewardVideoAds);
  if (index < 0 || index >= static_cast<int>(list.size())) {
    LoadedRewardedAd = ADS::NONE;
    return;
  }
  RewardedVideoAdIndex = index;
  // An entry without an adapter leaves the slot LOADING.
  if (ads::AdNetwork* network = Adapter(list[index])) {
    adJournal.Asked(AdKind::Rewarded, list[index], Now());
    network->RequestRewardedAd();
    NoteSlot(AdKind::Rewarded);
  }
}

void PluginManager::RequestNextRewardedVideoAd() {
  const BaseData* base = Base();
  if (!base) return;
  adJournal.Answered(AdKind::Rewarded, false, Now());
  const int length = Length(base->RewardVideoAds);
  // The same limit as for interstitials, kept on the rewarded chain's own depth and count, so one
  // kind failing does not end the other's request.
  if (rewardedChain_.depth > 0 && ++rewardedChain_.failuresAtOnce >= std::max(length, 1)) {
    LoadedRewardedAd = ADS::NEWREQUEST;
    engine::Log::Info("Every rewarded video network failed at once; the request ends until the next cycle");
    return;
  }
  LoadedRewardedAd = ADS::NEWREQUEST;
  RewardedVideoAdIndex = NextIndex(RewardedVideoAdIndex, base->RewardedAdsShowingType,
                                   base->BackupRotationalRewardedAdsCount, BackupRotationalRewardedAdsCountInGame, length);
  RotationRewardedAdsPreference = RewardedVideoAdIndex;
  RequestRewardedVideoAd(RewardedVideoAdIndex);
}

void PluginManager::ShowRewardedVideoAd(RewardType_Quorvex placement) {
  const std::string nothing = NothingToShow(AdKind::Rewarded, LoadedRewardedAd);
  // Written before the network is asked, while the slot still names the network; the line that
  // clears it comes last.
  adJournal.Show({AdKind::Rewarded, LoadedRewardedAd, nothing.empty(), nothing});
  if (!isInternetAvailable) {
    ShowToast("Network Not Available");
    return;
  }
  if (IsRequestState(LoadedRewardedAd)) {
    ShowToast("No Ads please try later...");
    if (ads::BridgeManager_Quorvex::Instance) ads::BridgeManager_Quorvex::Instance->OnNoRewardedVideoAdsFound();
    return;
  }
  // Stored ahead of the show call, so anything that runs from inside that call already finds the
  // placement.
  RewardPlacement = placement;
  const BaseData* base = Base();
  if (!base) return;
  const auto& list = ListOrEmpty(base->RewardVideoAds);
  if (RewardedVideoAdIndex < 0 || RewardedVideoAdIndex >= static_cast<int>(list.size())) return;
  // The network asked last, not the slot's value.
  if (ads::AdNetwork* network = Adapter(list[RewardedVideoAdIndex])) network->ShowRewardedAd();
  // LOADING survives here for the same reason as with interstitials: a request is still running.
  if (LoadedRewardedAd != ADS::LOADING) LoadedRewardedAd = ADS::NONE;
}

void PluginManager::OnRewardedVideoFinished() {
  MainThread::Call([] {
    // The bridge is looked up when the callback runs rather than captured, so the null check holds
    // for that moment.
    if (ads::BridgeManager_Quorvex::Instance) ads::BridgeManager_Quorvex::Instance->MainThreadOnRewardedFinished();
  });
}

void PluginManager::OnRewardVideoMiddleClosed() {
  if (ads::BridgeManager_Quorvex::Instance) ads::BridgeManager_Quorvex::Instance->OnRewardVideoMiddleClosed();
}

void PluginManager::OnNoAdsFound() { DismissLoading(); }

}  // namespace framework
