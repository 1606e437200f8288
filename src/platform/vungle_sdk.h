#pragma once
// The VUNGLE network's sandbox SDK. Like that kind of SDK it works with placements: initialised
// with the application's identifier and its placements, it caches an ad for each on its own (a
// playable event per placement), loads a placement again on request and plays it. Answers:
// initialised; playable (placement, whether it can play); finished (placement, whether the view
// was completed). The application's pause and resume are forwarded to it; while paused it holds
// its events back and delivers them, in order, on resume. Events come on the thread "thread" of
// ad-sandbox.json names.
//
// Which placements are rewarded is set on a network's dashboard; the desktop has none, so the
// caller names each placement's kind when it initialises.
//
// Main thread only, except that handlers run on the answering thread.

#include <map>
#include <string>
#include <vector>

#include "engine/core/engine_service.h"
#include "platform/ad_event.h"
#include "platform/ad_sandbox_settings.h"

namespace platform {

class VungleSdk : public engine::EngineService {
 public:
  struct PlacementSetup {
    std::string id;
    AdKind kind = AdKind::Interstitial;
  };

  static VungleSdk& Get();

  void Init(const std::string& appId, const std::vector<PlacementSetup>& placements);
  bool isInitialized() const { return initialized_; }
  bool IsAdvertAvailable(const std::string& placement) const;
  // A placement with an ad answers playable at once (next frame); an unknown one answers not
  // playable.
  void LoadAd(const std::string& placement);
  // Plays an available ad; otherwise finished without a completed view.
  void PlayAd(const std::string& placement);
  // The SDK's own pause, apart from the engine's pause notice (which stays visible beside it).
  using EngineService::OnPause;
  void OnPause();
  void OnResume();
  bool paused() const { return paused_; }

  AdEvent<> OnInitialized;
  AdEvent<const std::string&, bool> OnAdPlayable;
  AdEvent<const std::string&, bool> OnAdFinished;

 private:
  struct Placement {
    AdKind kind = AdKind::Interstitial;
    bool available = false;
    bool loading = false;
  };

  void Cache(const std::string& placement);

  bool initialized_ = false;
  bool paused_ = false;
  std::map<std::string, Placement> placements_;
};

}  // namespace platform
