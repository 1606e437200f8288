// A run that dies of a fatal signal or an unhandled exception leaves one whole "Fatal_Error" line
// with its last log lines in the crash-report file, even after a torn line, and the next start
// says so once.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/fatal_error_hook.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "framework/crash_report_handler_quorvex.h"
#include "platform/analytics_services.h"
#include "support/test_world.h"

namespace {

using nlohmann::json;

// Throws past a function that promises not to, so nothing catches it (the test body would).
void Throw() { throw std::runtime_error("no road ahead"); }
void Unhandled() noexcept { Throw(); }

// One way for a process to die and what the record must say of it. The kind must match exactly,
// while the detail need only occur within the recorded text.
struct FatalCase {
  const char* name;
  std::function<void()> die;
  int signal;  // what the process dies of
  const char* kind;
  const char* detail;
  std::string before;  // the file as earlier runs left it
};

void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.name; }

// Gives each case a directory of its own, which holds the crash-report file and the marker that
// the next start reads, and removes it afterwards.
class FatalErrors : public ::testing::TestWithParam<FatalCase> {
 protected:
  FatalErrors() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The name of a parameterised test contains a slash, as in "Test/Abort", which would otherwise
    // split the path into two levels.
    for (char& c : name) c = c == '/' ? '-' : c;
    dir = std::filesystem::temp_directory_path() / ("fatal-" + name + "-" + std::to_string(::getpid()));
    // A run that was cut short may have left the same directory behind.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~FatalErrors() override { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
};

TEST_P(FatalErrors, LeaveOneWholeRecordAndAreSaidOnceAtTheNextStart) {
  const FatalCase& c = GetParam();
  const std::filesystem::path file = dir / platform::CrashReportService::kFileName;
  // Cases with nothing to write start without a file, so the record must also be able to create
  // it.
  if (!c.before.empty()) std::ofstream(file, std::ios::binary) << c.before;

  // The death happens in a child process, so the test itself survives to examine the file.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Hook, report paths and log level are set in the child alone and leave the parent's
    // untouched.
    engine::FatalErrorHook::Install();
    engine::FatalErrorHook::SetReport(file, dir / framework::CrashReportHandler_Quorvex::kFatalMarker, "Fatal_Error");
    engine::Log::SetStderrLevel(engine::LogLevel::None);
    // The quotes in this line check that the text is escaped properly in the JSON record.
    engine::Log::Info("riding at \"120\" km/h");
    engine::Log::Error("last words");
    // Not expected to return. If it did, the exit below would end the child normally and the
    // WIFSIGNALED check would fail, without the child running on into the parent's test code.
    c.die();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  // The record must not hide the cause: the process still has to die of the original signal.
  EXPECT_EQ(WTERMSIG(status), c.signal);

  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  // Only the last line has to be whole JSON, as a torn one may stand before it. After the torn
  // "Lev" the record must therefore begin on a new line.
  ASSERT_TRUE(json::accept(lines.back())) << lines.back();
  const json record = json::parse(lines.back());
  EXPECT_EQ(record["event"], "Fatal_Error");
  EXPECT_EQ(record["attributes"]["kind"], c.kind);
  EXPECT_NE(record["attributes"]["detail"].get<std::string>().find(c.detail), std::string::npos);
  EXPECT_NE(record["attributes"]["lastLog"].get<std::string>().find("riding at \"120\" km/h\nlast words"),
            std::string::npos);
  // What earlier runs wrote is still there, before it.
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  // Only the beginning is compared, so the newline that ends the torn line does not count as a
  // change.
  EXPECT_EQ(text.substr(0, c.before.size()), c.before);

  // Two starts on the same directory: the first must report the fatal error, and the second must
  // stay silent because it has already been told.
  for (const bool first : {true, false}) {
    testing_support::TestWorldOptions options;
    options.dataDir = dir;
    testing_support::TestWorld world(options);
    engine::GameObject::Create("PluginManager")->AddComponent<framework::CrashReportHandler_Quorvex>();
    world.Step();
    EXPECT_EQ(
        world.HasLog(std::string("The last run ended in a fatal error (") + c.kind + ": ", engine::LogLevel::Error),
        first);
  }
}

// An unhandled exception and a plain abort both end in SIGABRT, so these two cases check that the
// kind and detail tell them apart.
INSTANTIATE_TEST_SUITE_P(Deaths, FatalErrors,
                         ::testing::Values(FatalCase{"SegmentationFault", [] { ::raise(SIGSEGV); }, SIGSEGV, "signal",
                                                     "SIGSEGV", ""},
                                           FatalCase{"UnhandledException", [] { Unhandled(); }, SIGABRT, "exception",
                                                     "unhandled exception: no road ahead", ""},
                                           FatalCase{"Abort", [] { std::abort(); }, SIGABRT, "signal", "SIGABRT", ""},
                                           FatalCase{"AfterATornLine", [] { ::raise(SIGBUS); }, SIGBUS, "signal",
                                                     "SIGBUS", "{\"event\":\"Menu_Page\"}\n{\"event\":\"Lev"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
