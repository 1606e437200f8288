/*
 * Holds scheduled and delivered notices in memory and mirrors both lists to one JSON file. The
 * constructor loads the file entry by entry, so one bad entry does not cost the others. After that
 * memory is the authority: the changing methods edit a list and then call Save, which writes both
 * lists out in full. A notice leaves the schedule through TakeDue; the caller reports its delivery
 * with RecordDelivered, and TakeDelivered later hands those reports over and empties the list.
 */
#include "platform/local_notification_file.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.h"
#include "engine/store/atomic_file.h"

namespace platform {
namespace {

constexpr size_t kMaxFileBytes = 1024 * 1024;

using Json = nlohmann::json;

// Returns nothing for an entry that cannot be used, which Load counts as unreadable. Only the id
// and due time are required.
std::optional<LocalNotice> ReadNotice(const Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  // A number written with a fraction, such as 5.0, is not an integer to this test and fails the
  // entry.
  const auto integer = [&](const char* key) { return entry.contains(key) && entry[key].is_number_integer(); };
  if (!integer("id") || !integer("dueMs")) return std::nullopt;
  const std::int64_t id = entry["id"].get<std::int64_t>();
  // Checked while still 64 bits wide: an id of 3000000000 would otherwise be narrowed to
  // -1294967296 and could replace or cancel another notice.
  if (id < INT32_MIN || id > INT32_MAX) return std::nullopt;
  LocalNotice notice;
  notice.id = static_cast<std::int32_t>(id);
  notice.dueMs = entry["dueMs"].get<std::int64_t>();
  for (auto [key, field] : {std::pair{"title", &notice.title}, std::pair{"message", &notice.message},
                            std::pair{"largeIcon", &notice.largeIcon}, std::pair{"smallIcon", &notice.smallIcon},
                            std::pair{"appId", &notice.appId}, std::pair{"channelId", &notice.channelId}}) {
    // A missing text stays empty, but one of the wrong type rejects the whole entry.
    if (!entry.contains(key)) continue;
    if (!entry[key].is_string()) return std::nullopt;
    *field = entry[key].get<std::string>();
  }
  return notice;
}

// Stricter than ReadNotice: both texts must be present as well, since Save writes them for each
// delivery.
std::optional<DeliveredNotice> ReadDelivered(const Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  if (!entry.contains("id") || !entry["id"].is_number_integer() || !entry.contains("dueMs") ||
      !entry["dueMs"].is_number_integer()) {
    return std::nullopt;
  }
  const std::int64_t id = entry["id"].get<std::int64_t>();
  if (id < INT32_MIN || id > INT32_MAX) return std::nullopt;
  DeliveredNotice notice{static_cast<std::int32_t>(id), entry["dueMs"].get<std::int64_t>(), "", ""};
  for (auto [key, field] : {std::pair{"message", &notice.message}, std::pair{"how", &notice.how}}) {
    if (!entry.contains(key) || !entry[key].is_string()) return std::nullopt;
    *field = entry[key].get<std::string>();
  }
  return notice;
}

}  // namespace

LocalNotificationFile::LocalNotificationFile(const std::filesystem::path& dataDir) : file_(dataDir / kFileName) {
  Load();
}

void LocalNotificationFile::Load() {
  std::error_code ec;
  // With an error code passed in, a failed check also reads as "not there" and leaves the schedule
  // empty instead of throwing.
  if (!std::filesystem::exists(file_, ec)) return;
  std::string text, error;
  std::string damage;
  if (!engine::ReadWholeFile(file_, text, kMaxFileBytes, &error)) {
    damage = error;
  } else {
    // With exceptions off, broken text yields a discarded value, which is not an object and so
    // falls into the damage case below.
    const Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!document.is_object() || !document.contains("notifications") || !document["notifications"].is_array()) {
      damage = "not a list of notifications";
    } else {
      size_t unreadable = 0;
      for (const Json& entry : document["notifications"]) {
        if (auto notice = ReadNotice(entry)) {
          notices_.push_back(std::move(*notice));
        } else {
          ++unreadable;
        }
      }
      // A file without this list is still whole; one where it is not an array counts as a single
      // unreadable entry.
      if (document.contains("delivered")) {
        if (!document["delivered"].is_array()) {
          ++unreadable;
        } else {
          for (const Json& entry : document["delivered"]) {
            if (auto notice = ReadDelivered(entry)) {
              delivered_.push_back(std::move(*notice));
            } else {
              ++unreadable;
            }
          }
        }
      }
      if (unreadable) damage = std::to_string(unreadable) + " unreadable entries";
    }
  }
  if (damage.empty()) return;
  // The rename comes before Save, because Save writes to the same path and would replace the
  // damaged original. With nothing readable, no new file is written and the next start finds an
  // empty schedule.
  std::filesystem::path aside = file_;
  aside += ".damaged";
  std::filesystem::rename(file_, aside, ec);
  engine::Log::Error("Native sandbox: " + file_.string() + " is damaged (" + damage + "); it was set aside as " +
                     aside.filename().string() + " and " + std::to_string(notices_.size()) +
                     " scheduled notifications were kept");
  if (!notices_.empty() || !delivered_.empty()) Save();
}

