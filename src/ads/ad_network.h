#pragma once
// What the mediation policy asks of every ad network's adapter, whatever the network calls it: ask
// for an interstitial or a rewarded video, test whether the interstitial is still ready, show.
// Adapters answer only by writing the policy's slots and calling its fall-back steps. Each adapter
// registers itself under its network when it is created, so the policy finds it by the network's
// value.

#include "framework/server_data_records.h"

namespace ads {

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void RequestInterstitialAd() = 0;
  // The network's own readiness test, asked before every interstitial show.
  virtual bool IsInterstitialReady() = 0;
  virtual void ShowInterstitialAd() = 0;
  virtual void RequestRewardedAd() = 0;
  virtual void ShowRewardedAd() = 0;

  // The adapter of a network; null for a source without one (the house ad) or not present.
  static AdNetwork* For(framework::ADS network);
  static void Register(framework::ADS network, AdNetwork* adapter);
  // Only the adapter registered under `network` is removed.
  static void Unregister(framework::ADS network, const AdNetwork* adapter);
};

}  // namespace ads
