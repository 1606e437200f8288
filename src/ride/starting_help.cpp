#include "ride/starting_help.h"

#include "engine/core/game_object.h"
#include "engine/store/player_prefs.h"

namespace ride {

namespace {
constexpr double kHelpSeconds = 10.0;
}

void StartingHelp::Start() {
  if (engine::PlayerPrefs::GetInt("FirstHelp", 0) == 3) {
    gameObject()->SetActive(false);
    return;
  }
  StartCoroutine(ShowOnce());
}

// Game time: the help waits while the ride is paused.
engine::Coroutine StartingHelp::ShowOnce() {
  co_await engine::WaitForSeconds{kHelpSeconds};
  engine::PlayerPrefs::SetInt("FirstHelp", 3);
  gameObject()->SetActive(false);
}

}  // namespace ride
