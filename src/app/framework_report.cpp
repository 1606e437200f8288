/*
 * Turns the state of the framework's singletons into two JSON objects for the run report, one
 * about the start-up and one about ads. Both functions only read that state. Without a hub they
 * return a null value, not an empty object, and BuildReport relies on this to leave the section
 * out. The ordered JSON type keeps keys in the order they are assigned here.
 */
#include "app/framework_report.h"

#include <cmath>

#include "framework/plugin_manager.h"
#include "framework/server_data_handler.h"
#include "framework/track_installs_handler.h"

namespace app {
namespace {

using framework::ServerDataHandler;

// A run without an install handler reads the same as one whose handler skipped the report.
const char* InstallReport() {
  const auto* track = framework::TrackInstallsHandler::Instance.get();
  return framework::TrackInstallsHandler::OutcomeName(track ? track->outcome
                                                           : framework::TrackInstallsHandler::Outcome::Skipped);
}

}  // namespace

nlohmann::ordered_json FrameworkReport() {
  const auto* hub = framework::PluginManager::Instance.get();
  if (!hub) return {};
  const auto* data = ServerDataHandler::Instance.get();
  nlohmann::ordered_json out;
  out["online"] = hub->isInternetAvailable;
  // The data handler can be absent although the hub exists, and both sources then read "none".
  out["config"] = {{"common", data ? ServerDataHandler::SourceName(data->commonSource) : "none"},
                   {"base", data ? ServerDataHandler::SourceName(data->baseSource) : "none"}};
  out["time"] = {{"source", hub->startUp.timeFromServer ? "server" : "device"},
                 {"value", framework::ToIsoText(hub->CurrentDateTime())}};
  out["version_check"] = hub->startUp.versionCheck;
  out["launch_ad"] = hub->startUp.launchAd;
  out["install_report"] = InstallReport();
  const double ms = hub->startUp.firstSceneMs;
  // Any negative time is written as exactly -1, and others keep one decimal, so 1234.56 becomes
  // 1234.6.
  out["start_to_first_scene"] = {{"frames", hub->startUp.firstSceneFrames},
                                 {"ms", ms < 0 ? -1.0 : std::round(ms * 10.0) / 10.0}};
  return out;
}

nlohmann::ordered_json AdsReport() {
  const auto* hub = framework::PluginManager::Instance.get();
  if (!hub) return {};
  using framework::AdJournal;
  const AdJournal& journal = hub->adJournal;
  // Starting from an array rather than a null value makes a run with no requests write [] instead
  // of null. The same holds for the two lists below.
  nlohmann::ordered_json requests = nlohmann::ordered_json::array();
  for (const auto& r : journal.requests()) {
    requests.push_back({{"kind", AdJournal::KindName(r.kind)},
                        {"network", AdJournal::NetworkName(r.network)},
                        {"outcome", r.outcome}});
  }
  nlohmann::ordered_json shown = nlohmann::ordered_json::array();
  for (const auto& s : journal.shows()) {
    // Shows that did not come off are dropped, while requests and rewards are listed whatever
    // their result.
    if (s.shown)
      shown.push_back({{"kind", AdJournal::KindName(s.kind)}, {"network", AdJournal::NetworkName(s.network)}});
  }
  nlohmann::ordered_json rewards = nlohmann::ordered_json::array();
  for (const auto& r : journal.rewards()) {
    rewards.push_back({{"placement", AdJournal::PlacementName(r.placement)}, {"granted", r.granted}});
  }
  nlohmann::ordered_json out;
  out["requests"] = std::move(requests);
  out["shown"] = std::move(shown);
  out["rewards"] = std::move(rewards);
  return out;
}

}  // namespace app
