/*
 * Records ad activity in three lists, each bounded by Keep. Asked adds a request as "pending", and
 * Answered later fills in that same record, matched by kind and not by network. Shows and rewards
 * are stored complete and not changed afterwards.
 */
#include "framework/ad_journal.h"

namespace framework {

template <class T>
void AdJournal::Keep(std::deque<T>& list, T record) {
  list.push_back(std::move(record));
  // Record 2001 pushes out the first, so a full list stays at 2000.
  if (list.size() > kMaxRecords) list.pop_front();
}

void AdJournal::Asked(AdKind kind, ADS network, double now) {
  AdRequestRecord record;
  record.kind = kind;
  record.network = network;
  record.askedAt = now;
  Keep(requests_, std::move(record));
}

// Searches from the newest back. A request made at 12.0 and answered at 14.5 gets latency 2.5;
// with none pending, the answer is dropped.
void AdJournal::Answered(AdKind kind, bool loaded, double now, std::string note) {
  for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
    if (it->kind != kind || it->outcome != "pending") continue;
    it->outcome = loaded ? "loaded" : "failed";
    it->latency = now - it->askedAt;
    it->note = std::move(note);
    return;
  }
}

void AdJournal::Show(AdShowRecord record) { Keep(shows_, std::move(record)); }
void AdJournal::Reward(AdRewardRecord record) { Keep(rewards_, std::move(record)); }

// The pointer is into the deque: later additions leave it valid until its own record is dropped at
// the cap.
const AdRequestRecord* AdJournal::Pending(AdKind kind) const {
  for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
    if (it->kind == kind && it->outcome == "pending") return &*it;
  }
  return nullptr;
}

const char* AdJournal::KindName(AdKind kind) { return kind == AdKind::Interstitial ? "interstitial" : "rewarded"; }

const char* AdJournal::NetworkName(ADS network) {
  switch (network) {
    case ADS::QUORVEX: return "QUORVEX";
    case ADS::ENGINEADS: return "ENGINEADS";
    case ADS::ADMOB: return "ADMOB";
    case ADS::VUNGLE: return "VUNGLE";
    case ADS::IRONSOURCE: return "IRONSOURCE";
    case ADS::FACEBOOK: return "FACEBOOK";
    case ADS::APPLOVIN: return "APPLOVIN";
    case ADS::NONE: return "NONE";
    case ADS::LOADING: return "LOADING";
    case ADS::NEWREQUEST: return "NEWREQUEST";
  }
  // Reached only by a value outside the cases above.
  return "?";
}

const char* AdJournal::PlacementName(RewardType_Quorvex placement) {
  switch (placement) {
    case RewardType_Quorvex::Revive: return "Revive";
    case RewardType_Quorvex::DoubleReward: return "DoubleReward";
    case RewardType_Quorvex::Hammer: return "Hammer";
    case RewardType_Quorvex::Coins: return "Coins";
    case RewardType_Quorvex::WatchToResume: return "WatchToResume";
    case RewardType_Quorvex::None: break;
  }
  return "None";
}

}  // namespace framework
