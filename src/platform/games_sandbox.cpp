/*
 * Each sign-in or saved-game request becomes a closure queued with a due time; a later frame runs
 * it, and Hand passes its result to the caller inline or on the worker. Whether the player is
 * signed in is checked when the closure runs, not when the request was made. Reports skip that
 * queue: they enter the outbox at once and are delivered immediately while signed in, or by the
 * next successful Settle. The prompt and the screens belong to the overlay, and only their ids are
 * held here, with 0 meaning none.
 */
#include "platform/games_sandbox.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/overlay/overlay.h"
#include "engine/window/window_service.h"
#include "platform/due_answers.h"

namespace platform {
namespace {

// Without an engine the clock stands at 0, so the idle instance can still queue requests.
double Now() {
  engine::Engine* engine = engine::Engine::Current();
  return engine ? engine->time().realtime : 0.0;
}

// Rounds to a whole number, so 99.6 reads "100%" and 0.4 reads "0%"; text beyond 15 characters is
// cut.
std::string Percent(double percent) {
  char text[16];
  std::snprintf(text, sizeof text, "%.0f%%", percent);
  return text;
}

}  // namespace

GamesSandbox::GamesSandbox(GamesSandboxSettings settings, std::filesystem::path dataDir)
    : settings_(std::move(settings)), cloud_(std::move(dataDir)) {}

GamesSandbox::~GamesSandbox() = default;

GamesSandbox& GamesSandbox::Get() {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) {
    // This instance is not added to an engine, so no frame runs its queue and its answers stay
    // pending.
    static GamesSandbox idle({}, {});
    return idle;
  }
  if (auto* sandbox = engine->GetService<GamesSandbox>()) return *sandbox;
  // After the overlay, so its screens' timers see the overlay brought up to date.
  engine::Overlay::Get();
  const std::filesystem::path& dataDir = engine::Application::persistentDataPath();
  auto made = std::make_unique<GamesSandbox>(GamesSandboxSettings::Load(dataDir), dataDir);
  // Taken before the move, which empties the pointer but leaves the object at the same address.
  GamesSandbox& added = *made;
  engine->AddService(std::move(made));
  return added;
}

void GamesSandbox::Debug(const std::string& text) const {
  if (debugLog_) engine::Log::Debug("Games sandbox: " + text);
}

void GamesSandbox::Activate(bool debugLog) {
  debugLog_ = debugLog;
  Debug("client configured with " + std::to_string(catalogue_.leaderboards.size()) + " leaderboards and " +
        std::to_string(catalogue_.achievements.size()) + " achievements");
}

// With 250 ms of latency, a request made at 10.0 is due at 10.25. Even with no latency it waits
// for BeginFrame or OnQuit, so callers are never answered from inside their own call.
void GamesSandbox::Later(std::function<void()> run) {
  pending_.push_back({Now() + settings_.latencyMs / 1000.0, std::move(run)});
}

void GamesSandbox::Hand(std::function<void()> answer) {
  if (settings_.thread != "worker") {
    answer();
    return;
  }
  // The thread is started by the first answer that needs it, so "main" runs without one.
  if (!worker_) worker_ = std::make_unique<AdEventThread>();
  worker_->Post(std::move(answer));
}

void GamesSandbox::WaitForWorker() {
  if (worker_) worker_->WaitIdle();
}

void GamesSandbox::BeginFrame() {
  const double now = Now();
  // Without a player at a window, a scripted viewer accepts the prompt and closes the screens.
  if (!engine::WindowService::Find()) {
    if (dialog_) engine::Overlay::Get().Press(dialog_, "yes");
    // A screen opened at 10.0 with screenSeconds 2 is pressed closed in the first frame at 12.0 or
    // later.
    if (screen_ && now >= screenUntil_) engine::Overlay::Get().Press(screen_, "close");
  }
  // Answers due now; those they queue wait for a later frame.
  for (Pending& p : TakeDue(pending_, now)) p.run();
}

void GamesSandbox::OnQuit() {
  // Due times are ignored here. The queue is swapped out before it runs, so a request made by an
  // answer lands in a fresh vector instead of growing the one being iterated. Rounds repeat until
  // one queues nothing: an open whose inline answer commits takes two.
  for (std::vector<Pending> due = std::exchange(pending_, {}); !due.empty(); due = std::exchange(pending_, {})) {
    for (Pending& p : due) p.run();
  }
  WaitForWorker();
}

