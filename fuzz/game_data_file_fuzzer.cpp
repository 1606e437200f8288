// "GameData.dat" as a damaged disk or another program may leave it: the game's own record reader,
// and the binary object reader under it with a shape that has a member of every type.

#include <array>
#include <string>

#include "accounts/game_data.h"
#include "engine/serial/nrbf_record.h"
#include "fuzz_support.h"

namespace {

constexpr std::array<engine::NrbfMemberShape, 5> kEveryType = {{
    {"flag", engine::NrbfType::Boolean},
    {"count", engine::NrbfType::Int32},
    {"ratio", engine::NrbfType::Single},
    {"amount", engine::NrbfType::Double},
    {"label", engine::NrbfType::String},
}};
constexpr engine::NrbfShape kEveryTypeShape{"Sample", kEveryType};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::AsText(data, size);

  const accounts::GameDataFileRead read = accounts::ReadGameDataFile(bytes);
  if (read.gameData) {
    const accounts::GameDataFileRead again = accounts::ReadGameDataFile(accounts::ToGameDataFile(*read.gameData));
    fuzz::Require(again.gameData == read.gameData, "a record read from a file writes back the same");
  }

  const engine::NrbfReadResult result = engine::ReadNrbf(bytes, kEveryTypeShape);
  if (result.kind == engine::NrbfReadResult::Kind::Refused) {
    fuzz::Require(!result.error.empty(), "a refused file says why");
  } else if (result.kind == engine::NrbfReadResult::Kind::Object) {
    // Written bytes are compared rather than values, so a not-a-number member still compares.
    const std::string written = engine::WriteNrbf(result.object, result.libraryName);
    const engine::NrbfReadResult reread = engine::ReadNrbf(written, kEveryTypeShape);
    fuzz::Require(reread.kind == engine::NrbfReadResult::Kind::Object, "a written object reads back");
    fuzz::Require(engine::WriteNrbf(reread.object, reread.libraryName) == written,
                  "a written object reads back the same");
  }
  return 0;
}
