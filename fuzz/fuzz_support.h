#pragma once
// What every fuzz target shares: a silent log (refused input is the normal case here, and a line
// per input would drown the fuzzer's own output) and a scratch folder for readers that take a file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace fuzz {

inline void SilenceLog() { engine::Log::SetStderrLevel(engine::LogLevel::None); }

inline std::string_view AsText(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// One folder per process, so parallel fuzzers (-jobs) never share a file. In memory where the
// machine has it: the preference store syncs every save, which on a disk costs most of the run.
inline const std::filesystem::path& ScratchDir() {
  // Never destroyed, so the clean-up at exit can still name it.
  static const std::filesystem::path* dir = [] {
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
    auto* d = new std::filesystem::path(base / ("ht-fuzz-" + std::to_string(getpid())));
    std::filesystem::create_directories(*d);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchDir(), ignored);
    });
    return d;
  }();
  return *dir;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", file.c_str());
    std::abort();
  }
}

// A property of the reader that failed: libFuzzer keeps the input as a crash.
inline void Require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "fuzz: property broken: %s\n", what);
    std::abort();
  }
}

}  // namespace fuzz
