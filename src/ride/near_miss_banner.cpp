/*
 * Watches the ride's statistics and turns changes in them into a banner animation and a running
 * coin counter. Start records the totals as a baseline, and Update compares them with the last
 * ones seen, calling Pop when the pass count has grown. Pop only sets the text and the time;
 * Animate derives the whole look from the time since then, so a new pass restarts the animation.
 */
#include "ride/near_miss_banner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "ride/ride_stats.h"

namespace ride {

void NearMissBanner::Start() {
  const RideStats& stats = RideStats::Get();
  seenPasses_ = startPasses_ = stats.nearPasses;
  seenCoins_ = startCoins_ = stats.coinsEarned;
  // The original sizes are kept because Animate overwrites fontSize; scaling the current size
  // instead would compound from frame to frame.
  if (caption) captionSize_ = static_cast<float>(caption->fontSize);
  if (amount) amountSize_ = static_cast<float>(amount->fontSize);
  if (banner) {
    if (auto* rect = banner->GetComponent<engine::ui::RectTransform>()) home_ = rect->anchoredPosition;
    banner->SetActive(false);
  }
  engine::ui::SetText(rideCoins, "+0");
}

void NearMissBanner::Update() {
  const RideStats& stats = RideStats::Get();
  // Several passes within one frame make a single pop carrying their combined coins.
  if (stats.nearPasses > seenPasses_) Pop(stats.coinsEarned - seenCoins_);
  seenPasses_ = stats.nearPasses;
  seenCoins_ = stats.coinsEarned;
  Animate();
  Count();
}

void NearMissBanner::Pop(long long earned) {
  const float now = engine::Time::time();
  // With a window of 3 s, passes at 10, 12 and 16 s give runs of 1, 2 and 1.
  run_ = now - lastPass_ <= runWindow ? run_ + 1 : 1;
  lastPass_ = now;
  engine::ui::SetText(amount, (run_ > 1 ? "x" + std::to_string(run_) + " " : std::string()) + "+" +
                                  std::to_string(std::max(0LL, earned)));
  if (banner) banner->SetActive(true);
}

void NearMissBanner::Animate() {
  if (!banner || !banner->activeSelf()) return;
  const float t = (engine::Time::time() - lastPass_) / showFor;
  if (t >= 1.0f) {
    banner->SetActive(false);
    return;
  }
  // Up fast and settling; fully there for the first third, then fading out.
  const float eased = 1.0f - (1.0f - t) * (1.0f - t);
  // Offset from the recorded home, not the current position: halfway through, eased is 0.75 and a
  // rise of 70 gives 52.5.
  if (auto* rect = banner->GetComponent<engine::ui::RectTransform>())
    rect->anchoredPosition = {home_.x, home_.y + rise * eased};
  // A pop: a quarter bigger at first, back to size within a sixth of its time.
  const float pop = 1.0f + 0.25f * std::max(0.0f, 1.0f - t * 6.0f);
  const float alpha = t < 0.35f ? 1.0f : 1.0f - (t - 0.35f) / 0.65f;
  for (auto [text, size] : {std::pair{caption.get(), captionSize_}, std::pair{amount.get(), amountSize_}}) {
    if (!text) continue;
    text->fontSize = static_cast<int>(std::lround(size * pop));
    text->color.a = alpha;
    text->outlineColor.a = alpha;
  }
}

void NearMissBanner::Count() {
  const double target = static_cast<double>(RideStats::Get().coinsEarned - startCoins_);
  if (shownCoins_ < target) {
    const double dt = engine::Time::deltaTime();
    // For a 0.02 s frame a gap of 100 closes by 10, while a gap of 10 closes by the minimum of 2.4
    // rather than 1, so the end does not drag.
    const double step = std::max(kMinCountRate * dt, (target - shownCoins_) * std::min(1.0, countCatchUp * dt));
    shownCoins_ = std::min(target, shownCoins_ + step);
  } else {
    shownCoins_ = target;
  }
  engine::ui::SetText(rideCoins, "+" + std::to_string(shownCoins()));
}

}  // namespace ride
