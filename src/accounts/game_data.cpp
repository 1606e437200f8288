/*
 * Converts the player's record to and from JSON text and the binary object form. Both readers
 * answer bad input with an absent record and a reason.
 */
#include "accounts/game_data.h"

#include <nlohmann/json.hpp>

#include "engine/serial/nrbf_record.h"

namespace accounts {
namespace {

// ReadGameDataFile takes members[0] as a bool, so the order, name and type here must match what
// ToGameDataFile writes.
constexpr engine::NrbfMemberShape kMembers[] = {{"isRated", engine::NrbfType::Boolean}};
constexpr engine::NrbfShape kShape{"GameData", kMembers};

std::optional<GameData> Refuse(std::string* error, std::string why) {
  // Callers may pass no error string, in which case the reason is dropped.
  if (error) *error = std::move(why);
  return std::nullopt;
}

}  // namespace

std::string ToJson(const GameData& gameData) { return engine::ToJson(gameData); }

std::optional<GameData> GameDataFromJson(std::string_view text, std::string* error) {
  // The saved game comes from outside: a wrong-typed flag must not quietly read as "not rated".
  const nlohmann::json document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (document.is_discarded()) return Refuse(error, "the game data is not valid JSON");
  if (!document.is_object()) return Refuse(error, "the game data is not a JSON object");
  GameData gameData;
  // Both {} and {"isRated":null} leave the default false, while {"isRated":1} is refused.
  if (const auto found = document.find("isRated"); found != document.end() && !found->is_null()) {
    if (!found->is_boolean()) return Refuse(error, "isRated is not true or false");
    gameData.isRated = found->get<bool>();
  }
  return gameData;
}

std::string ToGameDataFile(const GameData& gameData) {
  return engine::WriteNrbf({"GameData", {{"isRated", gameData.isRated}}});
}

GameDataFileRead ReadGameDataFile(std::string_view bytes) {
  engine::NrbfReadResult read = engine::ReadNrbf(bytes, kShape);
  switch (read.kind) {
    case engine::NrbfReadResult::Kind::Object:
      return {GameData{std::get<bool>(read.object.members[0].value)}, {}};
    case engine::NrbfReadResult::Kind::Null:
      // Record and error both stay empty, which is how a caller tells a null object from a refused
      // file.
      return {};
    case engine::NrbfReadResult::Kind::Refused:
      break;
  }
  return {std::nullopt, std::move(read.error)};
}

}  // namespace accounts
