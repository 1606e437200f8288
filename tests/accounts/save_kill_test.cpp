// A run killed while it saves: a child process commits the preferences ("prefs.db") and writes the
// game data file ("GameData.dat") over and over, as fast as it can, and is killed at a random
// moment; the next launch must open both files as they are (nothing set aside) and find at least
// every value the child had seen committed. The child reads its starting point from the files, so
// each round goes on from where the last kill left them.
//
// HT_SAVE_KILLS sets the number of kills (a few dozen by default, to stay short in the suite).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "accounts/game_data.h"
#include "engine/serial/nrbf_record.h"
#include "engine/store/atomic_file.h"
#include "engine/store/pref_store.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultKills = 40;
// The child is killed this long after it was started, at most: its first saves come within a
// few milliseconds, so the moments spread over opening, committing and writing.
constexpr int kLatestKillUs = 60000;

// What the child tells the parent after each save has returned.
struct Committed {
  std::int32_t coins;
  std::int32_t rated;  // -1 when this message is about the preferences
};

// The value of a round's preferences: the coin count, mirrored in a string that grows with it, so
// commits touch more than one page now and then.
std::string NameFor(int coins) {
  return "player-" + std::string(static_cast<size_t>(coins % 500), 'x') + std::to_string(coins);
}

[[noreturn]] void SaveUntilKilled(const fs::path& dir, int ratedFrom, int pipeOut) {
  engine::PrefStore store(dir / "prefs.db");
  int coins = store.GetInt("Coins");
  for (;;) {
    ++coins;
    store.SetInt("Coins", coins);
    store.SetString("PlayerName", NameFor(coins));
    store.Save();
    if (store.isPersistent() && !store.HasUnsavedChanges()) {
      const Committed c{coins, -1};
      if (write(pipeOut, &c, sizeof c) != static_cast<ssize_t>(sizeof c)) _exit(3);
    }
    // The flag goes from false to true once, at a point chosen for the whole loop, and never back.
    accounts::GameData data;
    data.isRated = coins >= ratedFrom;
    if (engine::WriteFileAtomically(dir / "GameData.dat", accounts::ToGameDataFile(data))) {
      const Committed c{coins, data.isRated ? 1 : 0};
      if (write(pipeOut, &c, sizeof c) != static_cast<ssize_t>(sizeof c)) _exit(3);
    }
  }
}

int Kills() {
  const char* text = std::getenv("HT_SAVE_KILLS");
  const int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : kDefaultKills;
}

class SaveKill : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ht-save-kill-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Nothing of the data folder was set aside: every file opened as it was.
  void ExpectNothingSetAside() const {
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
      EXPECT_EQ(name.find("foreign"), std::string::npos) << name;
    }
  }

  fs::path dir_;
};

TEST_F(SaveKill, EveryFileOpensAndNoCommittedValueGoesBack) {
  const int kills = Kills();
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // The game data flag turns true somewhere in the middle of the whole run's coin counts.
  const int ratedFrom = std::uniform_int_distribution<int>(5, 60)(random);

  int committedCoins = 0;  // the highest coin count a finished save reported
  bool committedRated = false;
  int killsMidRun = 0;  // kills that came after the child's first save (the rest hit its start)
  long long saves = 0;
  for (int round = 0; round < kills && !HasFailure(); ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      SaveUntilKilled(dir_, ratedFrom, fds[1]);
    }
    close(fds[1]);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, kLatestKillUs)(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped by itself";
    Committed c{};
    int reports = 0;
    while (read(fds[0], &c, sizeof c) == static_cast<ssize_t>(sizeof c)) {
      ++reports;
      if (c.rated < 0) committedCoins = std::max(committedCoins, static_cast<int>(c.coins));
      if (c.rated == 1) committedRated = true;
    }
    close(fds[0]);
    killsMidRun += reports > 0;
    saves += reports;

    // The next launch.
    SCOPED_TRACE("after kill " + std::to_string(round + 1));
    {
      engine::PrefStore store(dir_ / "prefs.db");
      EXPECT_TRUE(store.isPersistent());
      const int coins = store.GetInt("Coins");
      EXPECT_GE(coins, committedCoins) << "a committed coin count went back";
      if (coins > 0) {
        EXPECT_EQ(store.GetString("PlayerName"), NameFor(coins)) << "a commit torn in half";
      }
    }
    if (fs::exists(dir_ / "GameData.dat")) {
      std::string bytes;
      ASSERT_TRUE(engine::ReadWholeFile(dir_ / "GameData.dat", bytes, engine::kNrbfMaxFileBytes));
      const accounts::GameDataFileRead read = accounts::ReadGameDataFile(bytes);
      EXPECT_EQ(read.error, "");
      ASSERT_TRUE(read.gameData);
      if (committedRated) {
        EXPECT_TRUE(read.gameData->isRated) << "the saved flag went back";
      }
    }
    ExpectNothingSetAside();
  }
  std::printf("%d kills (%d after the first save), %lld saves seen committed, last coin count %d\n", kills, killsMidRun,
              saves, committedCoins);
  EXPECT_GT(killsMidRun, 0) << "every kill came before the first save";
  EXPECT_GT(committedCoins, 0);
}

}  // namespace
