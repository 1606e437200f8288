#include "platform/games_cloud.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <random>
#include <system_error>

#include "engine/core/log.h"
#include "engine/store/atomic_file.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxRecordBytes = 4 * 1024 * 1024;
constexpr size_t kMaxSaveBytes = 3 * 1024 * 1024;  // the service's own limit for one saved game
constexpr const char* kProfile = "profile.json";
constexpr const char* kOutbox = "outbox.json";
constexpr const char* kService = "service.json";
constexpr const char* kVersionSuffix = ".save";

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string NewDeviceId() {
  std::random_device entropy;
  // Two 32-bit values at eight hex digits each, plus the terminating zero.
  char text[17];
  std::snprintf(text, sizeof text, "%08x%08x", entropy(), entropy());
  return text;
}

void SetAside(const fs::path& file, const std::string& why) {
  std::error_code ec;
  // Moved out of the way so the next write of this record does not replace the damaged content.
  // The error code overload keeps a failed rename from throwing.
  fs::rename(file, fs::path(file.string() + ".damaged"), ec);
  engine::Log::Error("Games sandbox: " + file.filename().string() + " is damaged (" + why + "); " +
                     (ec ? "it could not be set aside" : "set aside as " + file.filename().string() + ".damaged") +
                     ", read as empty");
}

// The record in `file`; false (after setting a damaged file aside) when there is none to read.
template <class T>
bool ReadRecord(const fs::path& file, T& record) {
  std::error_code ec;
  // A missing file is normal on a first run, so nothing is logged. On false the record is
  // untouched and the caller goes on with its defaults.
  if (!fs::exists(file, ec)) return false;
  std::string text, error;
  if (!engine::ReadWholeFile(file, text, kMaxRecordBytes, &error)) {
    SetAside(file, error);
    return false;
  }
  // With exceptions turned off, bad JSON comes back as a discarded value instead of throwing.
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    SetAside(file, document.is_discarded() ? "not JSON" : "not a JSON object");
    return false;
  }
  engine::FromJsonOverwrite(text, record);
  return true;
}

template <class T>
bool WriteRecord(const fs::path& file, const T& record) {
  std::string error;
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (engine::WriteFileAtomically(file, engine::ToJson(record), &error)) return true;
  engine::Log::Error("Games sandbox: " + file.filename().string() + " not written (" + error + ")");
  return false;
}

// "<device>:<sequence>" split; false for anything else.
bool SplitKey(const std::string& key, std::string& device, std::int64_t& sequence) {
  // The last colon splits, so "ab12:7" gives "ab12" and 7. "ab12:7x", "ab12:0" and a number too
  // large for 64 bits are refused, and device is set only on success.
  const size_t colon = key.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  const char* first = key.data() + colon + 1;
  const char* last = key.data() + key.size();
  const auto [end, ec] = std::from_chars(first, last, sequence);
  if (ec != std::errc() || end != last || sequence <= 0) return false;
  device = key.substr(0, colon);
  return true;
}

// The version files of a slot, newest first.
std::vector<std::pair<std::int64_t, fs::path>> Versions(const fs::path& slot, std::error_code& ec) {
  std::vector<std::pair<std::int64_t, fs::path>> found;
  // A slot that was never saved is an empty list with ec clear, which OpenSlot must be able to
  // tell from a listing that failed.
  if (!fs::exists(slot, ec)) return found;
  for (const fs::directory_entry& entry : fs::directory_iterator(slot, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != kVersionSuffix) continue;
    std::int64_t ms = 0;
    const std::string stem = entry.path().stem().string();
    // The whole stem has to be a positive number: "1500.save" counts as version 1500, while
    // "1500a.save" is passed over.
    const auto [end, parsed] = std::from_chars(stem.data(), stem.data() + stem.size(), ms);
    if (parsed == std::errc() && end == stem.data() + stem.size() && ms > 0) found.emplace_back(ms, entry.path());
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  return found;
}

fs::path VersionFile(const fs::path& slot, std::int64_t ms) { return slot / (std::to_string(ms) + kVersionSuffix); }

}  // namespace

