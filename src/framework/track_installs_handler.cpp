/*
 * Reports the installation to the server once, using a stored key as the memory of it. Initialize
 * skips the request when the key exists, and writes the key only after a request without error, so
 * a failed report leaves nothing behind and the next run asks again. Both paths set outcome before
 * isInitialized, so whoever waits for the flag then reads a settled outcome.
 */
#include "framework/track_installs_handler.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "engine/store/player_prefs.h"
#include "framework/game_constants.h"

namespace framework {

engine::Coroutine TrackInstallsHandler::Initialize() {
  using engine::PlayerPrefs;
  if (PlayerPrefs::HasKey(GameConstants::INSTALLCOUNT_INCREASE)) {
    co_await engine::WaitForNextFrame{};
    outcome = Outcome::Already;
    isInitialized = true;
    co_return;
  }
  auto request =
      engine::WebRequest::Get(TrackServer + "/gamedownload/installcount.php?gamesid=" + engine::Application::identifier());
  co_await request;
  if (!request->isError()) {
    engine::Log::Info("Download count increased Successfully");
    PlayerPrefs::SetString(GameConstants::INSTALLCOUNT_INCREASE, "Increased");
    outcome = Outcome::Sent;
  } else {
    engine::Log::Info("Download count couldn't be increased");
    outcome = Outcome::Failed;
  }
  isInitialized = true;
}

const char* TrackInstallsHandler::OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Sent:
      return "sent";
    case Outcome::Already:
      return "already";
    case Outcome::Failed:
      return "failed";
    case Outcome::Skipped:
      // Skipped shares the return after the switch, which also covers a value outside the enum.
      break;
  }
  return "skipped";
}

}  // namespace framework
