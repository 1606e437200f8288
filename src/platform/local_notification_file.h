#pragma once
// The desktop's stand-in for the phone's notification schedule: the local notifications the
// companion was asked for, kept in "local_notifications.json" in the data folder so they outlive
// the run, as the phone's alarms outlive the application.
//
// Deliveries are kept there too until the next start lists them. Every change rewrites the whole
// file atomically. A damaged file is set aside as
// "local_notifications.json.damaged" with one error line; the entries that could still be read
// are kept.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct LocalNotice {
  std::int32_t id = 0;
  std::int64_t dueMs = 0;  // wall clock, milliseconds since the Unix epoch
  std::string title;
  std::string message;
  std::string largeIcon;
  std::string smallIcon;
  std::string appId;
  std::string channelId;
  bool operator==(const LocalNotice&) const = default;
};

// A notice that came due, and how the player got it: "desktop" (a desktop notification) or
// "recorded" (the desktop offers none, or the game was not running to show it).
struct DeliveredNotice {
  std::int32_t id = 0;
  std::int64_t dueMs = 0;
  std::string message;
  std::string how;
  bool operator==(const DeliveredNotice&) const = default;
};

class LocalNotificationFile {
 public:
  static constexpr const char* kFileName = "local_notifications.json";

  // Reads `dataDir`/local_notifications.json; a missing file is an empty schedule.
  explicit LocalNotificationFile(const std::filesystem::path& dataDir);

  // A notice with the id of a scheduled one replaces it, as on the phone.
  void Set(const LocalNotice& notice);
  // Every notice with that id; an id that is not scheduled changes nothing.
  void Cancel(std::int32_t id);
  // The notices due at `nowMs`, earliest first, taken off the schedule.
  std::vector<LocalNotice> TakeDue(std::int64_t nowMs);

  // Keeps a delivery until the next start asks for it.
  void RecordDelivered(const DeliveredNotice& notice);
  // The deliveries since the last call (across runs), oldest first, then forgotten.
  std::vector<DeliveredNotice> TakeDelivered();

  const std::vector<LocalNotice>& pending() const { return notices_; }
  const std::vector<DeliveredNotice>& delivered() const { return delivered_; }
  const std::filesystem::path& path() const { return file_; }

 private:
  void Load();
  void Save() const;

  std::filesystem::path file_;
  std::vector<LocalNotice> notices_;
  std::vector<DeliveredNotice> delivered_;
};

}  // namespace platform
