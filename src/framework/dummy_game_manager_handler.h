#pragma once
// The framework's sample game page ("GameScene"): a fifteen-second "level" with a running clock,
// its completed, failed and pause popups, and the interstitial calls a game makes at a level's end.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace engine {
class GameObject;
}

namespace framework {

class Dummy_GameManagerHandler : public engine::Component {
 public:
  // The level is won once the clock passes this.
  static constexpr float kLevelSeconds = 15.0f;

  engine::Ref<engine::ui::Text> text;
  float timeValue = 0.0f;
  bool isTimeStart = false;
  // The popups, found by their object names.
  std::vector<engine::Ref<engine::GameObject>> UI;

  void Start() override;
  void Update() override;

  void StartGame();
  void GameCompleted();
  void GameFailed();
  void Pause();
  void playAgain();
  void Home();
  void StartTimer();
  void StopTimer();
  // Shows every popup named `name` and hides the others; "" hides them all.
  void ShowPopup(const std::string& name);
};

}  // namespace framework
