#pragma once
// Desktop notifications through libnotify, loaded when first needed so the game runs where the
// library or a session bus is missing. Without a session bus (no DBUS_SESSION_BUS_ADDRESS and no
// bus socket in XDG_RUNTIME_DIR) the desktop offers no notifications and nothing is tried, so no
// bus is started and nothing waits on one.

#include <string>

namespace platform {

class DesktopNotifier {
 public:
  // Whether the desktop takes notifications: the library loads, initialises, and a session bus is
  // there. Asked once per process.
  static bool Available();
  // Hands one notification to the desktop off the main thread; false when it is not available. A
  // show the desktop then refuses is said in one error line.
  static bool Show(const std::string& title, const std::string& message);
};

}  // namespace platform
