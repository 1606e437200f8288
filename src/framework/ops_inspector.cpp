/*
 * Builds a plain-text status page from the live state of the framework's singletons and shows it
 * in a panel. Update handles the key and the refresh timer and calls Describe while the panel is
 * open; Describe joins its own lines with the sections made by the helpers. Handlers are looked up
 * anew on each call and may be absent, in which case their section is left out or shows a
 * fallback.
 */
#include "framework/ops_inspector.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "accounts/google_play_games_handler.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/store/player_prefs.h"
#include "framework/crash_report_handler_quorvex.h"
#include "framework/engine_analytics_handler_quorvex.h"
#include "framework/game_constants.h"
#include "framework/game_events_handler_quorvex.h"
#include "framework/plugin_manager.h"
#include "framework/quorvex_lib_handler_quorvex.h"
#include "framework/server_data_handler.h"
#include "framework/track_installs_handler.h"
#include "platform/desktop_companion.h"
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

// Formats one line and ends it with a newline. snprintf keeps at most 255 characters and the
// newline is added afterwards, so a cut line still ends properly. The arguments go through C
// varargs: strings must be passed as char pointers, not as std::string.
template <class... Args>
std::string Line(const char* format, Args... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return std::string(text) + "\n";
}

// The last events a service received, oldest first, each as its compact JSON cut to fit a line.
std::string LastEvents(const char* service, const platform::AnalyticsJournal* journal) {
  if (!journal || journal->recorded().empty()) return Line("  %-14s none yet", service);
  const auto& events = journal->recorded();
  std::string out;
  // Index of the first event shown: with 5 recorded and 2 shown it is 3. The comparison comes
  // first because an unsigned subtraction below zero would wrap to a huge index.
  const size_t first = events.size() > OpsInspector::kShownEvents ? events.size() - OpsInspector::kShownEvents : 0;
  for (size_t i = first; i < events.size(); ++i) {
    // The replace handler puts U+FFFD in place of invalid UTF-8; the library's default would
    // throw.
    std::string text = events[i].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // A 130-byte text becomes its first 97 bytes and three dots, 100 in all.
    if (text.size() > 100) text = text.substr(0, 97) + "...";
    out += Line("  %-14s %s", i == first ? service : "", text.c_str());
  }
  return out;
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
  // The service is optional: without an engine or a registered sandbox the text ends after the
  // sign-in line.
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
    // Progress carries a percentage; scores and increments both keep their number in score.
    const std::string value =
        r.kind == platform::GamesReportKind::Progress ? std::to_string(r.percent) + " %" : std::to_string(r.score);
    out += Line("  %-9s %-32s %s", ReportKindName(r.kind), ReportTitle(service->catalogue(), r).c_str(), value.c_str());
  }
  return out;
}

// Turns a missing service into a null journal, which LastEvents prints as "none yet". The pointer
// refers to the service's own journal, so it is used at once and not kept.
template <class Service>
const platform::AnalyticsJournal* JournalOf(const std::shared_ptr<Service>& service) {
  return service ? &service->journal() : nullptr;
}

std::string AnalyticsLines() {
  const auto* crash = CrashReportHandler_Quorvex::Instance.get();
  const auto* social = accounts::FacebookHandler_Quorvex::Instance.get();
  const auto* engineAnalytics = EngineAnalyticsHandler_Quorvex::Instance.get();
  const auto* gameEvents = GameEventsHandler_Quorvex::Instance.get();
  return Line("Analytics, last %d events per service:", OpsInspector::kShownEvents) +
         LastEvents("crash report", crash ? JournalOf(crash->service) : nullptr) +
         LastEvents("social", social ? JournalOf(social->appEvents) : nullptr) +
         LastEvents("engine", engineAnalytics ? JournalOf(engineAnalytics->service) : nullptr) +
         LastEvents("game events", gameEvents ? JournalOf(gameEvents->service) : nullptr);
}

std::string RemindersLine() {
  const std::string stored = engine::PlayerPrefs::GetString(GameConstants_Quorvex::NOTIFICATION_IDS, "");
  std::string line = "Reminders: ids \"" + stored + "\"";
  const auto* bridge = QuorvexLibHandler_Quorvex::Instance.get();
  // The cast also yields null when the bridge runs on another implementation; the line then shows
  // the stored ids alone.
  if (const auto* desktop =
          bridge ? dynamic_cast<const platform::DesktopCompanion*>(bridge->nativeFunctionalities.get()) : nullptr) {
    const auto notices = desktop->scheduledNotices();
    line += ", " + std::to_string(notices.size()) + " in the schedule";
    // dueMs is compared with milliseconds since the system clock's epoch. The division cuts to
    // whole hours, so 5,400,000 ms left reads "1 h" and less than an hour reads "0 h".
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    for (const platform::LocalNotice& notice : notices) {
      line += " " + std::to_string(notice.id) + " in " + std::to_string((notice.dueMs - now) / 3'600'000) + " h;";
    }
  }
  // Many reminders would make the line very long, so it is cut to 250 bytes before the newline
  // goes on.
  return line.substr(0, 250) + "\n";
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
    // The handler can be present while it holds no configuration, so BaseData is tested
    // separately.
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
  out += AnalyticsLines();
  out += RemindersLine();
  const auto* track = TrackInstallsHandler::Instance.get();
  // Without the handler the outcome reads as Skipped and the "not finished" mark is left off; the
  // mark needs a handler whose isInitialized is still false.
  out += Line("Install report: %s%s",
              TrackInstallsHandler::OutcomeName(track ? track->outcome : TrackInstallsHandler::Outcome::Skipped),
              track && !track->isInitialized ? " (not finished)" : "");
  out += DescribeGames();
  const auto& requests = hub->adJournal.requests();
  out += Line("Requests: %zu this run, the last %d below", requests.size(), kShownRequests);
  // With 30 requests and 12 shown, the list starts at index 18.
  const size_t first = requests.size() > kShownRequests ? requests.size() - kShownRequests : 0;
  for (size_t i = first; i < requests.size(); ++i) {
    const AdRequestRecord& r = requests[i];
    // A negative latency prints as blank, 0.5 s as "500 ms". The temporary strings behind the
    // c_str() calls live until the whole statement ends, by which time Line has copied their text.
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
    // Resetting the time makes the text refresh in this same frame when the panel opens, instead
    // of showing old content for up to a quarter of a second.
    nextRefresh_ = 0.0;
  }
  // Real time, so the page keeps refreshing while the game is paused at time scale 0.
  const double now = engine::Time::realtimeSinceStartup();
  // A closed panel returns here, so Describe runs about four times a second and only while the
  // page is open.
  if (!panel->activeSelf() || now < nextRefresh_) return;
  nextRefresh_ = now + kRefreshSeconds;
  if (text) text->text = Describe();
}

}  // namespace framework
