#pragma once
// The one entry for page events (a screen reached, a level completed or failed): every event goes
// to the four analytics sinks, always in the same order (crash report, social network, engine
// analytics, game analytics). A sink that is absent is skipped.

#include <string>

#include "framework/handler_instance.h"

namespace framework {

class AnalyticsHandler_Quorvex : public HandlerInstance<AnalyticsHandler_Quorvex> {
 public:
  enum class Page {
    Menu_Page = 0,
    Game_Page = 1,
    Level_Completed = 2,
    Level_Failed = 3,
    Pause_To_Home = 4,
    Revive_Clicked = 5,
    Revive_Success = 6,
    QuorvexAd_Clicked = 7,
    None = 8,
  };
  // The event name of a page: its name as written; empty for None, which is never sent.
  static std::string PageName(Page page);

  void SetReachedPage(Page page);
  void SetReachedPage(Page page, int levelNo);
  void SetReachedPage(const std::string& page);
  void SetReachedPage(const std::string& page, int levelNo);
};

}  // namespace framework
