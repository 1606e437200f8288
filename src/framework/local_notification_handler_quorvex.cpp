/*
 * Turns pause, resume and quit into scheduling and cancelling reminders. The preference string
 * links the two: ScheduleNotifications appends each id to it, and CancelNotifications, possibly in
 * a later run, walks it and empties it. Without the bridge the pause handler does neither, while
 * the two methods called directly still update the stored list.
 */
#include "framework/local_notification_handler_quorvex.h"

#include <charconv>
#include <string_view>

#include "engine/core/random.h"
#include "engine/overlay/overlay.h"
#include "engine/store/player_prefs.h"
#include "framework/game_constants.h"
#include "framework/quorvex_lib_handler_quorvex.h"

namespace framework {
namespace {

QuorvexLibHandler_Quorvex* Bridge() { return QuorvexLibHandler_Quorvex::Instance.get(); }

}  // namespace

void LocalNotificationHandler_Quorvex::ScheduleNotifications() {
  const int count = static_cast<int>(notificationTexts.size());
  for (int day = 1; day <= count; ++day) {
    // With three texts the ids are 1001, 1002 and 1003, due after 86,400,000, 172,800,000 and
    // 259,200,000 ms.
    notificationId = 1000 + day;
    notificationString = engine::PlayerPrefs::GetString(GameConstants_Quorvex::NOTIFICATION_IDS, "") +
                         std::to_string(notificationId) + "#";
    engine::PlayerPrefs::SetString(GameConstants_Quorvex::NOTIFICATION_IDS, notificationString);
    // Each pick on its own, so a text may come twice; in the player's language of the moment.
    const std::string text = engine::Overlay::Translate(notificationTexts[engine::Random::Range(0, count)]);
    if (Bridge()) Bridge()->SetLocalNotification(notificationId, day * kDayMilliseconds, text);
  }
}

void LocalNotificationHandler_Quorvex::CancelNotifications() {
  notificationString = engine::PlayerPrefs::GetString(GameConstants_Quorvex::NOTIFICATION_IDS, "");
  // The view points into notificationString, so that member must stay unchanged until the loop
  // ends.
  std::string_view rest = notificationString;
  while (true) {
    const size_t end = rest.find('#');
    const std::string_view piece = rest.substr(0, end);
    std::int32_t id = 0;
    const auto [ptr, error] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
    // The whole piece must parse: "1001#1002#" gives 1001, 1002 and an empty last piece, which
    // from_chars rejects.
    if (error == std::errc() && ptr == piece.data() + piece.size() && id >= 1) {
      notificationId = id;
      if (Bridge()) Bridge()->CancelNotification(id);
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  notificationString.clear();
  engine::PlayerPrefs::SetString(GameConstants_Quorvex::NOTIFICATION_IDS, notificationString);
}

void LocalNotificationHandler_Quorvex::OnApplicationPause(bool paused) {
  // Recorded before the early return, so OnApplicationQuit knows the state even without a bridge.
  inBackground_ = paused;
  // Without the companion there is nothing to schedule with.
  if (!Bridge() || !Bridge()->nativeFunctionalities) return;
  if (paused) {
    ScheduleNotifications();
  } else {
    CancelNotifications();
  }
}

void LocalNotificationHandler_Quorvex::OnApplicationQuit() {
  if (!inBackground_) OnApplicationPause(true);
}

}  // namespace framework