GamesCloud::GamesCloud(fs::path dataDir) : folder_(std::move(dataDir) / kFolder) {
  Profile profile;
  if (ReadRecord(folder_ / kProfile, profile)) accepted_ = profile.accepted;
  Outbox outbox;
  ReadRecord(folder_ / kOutbox, outbox);
  // If the outbox was lost, a new identifier is taken along with the restarted numbering. Under
  // the old one, a mark at 40 would make Deliver skip the new reports 1 to 40.
  device_ = outbox.device.empty() ? NewDeviceId() : outbox.device;
  // Numbering starts at 1, because SplitKey refuses 0 and a new mark stands at 0.
  nextSequence_ = std::max<std::int64_t>(outbox.nextSequence, 1);
  outbox_ = std::move(outbox.reports);
  ReadRecord(folder_ / kService, service_);
}

void GamesCloud::SetAccepted(bool accepted) {
  accepted_ = accepted;
  WriteRecord(folder_ / kProfile, Profile{accepted});
}

bool GamesCloud::SaveOutbox() { return WriteRecord(folder_ / kOutbox, Outbox{device_, nextSequence_, outbox_}); }

bool GamesCloud::Keep(GamesReport report) {
  // Device "ab12" at sequence 7 yields "ab12:7" and leaves 8 for the next report. The counter is
  // saved in the same file as the reports, so the two stay in step. On false the report still
  // waits in memory and goes with the next delivery.
  report.key = device_ + ":" + std::to_string(nextSequence_++);
  outbox_.push_back(std::move(report));
  return SaveOutbox();
}

int GamesCloud::Deliver(const GamesCatalogue& catalogue) {
  if (outbox_.empty()) return 0;
  int applied = 0;
  for (const GamesReport& report : outbox_) {
    std::string device;
    std::int64_t sequence = 0;
    if (!SplitKey(report.key, device, sequence)) {
      engine::Log::Error("Games sandbox: an outbox entry without a valid key is dropped");
      continue;
    }
    auto mark = std::find_if(service_.delivered.begin(), service_.delivered.end(),
                             [&](const Marks& m) { return m.device == device; });
    // The insertion may move the list, so the iterator is taken afresh from its result. Apply does
    // not touch this list, so mark stays valid across that call.
    if (mark == service_.delivered.end()) mark = service_.delivered.insert(service_.delivered.end(), Marks{device, 0});
    // With the mark at 5 and reports 4 to 7 waiting, 6 and 7 are applied and 2 is returned. This
    // relies on ascending order within a device, which Keep provides by appending.
    if (sequence <= mark->through) continue;  // applied before the game last stopped
    Apply(report, catalogue);
    // Moves on even when Apply refused the report, so a refused one is not tried again.
    mark->through = sequence;
    ++applied;
  }
  // The service's records and marks first: a stop before the outbox is emptied repeats nothing.
  if (!WriteRecord(folder_ / kService, service_)) return applied;
  // Reached only once the marks are on disk. After a failed write the reports stay, and the next
  // Deliver skips them by their marks but tries the write again.
  outbox_.clear();
  SaveOutbox();
  return applied;
}

void GamesCloud::Apply(const GamesReport& report, const GamesCatalogue& catalogue) {
  if (report.kind == GamesReportKind::Score) {
    const bool known = std::any_of(catalogue.leaderboards.begin(), catalogue.leaderboards.end(),
                                   [&](const GamesLeaderboardInfo& l) { return l.id == report.id; });
    if (!known) {
      engine::Log::Error("Games sandbox: a score for a leaderboard the game does not have is refused");
      return;
    }
    auto entry = std::find_if(service_.leaderboards.begin(), service_.leaderboards.end(),
                              [&](const GamesLeaderboardEntry& e) { return e.id == report.id; });
    if (entry == service_.leaderboards.end()) {
      service_.leaderboards.push_back({report.id, report.score});
    } else {
      // A lower score leaves the best as it is; the first score is taken whatever its value.
      entry->best = std::max(entry->best, report.score);
    }
    return;
  }
  const auto info = std::find_if(catalogue.achievements.begin(), catalogue.achievements.end(),
                                 [&](const GamesAchievementInfo& a) { return a.id == report.id; });
  if (info == catalogue.achievements.end()) {
    engine::Log::Error("Games sandbox: a report for an achievement the game does not have is refused");
    return;
  }
  auto entry = std::find_if(service_.achievements.begin(), service_.achievements.end(),
                            [&](const GamesAchievementEntry& e) { return e.id == report.id; });
  if (entry == service_.achievements.end())
    entry = service_.achievements.insert(service_.achievements.end(), GamesAchievementEntry{report.id});
  // Unlocking is final: later reports change neither steps nor percent.
  if (entry->unlocked) return;
  if (report.kind == GamesReportKind::Increment) {
    if (info->steps <= 0) {
      engine::Log::Error("Games sandbox: an increment for an achievement that is not incremental is refused");
      return;
    }
    // Negative increments count as 0 and the total stops at the goal: 8 steps plus 5 with a goal
    // of 10 gives 10, so 100 percent and unlocked.
    entry->steps = std::min<std::int64_t>(entry->steps + std::max<std::int64_t>(report.score, 0), info->steps);
    entry->percent = 100.0 * static_cast<double>(entry->steps) / info->steps;
  } else {
    // Progress never falls here: 30 reported after 40 keeps 40, and 150 is cut to 100.
    entry->percent = std::clamp(std::max(entry->percent, report.percent), 0.0, 100.0);
  }
  entry->unlocked = entry->percent >= 100.0;
}

