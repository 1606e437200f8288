#pragma once
// Re-engagement reminders: whenever the player sends the game to the background it schedules one
// reminder a day for the next days through the native bridge, and whenever the game comes back
// (and at every start, through the bridge) it cancels them again. The scheduled ids are
// remembered under the preference key "NotificationIds" as decimal ids each followed by '#'
// ("1001#1002#1003#"); id 1000 + n is the reminder after n days.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/handler_instance.h"

namespace framework {

class LocalNotificationHandler_Quorvex : public HandlerInstance<LocalNotificationHandler_Quorvex> {
 public:
  // The reminder texts; set in the scene. One reminder per entry, each with a text picked at random.
  std::vector<std::string> notificationTexts;
  // Last value read from or written to "NotificationIds".
  std::string notificationString;
  // The id being scheduled or cancelled.
  std::int32_t notificationId = 0;

  static constexpr std::int64_t kDayMilliseconds = 86'400'000;

  void ScheduleNotifications();
  // Cancels every remembered id (pieces that are no id of at least 1 are skipped) and forgets them.
  void CancelNotifications();

  // On the desktop the game goes to the background when its window loses focus or is minimised,
  // and for good when it quits: a quit from the front schedules as a pause would, and one from the
  // background leaves the set the pause scheduled.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  bool inBackground_ = false;
};

}  // namespace framework
