#pragma once
// The HUD's answer to a near pass: a banner "NEAR MISS +165" pops in over the road, rises and fades
// over about a second; passes in quick succession show their run ("NEAR MISS x3 +171"); the words
// are a translated caption and the numbers a label beside it, moving as one;
// and the ride's own coins, beside the balance, count up to what the ride has earned rather than
// jumping. It only shows what the ride already paid (the coins themselves are the game manager's).

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace engine {
class GameObject;
}

namespace ride {

class NearMissBanner : public engine::Component {
 public:
  // The group that rises, its caption ("NEAR MISS", translated) and its amount ("x3 +171").
  engine::Ref<engine::GameObject> banner;
  engine::Ref<engine::ui::Text> caption;
  engine::Ref<engine::ui::Text> amount;
  engine::Ref<engine::ui::Text> rideCoins;
  // Game seconds the banner stays, how far it rises (reference pixels), and how close passes must
  // follow each other to make a run.
  float showFor = 1.1f;
  float rise = 70.0f;
  float runWindow = 3.0f;
  // The counter closes this fraction of the gap every second, and never slower than kMinCountRate.
  float countCatchUp = 5.0f;
  static constexpr float kMinCountRate = 120.0f;

  int run() const { return run_; }
  // The count the ride-coins label shows now.
  long long shownCoins() const { return static_cast<long long>(shownCoins_); }

  void Start() override;
  void Update() override;

 private:
  void Pop(long long earned);
  void Animate();
  void Count();

  int seenPasses_ = 0;
  long long seenCoins_ = 0;
  long long startCoins_ = 0;
  int startPasses_ = 0;
  int run_ = 0;
  float lastPass_ = -1e9f;  // when the banner last popped
  engine::Vector2 home_{0.0f, 0.0f};
  float captionSize_ = 40.0f;
  float amountSize_ = 40.0f;
  double shownCoins_ = 0.0;
};

}  // namespace ride
