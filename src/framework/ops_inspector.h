#pragma once
// The live ops inspector, toggled with F9 in every scene: how the start-up went and how long it
// took, where the configuration came from, the trusted time, both ad slots with their indices,
// counters and cursors, the last ad requests, why the last show attempt showed nothing, the last
// events each analytics service received, the scheduled reminders and the install report. A
// player never sees it unless they press the key; a developer sees why an ad did not appear.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace engine {
class GameObject;
}

namespace framework {

class OpsInspector : public engine::Component {
 public:
  static constexpr int kShownRequests = 12;
  static constexpr int kShownEvents = 2;  // per analytics service
  static constexpr double kRefreshSeconds = 0.25;

  engine::Ref<engine::GameObject> panel;  // hidden until F9
  engine::Ref<engine::ui::Text> text;

  // What the panel says now.
  static std::string Describe();

  void Start() override;
  void Update() override;

 private:
  double nextRefresh_ = 0.0;
};

}  // namespace framework
