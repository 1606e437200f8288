#pragma once
// Runs the game from parsed options and returns the process exit code.

#include "app/command_line.h"

namespace app {

int Run(const Options& options);

}  // namespace app
