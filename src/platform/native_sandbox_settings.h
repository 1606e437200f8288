#pragma once
// How the desktop stands in for the phone the native companion runs on, from "native_sandbox.json"
// in the data folder:
//
//   {"installedApps": ["com.facebook.katana", "com.whatsapp"],
//    "exitPageTimeoutSeconds": 10.0, "exitPageMaxBytes": 32768}
//
// installedApps: what "isAppInstalled" finds and which share targets open a share sheet (the game
// itself always counts as installed). The exit page is fetched with that time-out and size bound;
// the bound also bounds the main thread's work reading it, which grows fast with nesting depth.
// A missing file gives the defaults; a damaged one the defaults and one error line.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/serial/json_record.h"

namespace platform {

struct NativeSandboxSettings {
  static constexpr const char* kFileName = "native_sandbox.json";

  // The four social applications the framework shares to, as on a typical phone.
  std::vector<std::string> installedApps = {"com.facebook.katana", "com.twitter.android", "com.whatsapp",
                                            "com.instagram.android"};
  double exitPageTimeoutSeconds = 10.0;
  std::int64_t exitPageMaxBytes = 32 * 1024;
  HT_RECORD(installedApps, exitPageTimeoutSeconds, exitPageMaxBytes)

  // Reads `dataDir`/native_sandbox.json.
  static NativeSandboxSettings Load(const std::filesystem::path& dataDir);
};

}  // namespace platform
