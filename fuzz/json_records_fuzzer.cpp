// The JSON records read from files and the games service: the saved game's cloud copy, the
// deployment values, the native sandbox's settings and the bike table. Whatever a record is read
// from, writing it and reading that back must give the same text again.

#include <string>

#include "accounts/game_data.h"
#include "content/bike_tuning.h"
#include "engine/serial/json_record.h"
#include "framework/deployment.h"
#include "fuzz_support.h"
#include "platform/native_sandbox_settings.h"

namespace {

template <class Record>
void CheckRecord(std::string_view text) {
  const std::optional<Record> record = engine::FromJson<Record>(text);
  if (!record) return;
  const std::string written = engine::ToJson(*record);
  const std::optional<Record> reread = engine::FromJson<Record>(written);
  fuzz::Require(reread.has_value(), "a written record reads back");
  fuzz::Require(engine::ToJson(*reread) == written, "a written record reads back the same");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  std::string error;
  if (const std::optional<accounts::GameData> gameData = accounts::GameDataFromJson(text, &error)) {
    fuzz::Require(accounts::GameDataFromJson(accounts::ToJson(*gameData)) == gameData,
                  "the cloud copy writes back the same");
  } else {
    fuzz::Require(!error.empty(), "a refused cloud copy says why");
  }
  CheckRecord<framework::Deployment>(text);
  CheckRecord<platform::NativeSandboxSettings>(text);
  CheckRecord<content::BikeTable>(text);
  return 0;
}
