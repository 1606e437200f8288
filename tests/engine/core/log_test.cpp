// The log file: a file that cannot be opened or written is said once on stderr, and the log goes on.

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_support::MakeTempDir("ht-log");
    oldLevel_ = Log::StderrLevel();
    // Keeps the logged lines themselves off stderr, so that what a test captures there is the
    // report about the file.
    Log::SetStderrLevel(LogLevel::None);
    sink_ = Log::AddSink([this](const engine::LogLine& line) { lines_.push_back(line.text); });
  }
  void TearDown() override {
    // The file is let go before its folder is removed. The sink captures this, so it has to be
    // taken out before the fixture is destroyed.
    Log::SetFile({});
    Log::RemoveSink(sink_);
    Log::SetStderrLevel(oldLevel_);
    fs::remove_all(dir_);
  }

  // What stderr shows while the log is pointed at `file` and three lines are written.
  std::string StderrOfThreeLinesTo(const fs::path& file) {
    // Capturing starts before SetFile, so that a report made while opening is caught too. Clearing
    // the file at the end finishes with it before a test reads it back.
    testing::internal::CaptureStderr();
    Log::SetFile(file);
    Log::Info("one");
    Log::Error("two");
    Log::Info("three");
    Log::SetFile({});
    return testing::internal::GetCapturedStderr();
  }

  fs::path dir_;
  std::vector<std::string> lines_;

 private:
  int sink_ = 0;
  LogLevel oldLevel_ = LogLevel::Info;
};

TEST_F(LogFileTest, AWritableFileGetsEveryLineAndStderrStaysQuiet) {
  const fs::path file = dir_ / "game.log";
  EXPECT_EQ(StderrOfThreeLinesTo(file), "");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "[info] one\n[error] two\n[info] three\n");
}

struct UnwritableCase {
  const char* name;
  const char* verb;  // what could not be done to it
  // A plain function pointer will do because the lambdas in the table capture nothing: the
  // temporary folder exists only once SetUp has run, so it comes in as an argument.
  fs::path (*make)(const fs::path& dir);
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableLogTest : public LogFileTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableLogTest, IsSaidOnceOnStderrAndTheLogGoesOn) {
  const fs::path file = GetParam().make(dir_);
  const std::string err = StderrOfThreeLinesTo(file);

  const std::string expected = std::string("Could not ") + GetParam().verb + " the log file " + file.string();
  EXPECT_NE(err.find(expected), std::string::npos) << err;
  // One line break means one report, though three lines were logged; the sink must still receive
  // all three.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(lines_, (std::vector<std::string>{"one", "two", "three"}));
}

INSTANTIATE_TEST_SUITE_P(
    Log, UnwritableLogTest,
    ::testing::Values(UnwritableCase{"AFolderInItsPlace", "open",
                                     [](const fs::path& dir) {
                                       // The name is taken by a folder, which cannot be opened as
                                       // a file for writing.
                                       fs::create_directory(dir / "game.log");
                                       return dir / "game.log";
                                     }},
                      UnwritableCase{"UnderAFile", "open",
                                     [](const fs::path& dir) {
                                       // The temporary stream closes at the end of this statement
                                       // and leaves an ordinary file, so a path that uses it as a
                                       // folder cannot be opened.
                                       std::ofstream(dir / "plain") << "x";
                                       return dir / "plain" / "game.log";
                                     }},
                      // Opens like any file, then every write fails as on a full disk.
                      UnwritableCase{"AFullDisk", "write", [](const fs::path&) { return fs::path("/dev/full"); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
