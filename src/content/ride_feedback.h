#pragma once
// The ride's feedback on screen beyond the plain readouts: the near-miss banner and the ride's coin
// counter on the HUD, the finish screen's tallies with the level's best, the wind streaks of the
// sense of speed, and the crash's sparks and jolt.

#include "engine/core/game_object.h"

namespace engine {
class Camera;
}

namespace content {

// Beside the coin plate: the ride's coins ("RideCoins"); over the road: the banner ("NearMiss").
// The component goes on `owner`.
void BuildNearMissBanner(engine::GameObject* owner, engine::Transform* hud);
// The tally rows of the finish panel and its "NewBest" badge; the component goes on `owner`.
void BuildFinishTally(engine::GameObject* owner, engine::GameObject* finishPanel);
// The streaks on `hud` and the component widening `camera` with speed, on the camera's object.
void BuildSpeedSense(engine::Camera* camera, engine::Transform* hud);
// The crash's sparks and jolt, on the ride camera's object.
void BuildCrashMoment(engine::GameObject* camera);

}  // namespace content
