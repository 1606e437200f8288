#pragma once
// Keeps a text showing the stored coin balance: coins also arrive from outside the screen that
// shows them (a rewarded video's grant comes from the framework), and the balance must not lag.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace menus {

class CoinBalance : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> text;

  void Update() override;

 private:
  int shown_ = -1;
  bool showing_ = false;
};

}  // namespace menus
