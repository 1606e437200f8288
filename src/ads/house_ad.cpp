/*
 * Stateless helpers that read the hub and the server data afresh at each call, so a change in
 * either shows up in the next answer. DayStamp and ParseDayStamp form a pair, one reading back
 * what the other writes.
 */
#include "ads/house_ad.h"

#include <cstdio>

#include "engine/core/application.h"
#include "framework/plugin_manager.h"
#include "framework/server_data_handler.h"

namespace ads::house_ad {
namespace {

// Null until the server data is there. The result points into CommonData, so use it at once and do
// not keep it.
const framework::Quorvex* Configured() {
  const auto* data = framework::ServerDataHandler::Instance.get();
  return data && data->CommonData ? &data->CommonData->MenuAd.QuorvexAd : nullptr;
}

}  // namespace

std::filesystem::path PictureFile() { return engine::Application::persistentDataPath() / "quorvex_ad.jpg"; }

std::string PackageName() {
  const auto* ad = Configured();
  return ad && ad->PackageName ? *ad->PackageName : "";
}

std::string PictureLink() {
  const auto* ad = Configured();
  if (!ad) return "";
  // Without a hub the landscape picture is chosen.
  const bool portrait = framework::PluginManager::Instance && framework::PluginManager::Instance->isPotraitGame;
  const auto& link = portrait ? ad->Portrait_Link : ad->Landscape_Link;
  return link ? *link : "";
}

framework::DateTime Today() {
  const framework::DateTime now =
      framework::PluginManager::Instance ? framework::PluginManager::Instance->CurrentDateTime() : framework::DeviceNow();
  // Drops the time of day, so 17:40 and 09:05 on one day compare equal.
  return std::chrono::floor<std::chrono::days>(now);
}

std::string DayStamp(framework::DateTime day) { return framework::ToIsoText(std::chrono::floor<std::chrono::days>(day)); }

std::optional<framework::DateTime> ParseDayStamp(const std::string& text) {
  int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
  char tail = 0;
  // The trailing %c catches leftovers: text ending after the seconds fills six fields, while one
  // more character, such as a Z, makes seven and is refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &m, &d, &hh, &mm, &ss, &tail) != 6) return std::nullopt;
  // The same reader as the time service's reply keeps one notion of a valid date.
  char reply[64];
  std::snprintf(reply, sizeof reply, "%d-%d-%d#%d:%d:%d", d, m, y, hh, mm, ss);
  return framework::ParseTimeReply(reply);
}

}  // namespace ads::house_ad
