#pragma once
// The FACEBOOK network's sandbox SDK. Like that kind of SDK it makes one ad object per placement,
// registered with the scene object whose callbacks it serves; an object loads, is tested with
// IsValid, shows once per load and is released by its owner (Dispose) when done. A released
// object answers every later load with a load failure naming the release, and shows nothing.
// A rewarded video's reward is checked by the network's server after the view: validation
// succeeded for a video watched to the end, failed for one left early; closed follows either.
// Callbacks: loaded, failed with an error text, impression logged, clicked (never: the sandbox
// offers no click-through), closed, and for interstitials the activity destroyed after closed.
// Callbacks come on the thread "thread" of ad-sandbox.json names, and not at all once the
// registered object is gone.
//
// Main thread only, except that handlers run on the answering thread.

#include <memory>
#include <string>

#include "engine/core/engine_service.h"
#include "engine/core/object.h"
#include "platform/ad_event.h"
#include "platform/ad_sandbox_settings.h"

namespace engine {
class GameObject;
}

namespace platform {

class FacebookAdsSdk : public engine::EngineService {
 public:
  class Ad : public std::enable_shared_from_this<Ad> {
   public:
    Ad(std::string placementId, AdKind kind) : placementId_(std::move(placementId)), kind_(kind) {}
    virtual ~Ad() = default;

    void Register(engine::GameObject* owner);
    void LoadAd();
    bool IsValid() const { return loaded_ && !released_; }
    // False, showing nothing, without a valid ad.
    bool Show();
    // Releases the ad; the object stays callable but never loads again.
    void Dispose();
    bool released() const { return released_; }

    AdEvent<> DidLoad;
    AdEvent<const std::string&> DidFailWithError;
    AdEvent<> WillLogImpression;
    AdEvent<> DidClick;
    AdEvent<> DidClose;

   protected:
    // The events that end a view, after the impression.
    virtual void Ended(bool completed) = 0;

   private:
    std::string placementId_;
    AdKind kind_;
    engine::Ref<engine::GameObject> owner_;
    bool registered_ = false;
    bool loading_ = false;
    bool loaded_ = false;
    bool released_ = false;
  };

  class InterstitialAd : public Ad {
   public:
    explicit InterstitialAd(std::string placementId) : Ad(std::move(placementId), AdKind::Interstitial) {}
    AdEvent<> ActivityDestroyed;

   protected:
    void Ended(bool completed) override;
  };

  class RewardedVideoAd : public Ad {
   public:
    explicit RewardedVideoAd(std::string placementId) : Ad(std::move(placementId), AdKind::Rewarded) {}
    AdEvent<> DidSucceed;  // the server validated the reward
    AdEvent<> DidFail;     // the server did not

   protected:
    void Ended(bool completed) override;
  };

  static FacebookAdsSdk& Get();

  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& placementId);
  std::shared_ptr<RewardedVideoAd> CreateRewardedVideo(const std::string& placementId);
};

}  // namespace platform
