#pragma once
// One star button of the star-rating panel. Its object is named with the star's zero-based index
// ("0" to "4"); a press passes that index to the panel.

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "framework/handler_instance.h"

namespace framework {

class OnClickRate : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> button;  // the button on its own object

  void Awake() override;
  void Start() override;
  void OnClick();
};

}  // namespace framework