void GamesSandbox::Authenticate(AuthAnswer answer, bool mayAsk) {
  Later([this, answer = std::move(answer), mayAsk] {
    // A remembered acceptance is tested first, so "cancel" and "fail" have no effect until the
    // player signs out.
    if (cloud_.accepted()) {
      Settle({answer}, true, "Signed in as " + settings_.playerName);
    } else if (settings_.signIn == "cancel") {
      Settle({answer}, false, "Sign-in cancelled");
    } else if (settings_.signIn == "fail") {
      Settle({answer}, false, settings_.failureMessage);
    } else if (settings_.signIn == "player" && !mayAsk && cancelledThisRun_ && !dialog_) {
      // If a prompt is already up, an unasked sign-in skips this branch and joins those waiting
      // for it.
      Settle({answer}, false, "Sign-in cancelled");
    } else if (settings_.signIn == "player") {
      // Sign-ins that arrive while the dialog is open share its single answer.
      asking_.push_back(answer);
      if (!dialog_) AskPlayer();
    } else {
      cloud_.SetAccepted(true);
      Settle({answer}, true, "Signed in as " + settings_.playerName);
    }
  });
}

void GamesSandbox::AskPlayer() {
  engine::DialogSpec prompt;
  prompt.title = "Sign in to play games";
  prompt.message =
      "Play as " + settings_.playerName + "? Your scores, achievements and saved game stay with this player.";
  prompt.yesLabel = "SIGN IN";
  prompt.noLabel = "CANCEL";
  dialog_ = engine::Overlay::Get().ShowDialog(prompt, [this](bool yes) {
    // Cleared so that a later sign-in can open a new prompt; left set, it would only join the
    // waiting list.
    dialog_ = 0;
    cancelledThisRun_ = !yes;
    if (yes) cloud_.SetAccepted(true);
    // The list is emptied as it is passed on, so the next prompt does not answer these callers
    // again.
    Settle(std::exchange(asking_, {}), yes, yes ? "Signed in as " + settings_.playerName : "Sign-in cancelled");
  });
}

// The state is set and the outbox delivered before any answer goes out, so a callback that reads
// the records finds the waiting reports already applied.
void GamesSandbox::Settle(const std::vector<AuthAnswer>& answers, bool success, const std::string& message) {
  authenticated_ = success;
  if (success) {
    const int delivered = cloud_.Deliver(catalogue_);
    if (delivered > 0) engine::Log::Info("Games sandbox: " + std::to_string(delivered) + " waiting reports delivered");
  }
  for (const AuthAnswer& answer : answers) {
    // Captures copies, because the worker may run this after the caller's list and message are
    // gone.
    Hand([answer, success, message] { answer(success, message); });
  }
}

// Takes effect at once, without the latency, so saved-game requests still queued end in
// AuthenticationError.
void GamesSandbox::SignOut() {
  authenticated_ = false;
  cloud_.SetAccepted(false);
  Debug("signed out");
}

void GamesSandbox::OpenScreen(const std::string& title, std::vector<std::string> lines) {
  engine::Overlay& overlay = engine::Overlay::Get();
  // One screen at a time: the old panel is closed before its id is overwritten.
  if (screen_) overlay.ClosePanel(screen_);
  engine::PanelSpec panel;
  panel.title = title;
  panel.lines = std::move(lines);
  panel.buttons = {{"CLOSE", "close", false}};
  screen_ = overlay.ShowPanel(panel, [this](const std::string&) {
    engine::Overlay::Get().ClosePanel(screen_);
    screen_ = 0;
  });
  screenUntil_ = Now() + settings_.screenSeconds;
}

void GamesSandbox::ShowLeaderboardUI() {
  if (!authenticated_) {
    engine::Log::Error("Games sandbox: the leaderboards open only for a signed-in player");
    return;
  }
  std::vector<std::string> lines;
  for (const GamesLeaderboardInfo& board : catalogue_.leaderboards) {
    const auto best = cloud_.best(board.id);
    // The service holds only the local player's best, hence the fixed rank 1; a board without a
    // score shows "-".
    lines.push_back(board.title + ":  " + (best ? "1. " + settings_.playerName + "  " + std::to_string(*best) : "-"));
  }
  if (lines.empty()) lines.push_back("This game has no leaderboards.");
  OpenScreen("LEADERBOARDS", std::move(lines));
}