std::optional<std::int64_t> GamesCloud::best(const std::string& leaderboard) const {
  for (const GamesLeaderboardEntry& e : service_.leaderboards) {
    if (e.id == leaderboard) return e.best;
  }
  return std::nullopt;
}

// The pointer leads into the service's list, so use it before the next Deliver, which may add
// entries and move them.
const GamesAchievementEntry* GamesCloud::achievement(const std::string& id) const {
  for (const GamesAchievementEntry& e : service_.achievements) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

bool GamesCloud::IsSlotName(const std::string& name) {
  // The name becomes part of a path, so dots and separators are excluded. The character ranges are
  // spelled out to keep the result independent of the locale.
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

bool GamesCloud::OpenSlot(const std::string& name, SavedGameVersion& out) {
  if (!IsSlotName(name)) {
    engine::Log::Error("Games sandbox: a saved game may only be named with letters, digits, '_' and '-'");
    return false;
  }
  std::error_code ec;
  auto versions = Versions(SlotFolder(name), ec);
  // A failed listing must not pass for an empty slot, or the game would take an existing save for
  // a new one.
  if (ec) {
    engine::Log::Error("Games sandbox: the saved games cannot be listed (" + ec.message() + ")");
    return false;
  }
  // Time 0 stands for a slot with no version yet. With files 1500 and 1200 the slot opens at 1500
  // and 1200 is removed.
  out = {name, versions.empty() ? 0 : versions.front().first};
  for (size_t i = 1; i < versions.size(); ++i) {
    engine::Log::Info("Games sandbox: saved game conflict resolved, the most recently saved version is kept");
    fs::remove(versions[i].second, ec);
  }
  return true;
}

bool GamesCloud::ReadSlot(const SavedGameVersion& version, std::string& bytes) {
  bytes.clear();
  if (!IsSlotName(version.filename)) return false;
  // A new slot reads as empty bytes and counts as success.
  if (version.modifiedMs == 0) return true;
  std::string error;
  if (engine::ReadWholeFile(VersionFile(SlotFolder(version.filename), version.modifiedMs), bytes, kMaxSaveBytes,
                            &error)) {
    return true;
  }
  engine::Log::Error("Games sandbox: the saved game cannot be read (" + error + ")");
  return false;
}

bool GamesCloud::CommitSlot(SavedGameVersion& version, const std::string& bytes) {
  if (!IsSlotName(version.filename) || bytes.size() > kMaxSaveBytes) return false;
  const fs::path slot = SlotFolder(version.filename);
  std::error_code ec;
  fs::create_directories(slot, ec);
  // Always later than the version it replaces, even if the clock was set back: clock 1000 and
  // version 1500 give 1501. Otherwise OpenSlot could prefer the older content.
  const std::int64_t stamp = std::max(NowMs(), version.modifiedMs + 1);
  std::string error;
  if (!engine::WriteFileAtomically(VersionFile(slot, stamp), bytes, &error)) {
    engine::Log::Error("Games sandbox: the saved game was not committed (" + error + ")");
    return false;
  }
  // The old version goes only after the new one is written. A stop in between leaves both files,
  // and the next OpenSlot keeps the newer.
  if (version.modifiedMs != 0) fs::remove(VersionFile(slot, version.modifiedMs), ec);
  // Lets the caller commit again with the same object, replacing the file just written.
  version.modifiedMs = stamp;
  return true;
}

}  // namespace platform
