/*
 * Parses the command line, answers errors and help requests itself, and otherwise returns the game
 * run's result as the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::ParseCommandLine(args);
  // Tested before help, so a faulty command line exits with 2 and keeps stdout empty even if help
  // was also asked for.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "highway-throttle: %s\n\n%s", parsed.error.c_str(), app::UsageText().c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  return app::Run(parsed.options);
}
