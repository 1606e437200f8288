#pragma once
// The ADMOB network's adapter. Its sandbox network arrives with the ad mediation; until then every
// interstitial request answers as failed on the next dispatcher pass, as a network without fill
// would, so the launch-ad hand-off and the policy's fall-back always go on.

#include "framework/handler_instance.h"

namespace ads {

enum class RequestPage { Menu_Page = 0, Game_Page = 1 };

class AdmobHandler_Quorvex : public framework::HandlerInstance<AdmobHandler_Quorvex> {
 public:
  bool isIntialized = false;

  void Initialize();
  void RequestInterstitial(RequestPage requestPage);
  bool IsInterstitialLoaded() const { return false; }
  void ShowInterstialAd();

 private:
  void OnInterstitialFailed();
  bool initializeCalled_ = false;
};

}  // namespace ads
