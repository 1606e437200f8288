#pragma once
// For start-up tests: the data folder's ad-sandbox.json with every sandbox ad network answering on
// the main thread. A test's frames take microseconds, so an answer from a worker thread could come
// any number of frames later; on the main thread a start-up takes the same frames on every machine.

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ad_sandbox_settings.h"

namespace content_testing {

// `admob` adds members to ADMOB's settings, e.g. R"("failure": "no-fill")".
inline void AdsOnMainThread(const std::filesystem::path& dataDir, const std::string& admob = "") {
  std::string json = "{";
  for (const char* network : {"ENGINEADS", "ADMOB", "VUNGLE", "IRONSOURCE", "FACEBOOK", "APPLOVIN"}) {
    const bool isAdmob = std::string(network) == "ADMOB";
    json += std::string(json.size() > 1 ? ", " : "") + "\"" + network + "\": {\"thread\": \"main\"" +
            (isAdmob && !admob.empty() ? ", " + admob : "") + "}";
  }
  std::ofstream(dataDir / platform::AdSandboxSettings::kFileName, std::ios::binary) << json << "}";
}

}  // namespace content_testing
