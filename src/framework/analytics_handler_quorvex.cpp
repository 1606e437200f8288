#include "framework/analytics_handler_quorvex.h"

#include "engine/core/log.h"

namespace framework {

std::string AnalyticsHandler_Quorvex::PageName(Page page) {
  switch (page) {
    case Page::Menu_Page: return "Menu_Page";
    case Page::Game_Page: return "Game_Page";
    case Page::Level_Completed: return "Level_Completed";
    case Page::Level_Failed: return "Level_Failed";
    case Page::Pause_To_Home: return "Pause_To_Home";
    case Page::Revive_Clicked: return "Revive_Clicked";
    case Page::Revive_Success: return "Revive_Success";
    case Page::QuorvexAd_Clicked: return "QuorvexAd_Clicked";
    case Page::None: break;
  }
  return "";
}

void AnalyticsHandler_Quorvex::SetReachedPage(Page page) {
  if (page != Page::None) SetReachedPage(PageName(page));
}

void AnalyticsHandler_Quorvex::SetReachedPage(Page page, int levelNo) {
  if (page != Page::None) SetReachedPage(PageName(page), levelNo);
}

void AnalyticsHandler_Quorvex::SetReachedPage(const std::string& page) { engine::Log::Debug("Page event " + page); }

void AnalyticsHandler_Quorvex::SetReachedPage(const std::string& page, int levelNo) {
  engine::Log::Debug("Page event " + page + " " + std::to_string(levelNo));
}

}  // namespace framework
