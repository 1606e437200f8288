#pragma once
// What the sandbox games service keeps on disk, in "games_cloud" under the data folder: the local
// player's profile, the device's outbox of reports not yet delivered, the service's own records
// (best scores, achievement progress) and the saved games with their timestamps.
//
// Every report gets an idempotency key when it is made, "<device>:<sequence>", and waits in the
// outbox until it is delivered. The service remembers the last sequence it applied per device and
// writes that mark in the same file as the records, so a report is applied exactly once even when
// the game stops between the service's write and the outbox's.
//
// Saved games: each commit is one version file named by its time in milliseconds. Another device
// (or a tester) may drop a second version beside it; opening the game keeps the most recently
// saved version and removes the others, as the service resolves conflicts.
//
// A damaged file is set aside as "<file>.damaged" with one error line and read as empty, so the
// refused bytes stay for inspection. Main thread only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/serial/json_record.h"

namespace platform {

// The games the service knows, as its console lists them.
struct GamesLeaderboardInfo {
  std::string id;
  std::string title;
  HT_RECORD(id, title)
};
struct GamesAchievementInfo {
  std::string id;
  std::string title;
  int steps = 0;  // above 0: incremental, unlocked at this many steps
  HT_RECORD(id, title, steps)
};
struct GamesCatalogue {
  std::vector<GamesLeaderboardInfo> leaderboards;
  std::vector<GamesAchievementInfo> achievements;
  HT_RECORD(leaderboards, achievements)
};

enum class GamesReportKind { Score = 0, Progress = 1, Increment = 2 };

struct GamesReport {
  std::string key;  // "<device>:<sequence>"
  GamesReportKind kind = GamesReportKind::Score;
  std::string id;
  std::int64_t score = 0;  // a score, or the steps of an increment
  double percent = 0.0;    // progress
  HT_RECORD(key, kind, id, score, percent)
};

struct GamesLeaderboardEntry {
  std::string id;
  std::int64_t best = 0;
  HT_RECORD(id, best)
};
struct GamesAchievementEntry {
  std::string id;
  double percent = 0.0;
  std::int64_t steps = 0;
  bool unlocked = false;
  HT_RECORD(id, percent, steps, unlocked)
};

struct SavedGameVersion {
  std::string filename;
  std::int64_t modifiedMs = 0;  // 0: the slot has never been saved
};

class GamesCloud {
 public:
  static constexpr const char* kFolder = "games_cloud";

  explicit GamesCloud(std::filesystem::path dataDir);

  // The profile: whether the player accepted the sign-in prompt (until they sign out).
  bool accepted() const { return accepted_; }
  void SetAccepted(bool accepted);

  // Keeps a report in the outbox under a new key; false when the outbox could not be written
  // (the report is still kept for this run).
  bool Keep(GamesReport report);
  const std::vector<GamesReport>& outbox() const { return outbox_; }
  // Applies every waiting report the service has not applied yet, then empties the outbox.
  // Returns how many were applied now.
  int Deliver(const GamesCatalogue& catalogue);

  std::optional<std::int64_t> best(const std::string& leaderboard) const;
  const GamesAchievementEntry* achievement(const std::string& id) const;

  // A slot name the service accepts as a file name: letters, digits, '_' and '-', 1 to 64.
  static bool IsSlotName(const std::string& name);
  // Opens the slot: the newest version wins and older ones are removed. False on a bad name or a
  // folder that cannot be listed.
  bool OpenSlot(const std::string& name, SavedGameVersion& out);
  // The version's bytes; empty text for a slot never saved. False when the file cannot be read.
  bool ReadSlot(const SavedGameVersion& version, std::string& bytes);
  // Writes a new version, timestamped now (after the one opened), and removes the old one.
  bool CommitSlot(SavedGameVersion& version, const std::string& bytes);

 private:
  struct Marks {
    std::string device;
    std::int64_t through = 0;
    HT_RECORD(device, through)
  };
  struct Service {
    std::vector<GamesLeaderboardEntry> leaderboards;
    std::vector<GamesAchievementEntry> achievements;
    std::vector<Marks> delivered;
    HT_RECORD(leaderboards, achievements, delivered)
  };
  struct Outbox {
    std::string device;
    std::int64_t nextSequence = 1;
    std::vector<GamesReport> reports;
    HT_RECORD(device, nextSequence, reports)
  };
  struct Profile {
    bool accepted = false;
    HT_RECORD(accepted)
  };

  void Apply(const GamesReport& report, const GamesCatalogue& catalogue);
  bool SaveOutbox();
  std::filesystem::path SlotFolder(const std::string& name) const { return folder_ / "saves" / name; }

  std::filesystem::path folder_;
  bool accepted_ = false;
  std::string device_;
  std::int64_t nextSequence_ = 1;
  std::vector<GamesReport> outbox_;
  Service service_;
};

}  // namespace platform
