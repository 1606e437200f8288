#pragma once
// Tells the makers' server once per installation that the game was installed. A failed report is
// tried again at the next start with a connection.

#include <string>

#include "engine/core/coroutine.h"
#include "framework/handler_instance.h"

namespace framework {

class TrackInstallsHandler : public HandlerInstance<TrackInstallsHandler> {
 public:
  enum class Outcome { Skipped, Already, Sent, Failed };

  bool isInitialized = false;
  std::string TrackServer;  // the tracking server's address; set in the scene
  Outcome outcome = Outcome::Skipped;

  engine::Coroutine Initialize();
  // "skipped", "already", "sent" or "failed": how this run's report went.
  static const char* OutcomeName(Outcome outcome);
};

}  // namespace framework