void GamesSandbox::ShowAchievementsUI() {
  if (!authenticated_) {
    engine::Log::Error("Games sandbox: the achievements open only for a signed-in player");
    return;
  }
  std::vector<std::string> lines;
  int unlocked = 0;
  for (const GamesAchievementInfo& info : catalogue_.achievements) {
    const GamesAchievementEntry* entry = cloud_.achievement(info.id);
    std::string state = "locked";
    if (entry && entry->unlocked) {
      state = "UNLOCKED";
      ++unlocked;
    } else if (entry && info.steps > 0) {
      // An incremental achievement with an entry shows its count even at zero, such as "0 / 10",
      // while a percentage one at 0 stays "locked".
      state = std::to_string(entry->steps) + " / " + std::to_string(info.steps);
    } else if (entry && entry->percent > 0.0) {
      state = Percent(entry->percent);
    }
    lines.push_back(info.title + ":  " + state);
  }
  // Inserted last because the count is known only after the loop, yet shown first.
  lines.insert(lines.begin(), std::to_string(unlocked) + " of " + std::to_string(catalogue_.achievements.size()) +
                                  " unlocked by " + settings_.playerName);
  OpenScreen("ACHIEVEMENTS", std::move(lines));
}

void GamesSandbox::Keep(GamesReport report) {
  // Stored before delivery, so a report already written survives a stop in between. A failed write
  // does not end the call, since the report is still in memory and can be delivered.
  if (!cloud_.Keep(std::move(report))) {
    engine::Log::Error("Games sandbox: the outbox could not be written; the report is kept for this run only");
  }
  if (authenticated_) {
    cloud_.Deliver(catalogue_);
  } else {
    Debug("report kept in the outbox until the next sign-in");
  }
}

void GamesSandbox::ReportScore(const std::string& leaderboard, std::int64_t score) {
  // The key stays empty here; the cloud assigns it when it keeps the report.
  Keep({.key = "", .kind = GamesReportKind::Score, .id = leaderboard, .score = score, .percent = 0.0});
}

void GamesSandbox::ReportProgress(const std::string& achievement, double percent) {
  Keep({.key = "", .kind = GamesReportKind::Progress, .id = achievement, .score = 0, .percent = percent});
}

void GamesSandbox::IncrementAchievement(const std::string& achievement, int steps) {
  // The steps travel in the score field, and percent is unused for this kind.
  Keep({.key = "", .kind = GamesReportKind::Increment, .id = achievement, .score = steps, .percent = 0.0});
}

void GamesSandbox::OpenWithAutomaticConflictResolution(const std::string& filename, SlotAnswer answer) {
  Later([this, filename, answer = std::move(answer)] {
    SavedGameVersion version;
    Status status = Status::Success;
    if (!authenticated_) {
      status = Status::AuthenticationError;
    } else if (settings_.savedGame == "open-fails" || !cloud_.OpenSlot(filename, version)) {
      // The scripted failure is tested first, so "open-fails" leaves the slot's versions on disk
      // untouched.
      status = Status::InternalError;
    }
    Hand([answer, status, version] { answer(status, version); });
  });
}

void GamesSandbox::ReadBinaryData(const SavedGameVersion& metadata, ReadAnswer answer) {
  Later([this, metadata, answer = std::move(answer)] {
    std::string bytes;
    Status status = Status::Success;
    if (!authenticated_) {
      status = Status::AuthenticationError;
    } else if (settings_.savedGame == "read-fails" || !cloud_.ReadSlot(metadata, bytes)) {
      status = Status::InternalError;
      // Drops whatever a failed read left behind, so an error comes with empty bytes.
      bytes.clear();
    }
    Hand([answer, status, bytes = std::move(bytes)] { answer(status, bytes); });
  });
}

void GamesSandbox::CommitUpdate(const SavedGameVersion& metadata, const std::string& bytes, SlotAnswer answer) {
  // The bytes are copied at the call, so later changes to the caller's buffer do not reach this
  // commit.
  Later([this, metadata, bytes, answer = std::move(answer)] {
    // A local copy, since captures are const here and CommitSlot updates the version that the
    // answer then carries.
    SavedGameVersion version = metadata;
    Status status = Status::Success;
    if (!authenticated_) {
      status = Status::AuthenticationError;
    } else if (settings_.savedGame == "commit-fails" || !cloud_.CommitSlot(version, bytes)) {
      status = Status::InternalError;
    }
    Hand([answer, status, version] { answer(status, version); });
  });
}

}  // namespace platform
