#pragma once
// The ride's two views: the chase camera behind the bike and the rider's-eye view from the
// cockpit camera on the bike's CameraLean pivot. Key C or the view button switches between them;
// the choice is stored under "CameraView" (0 chase, 1 cockpit) and the next ride starts with it.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace content {

class ViewSwitcher : public engine::Component {
 public:
  static constexpr const char* kPrefKey = "CameraView";
  enum View { Chase = 0, Cockpit = 1 };

  // The chase camera's object (Camera and AudioListener on it).
  engine::Ref<engine::GameObject> chaseCamera;

  View view() const { return view_; }
  void Show(View view);
  void Toggle() { Show(view_ == Chase ? Cockpit : Chase); }

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::GameObject> cockpitCamera_;
  View view_ = Chase;
};

}  // namespace content
