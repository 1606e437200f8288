#include "framework/ops_inspector.h"

#include <cstdio>

#include "accounts/google_play_games_handler.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "framework/plugin_manager.h"
#include "framework/server_data_handler.h"
#include "platform/games_sandbox.h"

namespace framework {
namespace {

constexpr size_t kShownOutbox = 5;

const char* ShowingName(ADSHOWINGTYPE type) {
  switch (type) {
    case ADSHOWINGTYPE::NORMAL:
      return "NORMAL";
    case ADSHOWINGTYPE::ROTATIONAL:
      return "ROTATIONAL";
    case ADSHOWINGTYPE::BACKUP_ROTATIONAL:
      return "BACKUP_ROTATIONAL";
  }
  return "?";
}

template <class... Args>
std::string Line(const char* format, Args... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return std::string(text) + "\n";
}

const char* ReportKindName(platform::GamesReportKind kind) {
  switch (kind) {
    case platform::GamesReportKind::Score:
      return "score";
    case platform::GamesReportKind::Progress:
      return "progress";
    case platform::GamesReportKind::Increment:
      return "increment";
  }
  return "?";
}

// The report's leaderboard or achievement by its title: identifiers stay off the screen.
std::string ReportTitle(const platform::GamesCatalogue& catalogue, const platform::GamesReport& report) {
  for (const auto& board : catalogue.leaderboards) {
    if (board.id == report.id) return board.title;
  }
  for (const auto& achievement : catalogue.achievements) {
    if (achievement.id == report.id) return achievement.title;
  }
  return "(not in this game)";
}

// The games service: who is signed in, what waits in the outbox, how the saved game went.
std::string DescribeGames() {
  const auto* games = accounts::GooglePlayGamesHandler::Instance.get();
  engine::Engine* engine = engine::Engine::Current();
  const platform::GamesSandbox* service = engine ? engine->GetService<platform::GamesSandbox>() : nullptr;
  if (!games) return "";
  std::string out = Line("Games service: %s, saved game %s", games->isSignIn ? "signed in" : "signed out",
                         games->lastExchange.empty() ? "not exchanged yet" : games->lastExchange.c_str());
  if (!service) return out;
  const auto& outbox = service->cloud().outbox();
  out += Line("Outbox: %zu waiting for the next sign-in", outbox.size());
  const size_t first = outbox.size() > kShownOutbox ? outbox.size() - kShownOutbox : 0;
  for (size_t i = first; i < outbox.size(); ++i) {
    const platform::GamesReport& r = outbox[i];
    const std::string value =
        r.kind == platform::GamesReportKind::Progress ? std::to_string(r.percent) + " %" : std::to_string(r.score);
    out += Line("  %-9s %-32s %s", ReportKindName(r.kind), ReportTitle(service->catalogue(), r).c_str(), value.c_str());
  }
  return out;
}

}  // namespace

std::string OpsInspector::Describe() {
  const PluginManager* hub = PluginManager::Instance.get();
  if (!hub) return "No operations hub in this run.\n";
  const ServerDataHandler* data = ServerDataHandler::Instance.get();
  const StartUpRecord& s = hub->startUp;
  std::string out = "OPS INSPECTOR  (F9 to close)\n";
  out += Line("Start-up: %s, version check %s, launch ad %s, first scene after %lld frames / %.0f ms",
              hub->isInternetAvailable ? "online" : "offline", s.versionCheck.c_str(), s.launchAd.c_str(),
              s.firstSceneFrames, s.firstSceneMs);
  if (data) {
    out += Line("Configuration: shared %s, game %s", ServerDataHandler::SourceName(data->commonSource),
                ServerDataHandler::SourceName(data->baseSource));
    if (data->BaseData) {
      out += Line("Showing: interstitials %s (backup count %d), rewarded %s (backup count %d), ad-to-ad delay %.0f s",
                  ShowingName(data->BaseData->InterstitialAdsShowingType),
                  data->BaseData->BackupRotationalInterstitialAdsCount,
                  ShowingName(data->BaseData->RewardedAdsShowingType), data->BaseData->BackupRotationalRewardedAdsCount,
                  data->BaseData->AdsDelay.AdToAdDelay);
    }
  }
  out += Line("Trusted time: %s (%s)", ToIsoText(hub->CurrentDateTime()).c_str(),
              s.timeFromServer ? "time service" : "device clock");
  out += Line("Interstitial slot %s, index %d, cursor %d, tried in chain %d, ad timer %.1f s",
              AdJournal::NetworkName(hub->LoadedAd), hub->RequestInterstitialIndex,
              PluginManager::RotationInterstitialAdsPreference, hub->BackupRotationalInterstitialAdsCountInGame,
              hub->lastShown);
  out += Line("Rewarded slot %s, index %d, cursor %d, tried in chain %d, purpose %s",
              AdJournal::NetworkName(hub->LoadedRewardedAd), hub->RewardedVideoAdIndex,
              PluginManager::RotationRewardedAdsPreference, hub->BackupRotationalRewardedAdsCountInGame,
              AdJournal::PlacementName(hub->RewardPlacement));
  const auto& shows = hub->adJournal.shows();
  if (!shows.empty()) {
    const AdShowRecord& last = shows.back();
    out += last.shown
               ? Line("Last show: %s from %s", AdJournal::KindName(last.kind), AdJournal::NetworkName(last.network))
               : Line("Last show: %s, nothing shown: %s", AdJournal::KindName(last.kind), last.reason.c_str());
  }
  out += DescribeGames();
  const auto& requests = hub->adJournal.requests();
  out += Line("Requests: %zu this run, the last %d below", requests.size(), kShownRequests);
  const size_t first = requests.size() > kShownRequests ? requests.size() - kShownRequests : 0;
  for (size_t i = first; i < requests.size(); ++i) {
    const AdRequestRecord& r = requests[i];
    out += Line("  %7.1f s  %-12s %-10s %-7s %s%s", r.askedAt, AdJournal::KindName(r.kind),
                AdJournal::NetworkName(r.network), r.outcome.c_str(),
                r.latency >= 0 ? (std::to_string(static_cast<int>(r.latency * 1000)) + " ms").c_str() : "",
                r.note.empty() ? "" : ("  " + r.note).c_str());
  }
  return out;
}

void OpsInspector::Start() {
  if (panel) panel->SetActive(false);
}

void OpsInspector::Update() {
  if (!panel) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::F9)) {
    panel->SetActive(!panel->activeSelf());
    nextRefresh_ = 0.0;
  }
  const double now = engine::Time::realtimeSinceStartup();
  if (!panel->activeSelf() || now < nextRefresh_) return;
  nextRefresh_ = now + kRefreshSeconds;
  if (text) text->text = Describe();
}

}  // namespace framework
