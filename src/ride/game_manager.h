#pragma once
// The books of one ride: the coin total and its text, the countdown of the timed drive types, the
// panels at the end of a ride and on a revive, and the revive offer's way to a rewarded video.
// One per ride scene, published in `inst` so the framework's reward can find the ride.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/ui/text.h"

namespace ride {

class BikeController;
class CollisionController;

class GameManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> healthImage;
  engine::Ref<engine::GameObject> finishMenu;
  engine::Ref<engine::GameObject> timeTrialMenu;
  engine::Ref<engine::ui::Text> totalScoreText;
  engine::Ref<engine::ui::Text> currentSpeedText;
  engine::Ref<engine::ui::Text> distanceText;
  engine::Ref<engine::ui::Text> endMenuScore;
  engine::Ref<engine::ui::Text> timeCountText;
  engine::Ref<engine::GameObject> OffWhenLvldone1;
  engine::Ref<engine::GameObject> OffWhenLvldone2;
  engine::Ref<engine::GameObject> OffWhenLvldone3;
  engine::Ref<engine::GameObject> SaveMeObj;
  int totalScore = 0;
  std::shared_ptr<engine::AudioClip> timeDownSound;
  std::shared_ptr<engine::AudioClip> windSound;
  engine::Ref<engine::AudioSource> audioSourceTime;
  engine::Ref<engine::AudioSource> audioSourceWind;
  int checkpointTime = 30;
  engine::Ref<BikeController> bikeController;
  engine::Ref<CollisionController> CollControlScript;
  // What a checkpoint added to the countdown ("+12 s"), shown for a moment beside it.
  engine::Ref<engine::ui::Text> timeBonusText;
  float timeBonusShownFor = 1.5f;
  // The countdown's colour in its last ten seconds.
  engine::Color timeWarningColor{1.0f, 0.25f, 0.2f, 1.0f};

  static inline engine::Ref<GameManager> inst;

  // A near pass: Score plus the bike's whole units of speed, stored in "Coins" at once.
  void AddScore(int Score);
  // A checkpoint: the countdown starts again from timeAdd.
  void CheckpointTime(int timeAdd);
  void EndGame();
  // The revive offer's buttons.
  void SaveMeFun();
  void SaveMeClose();
  // The revive, after a rewarded video watched to the end.
  void saveplayer();

  // The pause menu is shut while the ride is crashed or over: there is nothing to resume.
  void LockPause(bool locked);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Coroutine StartSequence();
  // The countdown of a shown panel ran out: riding, or crashed with the revive offer open.
  void TimeUp();
  void ShowCount();
  // The finish menu is up: the countdown's warning has nothing left to warn of.
  bool ended_ = false;
  bool countdownShown_ = false;
  engine::Color countColor_;
  double timeBonusUntil_ = -1.0;
};

}  // namespace ride
