#pragma once
// What the ad policy did this run, for the run report and the live ops inspector: each request
// with the network asked, its outcome and how long the answer took; each show attempt, and why
// nothing was shown when nothing was; each reward and whether it was granted.

#include <deque>
#include <string>
#include <vector>

#include "framework/reward_type_quorvex.h"
#include "framework/server_data_records.h"

namespace framework {

enum class AdKind { Interstitial, Rewarded };

struct AdRequestRecord {
  AdKind kind = AdKind::Interstitial;
  ADS network = ADS::NONE;
  std::string outcome = "pending";  // "pending", "loaded" or "failed"
  double askedAt = 0.0;             // seconds of real time since launch
  double latency = -1.0;            // seconds until the answer; -1 while pending
  std::string note;                 // why it failed, when the policy knows
};

struct AdShowRecord {
  AdKind kind = AdKind::Interstitial;
  ADS network = ADS::NONE;
  bool shown = false;
  std::string reason;  // why nothing was shown
};

struct AdRewardRecord {
  RewardType_Quorvex placement = RewardType_Quorvex::None;
  bool granted = false;
};

class AdJournal {
 public:
  // Whole-run lists are capped so a long run cannot grow them without end.
  static constexpr size_t kMaxRecords = 2000;

  void Asked(AdKind kind, ADS network, double now);
  // The latest pending request of `kind` got its answer.
  void Answered(AdKind kind, bool loaded, double now, std::string note = {});
  void Show(AdShowRecord record);
  void Reward(AdRewardRecord record);

  // The latest pending request of `kind`, or null.
  const AdRequestRecord* Pending(AdKind kind) const;

  const std::deque<AdRequestRecord>& requests() const { return requests_; }
  const std::deque<AdShowRecord>& shows() const { return shows_; }
  const std::deque<AdRewardRecord>& rewards() const { return rewards_; }

  static const char* KindName(AdKind kind);
  static const char* NetworkName(ADS network);
  static const char* PlacementName(RewardType_Quorvex placement);

 private:
  template <class T>
  static void Keep(std::deque<T>& list, T record);

  std::deque<AdRequestRecord> requests_;
  std::deque<AdShowRecord> shows_;
  std::deque<AdRewardRecord> rewards_;
};

}  // namespace framework
