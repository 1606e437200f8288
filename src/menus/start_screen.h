#pragma once
// Names the scene a start screen leads to; it has no behaviour of its own.

#include <string>

#include "engine/core/component.h"

namespace menus {

class StartScreen : public engine::Component {
 public:
  std::string levelName = "Garage";
};

}  // namespace menus
