#pragma once
// Tells the analytics that the player reached a screen: the title menu reports "Menu_Page", a ride
// "Game_Page" when it starts.

#include "engine/core/component.h"
#include "framework/analytics_handler_quorvex.h"

namespace menus {

class PageReporter : public engine::Component {
 public:
  framework::AnalyticsHandler_Quorvex::Page page = framework::AnalyticsHandler_Quorvex::Page::None;

  void Start() override;
};

}  // namespace menus