void LocalNotificationFile::Save() const {
  Json list = Json::array();
  for (const LocalNotice& n : notices_) {
    list.push_back({{"id", n.id},
                    {"dueMs", n.dueMs},
                    {"title", n.title},
                    {"message", n.message},
                    {"largeIcon", n.largeIcon},
                    {"smallIcon", n.smallIcon},
                    {"appId", n.appId},
                    {"channelId", n.channelId}});
  }
  // Outside text may hold bytes that are not UTF-8; they are replaced rather than refused.
  Json delivered = Json::array();
  for (const DeliveredNotice& n : delivered_) {
    delivered.push_back({{"id", n.id}, {"dueMs", n.dueMs}, {"message", n.message}, {"how", n.how}});
  }
  const std::string text = Json{{"notifications", list}, {"delivered", delivered}}.dump(2, ' ', false,
                                                                                      Json::error_handler_t::replace);
  std::string error;
  if (!engine::WriteFileAtomically(file_, text, &error)) {
    engine::Log::Error("Native sandbox: the notification schedule was not saved: " + error);
  }
}

void LocalNotificationFile::Set(const LocalNotice& notice) {
  // Erasing and appending moves a replaced notice to the end of the list, which decides its place
  // among notices due at the same moment.
  std::erase_if(notices_, [&](const LocalNotice& n) { return n.id == notice.id; });
  notices_.push_back(notice);
  Save();
}

void LocalNotificationFile::Cancel(std::int32_t id) {
  if (std::erase_if(notices_, [&](const LocalNotice& n) { return n.id == id; }) > 0) Save();
}

// The bound is inclusive. With notices due at 1200, 1000 and 900 and a nowMs of 1000, it returns
// 900 then 1000 and keeps 1200.
std::vector<LocalNotice> LocalNotificationFile::TakeDue(std::int64_t nowMs) {
  std::vector<LocalNotice> due;
  for (const LocalNotice& n : notices_) {
    if (n.dueMs <= nowMs) due.push_back(n);
  }
  // Leaves before Save, so polling with nothing due does not touch the disk.
  if (due.empty()) return due;
  std::erase_if(notices_, [&](const LocalNotice& n) { return n.dueMs <= nowMs; });
  // Stable, so notices with equal due times keep their order in the schedule.
  std::stable_sort(due.begin(), due.end(),
                   [](const LocalNotice& a, const LocalNotice& b) { return a.dueMs < b.dueMs; });
  // Saved before the caller gets the notices, so that a restart does not find them scheduled
  // again.
  Save();
  return due;
}

void LocalNotificationFile::RecordDelivered(const DeliveredNotice& notice) {
  delivered_.push_back(notice);
  Save();
}

std::vector<DeliveredNotice> LocalNotificationFile::TakeDelivered() {
  std::vector<DeliveredNotice> taken;
  // The swap empties the member list first, so the Save that follows writes it out as forgotten.
  taken.swap(delivered_);
  if (!taken.empty()) Save();
  return taken;
}

}  // namespace platform
