/*
 * Between SetUp and TearDown a log sink gathers Error lines into errors_ while stderr logging is
 * off, so errors a test provokes are asserted on, not printed. Tests open their own stores on
 * file(), and CommittedInt opens one more to see past changes still pending in memory.
 */
#pragma once
// The store tests' fixture: a temporary folder holding "prefs.db", and the error lines logged.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/player_prefs.h"
#include "engine/store/pref_store.h"
#include "support/test_world.h"

namespace store_testing {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_support::MakeTempDir("ht-prefs");
    oldStderrLevel_ = engine::Log::StderrLevel();
    engine::Log::SetStderrLevel(engine::LogLevel::None);
    sink_ = engine::Log::AddSink([this](const engine::LogLine& line) {
      if (line.level == engine::LogLevel::Error) errors_.push_back(line.text);
    });
  }

  void TearDown() override {
    // A store bound in the test body is already destroyed here, so the static binding must not
    // outlive it.
    engine::PlayerPrefs::Bind(nullptr);
    // The sink captures this, so it has to go before the fixture does.
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderrLevel(oldStderrLevel_);
    fs::remove_all(dir_);
  }

  fs::path file() const { return dir_ / "prefs.db"; }

  // What a fresh open of the file finds, i.e. what has really been committed.
  int CommittedInt(const std::string& key) const { return engine::PrefStore(file()).GetInt(key, -1); }

  fs::path dir_;
  std::vector<std::string> errors_;

 private:
  int sink_ = 0;
  engine::LogLevel oldStderrLevel_ = engine::LogLevel::Info;
};

}  // namespace store_testing
