#pragma once
// What one ride earned, for its finish screen: the coins, distance, top speed and near passes since
// the ride began (a revive rides on, so it keeps them), and the player's best distance on this level,
// kept in world units under "BestDistance" + the ride scene's name ("BestDistanceLevel1"). When the
// finish menu comes up the labels are filled once and a beaten best is stored and marked NEW BEST.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "ride/ride_stats.h"

namespace engine {
class GameObject;
}

namespace ride {

class BikeController;

class RideTally : public engine::Component {
 public:
  // Shown when the ride is over.
  engine::Ref<engine::GameObject> finishMenu;
  engine::Ref<engine::ui::Text> coinsText;
  engine::Ref<engine::ui::Text> distanceText;
  engine::Ref<engine::ui::Text> topSpeedText;
  engine::Ref<engine::ui::Text> nearPassesText;
  engine::Ref<engine::ui::Text> bestText;
  // Shown only when this ride beat the level's best.
  engine::Ref<engine::GameObject> newBestBadge;

  static std::string BestKey(const std::string& scene) { return "BestDistance" + scene; }

  long long coins() const;
  double distance() const;
  float topSpeed() const { return topSpeed_; }
  int nearPasses() const;
  bool finished() const { return finished_; }
  bool newBest() const { return newBest_; }

  void Start() override;
  void Update() override;

 private:
  void Finish();

  RideStats start_;
  std::string scene_;
  float topSpeed_ = 0.0f;
  bool finished_ = false;
  bool newBest_ = false;
  engine::Ref<BikeController> bike_;
};

}  // namespace ride
