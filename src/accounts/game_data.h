#pragma once
// The framework's own record about the player, kept in the game data file (binary form) and in
// the games service's saved game (JSON form).

#include <optional>
#include <string>
#include <string_view>

#include "engine/serial/json_record.h"

namespace accounts {

struct GameData {
  bool isRated = false;  // the player has rated the game; no more rate prompts
  bool operator==(const GameData&) const = default;
  HT_RECORD(isRated)
};

// {"isRated":false}: the fields by name, without spaces.
std::string ToJson(const GameData& gameData);
// Missing keys (and null values) keep their defaults and unknown keys are ignored; text that is
// not an object, or a field of the wrong type, gives no record and says why in `error`.
std::optional<GameData> GameDataFromJson(std::string_view text, std::string* error = nullptr);

// The game data file: one object of class "GameData" whose members are the fields in order.
std::string ToGameDataFile(const GameData& gameData);

struct GameDataFileRead {
  std::optional<GameData> gameData;  // absent when the file holds a null object or was refused
  std::string error;                 // why the file was refused; empty otherwise
};
GameDataFileRead ReadGameDataFile(std::string_view bytes);

}  // namespace accounts
