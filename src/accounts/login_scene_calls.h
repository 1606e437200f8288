#pragma once
// The login page's three buttons.

#include "engine/core/component.h"

namespace accounts {

class LoginSceneCalls : public engine::Component {
 public:
  void Guest();
  void Facebook();
  void Twitter();
};

}  // namespace accounts
