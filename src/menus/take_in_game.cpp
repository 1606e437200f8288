#include "menus/take_in_game.h"

#include "menus/delayed_scene_load.h"
#include "menus/pref_keys.h"

namespace menus {

void TakeInGame::Start() {
  const bool rodeBefore = keys::ONETIME.Exists() || skipFirstRide;
  gameObject()->SetActive(false);
  if (rodeBefore) return;

  if (LoadingScreen) LoadingScreen->SetActive(true);
  keys::CurrentBike.Set(0);
  keys::CurrentDriveType.Set(0);
  keys::CurrentLevel.Set(0);
  // This object is hidden now and can run no wait of its own.
  auto* load = engine::GameObject::Create("FirstRideLoader")->AddComponent<DelayedSceneLoad>();
  load->sceneName = leveltoload;
  load->delay = time;
}

}  // namespace menus
