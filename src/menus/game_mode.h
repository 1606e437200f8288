#pragma once
// The garage's mode screen: difficulty buttons that start a ride at once, and a realistic-control
// option. Both are stored for later; the ride does not read them yet.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/toggle.h"

namespace menus {

class GameMode : public engine::Component {
 public:
  // Shown when a ride starts.
  engine::Ref<engine::GameObject> loading;
  // Ride scenes; "LevelID" picks one, and nothing writes it, so it is always the first.
  std::vector<std::string> levelNames;
  engine::Ref<engine::ui::Toggle> realisticControl;

  void Start() override;

  // Ignored while the ride it started is still loading.
  void SelectDifficulty(int level);
  // Bound to the toggle: stores its state once the frame is over, so a change within the frame counts.
  void SetRealisticControl();

 private:
  engine::Coroutine SaveRealisticControl();

  engine::CoroutineHandle save_;
  std::shared_ptr<engine::SceneLoadOperation> load_;
};

}  // namespace menus
