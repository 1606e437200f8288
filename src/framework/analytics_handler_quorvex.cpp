/*
 * Fans one page event out to the four sinks under a text name. The enum overloads turn the page
 * into its name and pass it to the matching text overload, which looks up each sink's Instance at
 * the moment of the event, so a sink that comes or goes between events needs no registration here.
 */
#include "framework/analytics_handler_quorvex.h"

#include "accounts/facebook_handler_quorvex.h"
#include "framework/crash_report_handler_quorvex.h"
#include "framework/engine_analytics_handler_quorvex.h"
#include "framework/game_events_handler_quorvex.h"

namespace framework {

// These texts are the event names the sinks receive, so changing one splits an event from its
// earlier records. There is no default case: a value outside the enum ends at the empty text, like
// None.
std::string AnalyticsHandler_Quorvex::PageName(Page page) {
  switch (page) {
    case Page::Menu_Page:
      return "Menu_Page";
    case Page::Game_Page:
      return "Game_Page";
    case Page::Level_Completed:
      return "Level_Completed";
    case Page::Level_Failed:
      return "Level_Failed";
    case Page::Pause_To_Home:
      return "Pause_To_Home";
    case Page::Revive_Clicked:
      return "Revive_Clicked";
    case Page::Revive_Success:
      return "Revive_Success";
    case Page::QuorvexAd_Clicked:
      return "QuorvexAd_Clicked";
    case Page::None:
      break;
  }
  return "";
}

void AnalyticsHandler_Quorvex::SetReachedPage(Page page) {
  // None has to stop here, since the text overload sends whatever name it is given.
  if (page != Page::None) SetReachedPage(PageName(page));
}

void AnalyticsHandler_Quorvex::SetReachedPage(Page page, int levelNo) {
  if (page != Page::None) SetReachedPage(PageName(page), levelNo);
}

void AnalyticsHandler_Quorvex::SetReachedPage(const std::string& page) {
  if (auto crash = CrashReportHandler_Quorvex::Instance) crash->TrackCustomEvent(page);
  if (auto social = accounts::FacebookHandler_Quorvex::Instance) social->LogEvent(page);
  if (auto engineAnalytics = EngineAnalyticsHandler_Quorvex::Instance) engineAnalytics->TrackEvent(page);
  if (auto gameEvents = GameEventsHandler_Quorvex::Instance) gameEvents->TrackCustomEvent(page);
}

// The level leaves here as a plain int and each sink shapes it: the crash report makes it text,
// the engine analytics keeps the integer, the game analytics makes it a float.
void AnalyticsHandler_Quorvex::SetReachedPage(const std::string& page, int levelNo) {
  if (auto crash = CrashReportHandler_Quorvex::Instance) crash->TrackCustomEvent(page, levelNo);
  if (auto social = accounts::FacebookHandler_Quorvex::Instance) social->LogEvent(page, levelNo);
  if (auto engineAnalytics = EngineAnalyticsHandler_Quorvex::Instance) engineAnalytics->TrackEvent(page, levelNo);
  if (auto gameEvents = GameEventsHandler_Quorvex::Instance) gameEvents->TrackCustomEvent(page, levelNo);
}

}  // namespace framework
