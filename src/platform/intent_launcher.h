#pragma once
// The platform's share intents: an action, a content type, an optional target application and
// text extras, started from the current activity. The desktop has no other applications to hand
// them to, so a started intent is recorded and shown as a share sheet naming its target, subject
// and text; the player closes it. An intent aimed at an application the desktop does not have
// opens the same sheet, as the phone's chooser would offer what is there.

#include <map>
#include <string>
#include <vector>

namespace platform {

struct Intent {
  static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
  static constexpr const char* EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
  static constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";

  std::string className = "android.content.Intent";
  std::string action;
  std::string type;
  std::string package;  // empty: any application that takes the type
  std::map<std::string, std::string> extras;
  bool operator==(const Intent&) const = default;
};

class IntentLauncher {
 public:
  // From the main thread; shows the sheet when an engine runs.
  static void StartActivity(const Intent& intent);

  static const std::vector<Intent>& started();
  static void ClearStarted();
};

}  // namespace platform
