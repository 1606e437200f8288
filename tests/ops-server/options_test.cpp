// The command line, parsed and as the program answers it.

#include "ops-server/options.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/test_world.h"

namespace {

using ops::Endpoint;
using ops::Fault;

// Tests the command line at two levels. ParseOptions is called directly and its options, help flag
// or error text compared; then the built program is run as a child process through RunServer,
// which returns its exit status and both output streams. The program tests depend on the exact
// form of the output: one error line for a bad option, and a first line naming the port on a good
// start.
TEST(OpsServerOptions, GoodCommandLines) {
  const auto parsed = ops::ParseOptions({"--port", "0", "--bind", "0.0.0.0", "--data", "/tmp/d", "--fault",
                                         "time=slow:12", "--fault", "exit=down", "--threads", "16", "--public-url",
                                         "https://ops.example.test/", "--cert", "c.pem", "--key", "k.pem"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const ops::ServerOptions& o = *parsed.options;
  EXPECT_EQ(o.port, 0);
  EXPECT_EQ(o.bind, "0.0.0.0");
  EXPECT_EQ(o.data, "/tmp/d");
  EXPECT_EQ(o.threads, 16);
  // The slash at the end of the given address is dropped.
  EXPECT_EQ(o.publicUrl, "https://ops.example.test");
  // Repeated --fault options add up, in the order given.
  EXPECT_EQ(o.faults, (std::vector<std::pair<Endpoint, Fault>>{{Endpoint::Time, Fault{Fault::Kind::Slow, 12}},
                                                               {Endpoint::Exit, Fault{Fault::Kind::Down}}}));

  const auto defaults = ops::ParseOptions({});
  ASSERT_TRUE(defaults.options);
  EXPECT_EQ(defaults.options->port, 47780);
  EXPECT_EQ(defaults.options->bind, "127.0.0.1");
  // Help is reported even when other options come before it.
  EXPECT_TRUE(ops::ParseOptions({"--port", "8080", "--help"}).help);
}

TEST(OpsServerOptions, BadCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> arguments;
    std::string mentions;
  };
  // The second member is a piece of text the error must contain. 65536 is one above the highest
  // port, and "80x" shows that a number with trailing characters is refused.
  const std::vector<Case> cases = {
      {{"--port"}, "--port needs a value"},
      {{"--port", "65536"}, "--port"},
      {{"--port", "80x"}, "--port"},
      {{"--threads", "0"}, "--threads"},
      {{"--fault", "time"}, "--fault"},
      {{"--fault", "stats=500"}, "--fault"},
      {{"--fault", "time=teapot"}, "teapot"},
      {{"--cert", "c.pem"}, "--cert and --key"},
      {{"--public-url", "ops.example.test"}, "--public-url"},
      {{"--verbose"}, "unknown option --verbose"},
  };
  for (const Case& c : cases) {
    const auto parsed = ops::ParseOptions(c.arguments);
    EXPECT_FALSE(parsed.options) << c.mentions;
    EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
  }
}

// Runs the program; its exit status and what it wrote to each stream.
struct ProgramRun {
  // Stays -1 unless the program ends by exiting, so death by a signal never looks like a real exit
  // status.
  int status = -1;
  std::string out, err;
};

// The arguments go through a shell unquoted, so spaces separate them and a path with a space would
// break. Without interrupt the call blocks until the program ends by itself.
ProgramRun RunServer(const std::string& arguments, bool interrupt) {
  const auto dir = testing_support::MakeTempDir("ops-server-run");
  const std::string out = (dir / "out").string(), err = (dir / "err").string();
  const std::string command = std::string(HT_OPS_SERVER_BINARY) + " " + arguments + " >" + out + " 2>" + err;
  ProgramRun run;
  const pid_t pid = fork();
  if (pid == 0) {
    // exec makes the server take the shell's place, so pid is the server itself and the SIGINT
    // below reaches it directly.
    execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    // Reached only if the shell could not be started. _exit keeps the forked copy from running the
    // test program's exit handlers or flushing its buffers a second time.
    _exit(127);
  }
  if (interrupt) {
    // Wait for the first line, then interrupt as a terminal would.
    for (int i = 0; i < 1000; ++i) {
      // Opened anew each round, as the file may not exist yet. 1000 rounds of 10 ms give about 10
      // s, after which the signal is sent even if no line came.
      std::ifstream in(out);
      std::string line;
      if (std::getline(in, line)) break;
      usleep(10'000);
    }
    kill(pid, SIGINT);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Read after waitpid, when the output is complete, and before the folder is removed.
  std::ifstream o(out), e(err);
  run.out.assign(std::istreambuf_iterator<char>(o), {});
  run.err.assign(std::istreambuf_iterator<char>(e), {});
  std::filesystem::remove_all(dir);
  return run;
}

TEST(OpsServerProgram, BadOptionExitsTwoWithOneLine) {
  const ProgramRun run = RunServer("--port nope", false);
  EXPECT_EQ(run.status, 2);
  // The whole stream is compared, so any additional line would fail the test.
  EXPECT_EQ(run.err, "ops-server: --port wants a number from 0 to 65535, not \"nope\"\n");
  EXPECT_TRUE(run.out.empty());
}

TEST(OpsServerProgram, FirstLineNamesThePortAndAnInterruptStopsIt) {
  const auto data = testing_support::MakeTempDir("ops-server-data");
  // Port 0 lets the system choose a free port, so the real number is known only from the output.
  const ProgramRun run = RunServer("--port 0 --data " + data.string(), true);
  std::filesystem::remove_all(data);
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(run.out.starts_with("port ")) << run.out;
  // "port " is five characters long, so the number starts at index 5; stoi stops at the end of the
  // line.
  const int port = std::stoi(run.out.substr(5));
  EXPECT_GT(port, 0);
  EXPECT_NE(run.err.find("serving http://127.0.0.1:" + std::to_string(port)), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("ops-server: stopped"), std::string::npos) << run.err;
}

}  // namespace
