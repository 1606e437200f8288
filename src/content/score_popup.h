#pragma once
// The floating "+" text of a near pass, for CollisionController.scorePrefab: a 3D text that rises
// (ScoreAnimation) and goes after a second and a half (TimedObjectDestroyer).

#include "engine/core/game_object.h"

namespace content {

engine::Prefab ScorePopupPrefab();

}  // namespace content
