#pragma once
// The ENGINEADS network's sandbox SDK. Like that kind of SDK it has no load call: once initialised
// with the game's identifier it fetches an ad for each of its placements, "video" (skippable
// interstitial) and "rewardedVideo", on its own, fetches again after a show and, after a failed
// fetch, retries a few seconds later. The caller tests readiness per placement and shows a
// placement's content with a finish handler that gets Finished (watched to the end), Skipped
// (left before its end) or Failed (could not be shown). The handler runs on the thread "thread"
// of ad-sandbox.json names.
//
// Main thread only, except that handlers run on the answering thread.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/engine_service.h"

namespace platform {

class EngineAdsSdk : public engine::EngineService {
 public:
  static constexpr const char* kVideoPlacement = "video";
  static constexpr const char* kRewardedVideoPlacement = "rewardedVideo";
  static constexpr double kRetrySeconds = 5.0;

  enum class ShowResult { Finished, Skipped, Failed };
  using FinishHandler = std::function<void(ShowResult)>;

  // What a placement offers now. Showing it uses it up; the placement then fetches again.
  class PlacementContent {
   public:
    PlacementContent(EngineAdsSdk* sdk, std::string placement) : sdk_(sdk), placement_(std::move(placement)) {}
    // Whether it holds an ad that can be shown now.
    bool showable() const;
    // Without a showable ad the handler gets Failed.
    void Show(FinishHandler finished);

   private:
    EngineAdsSdk* sdk_;
    std::string placement_;
  };

  static EngineAdsSdk& Get();

  static bool isSupported() { return true; }
  bool isInitialized() const { return initialized_; }
  void Initialize(const std::string& gameId, bool testMode);
  // False for a placement the game does not have.
  bool IsReady(const std::string& placement) const;
  // Null for a placement the game does not have.
  std::unique_ptr<PlacementContent> GetPlacementContent(const std::string& placement);

 private:
  struct Placement {
    bool ready = false;
    bool fetching = false;
  };

  void Fetch(const std::string& placement);
  void ShowPlacement(const std::string& placement, FinishHandler finished);

  bool initialized_ = false;
  std::map<std::string, Placement> placements_;
};

}  // namespace platform
