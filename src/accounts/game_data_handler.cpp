/*
 * Loads, creates and saves the game data record held in memory. A load reads the file's bytes,
 * parses them into a record and returns it as JSON text, which NoInternetLoadGameData parses back
 * into GameData and saves at once. Empty text stands for "no usable record" and leads to a default
 * one. Bytes that fail to read or parse are first renamed out of the way.
 */
#include "accounts/game_data_handler.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/serial/nrbf_record.h"
#include "engine/store/atomic_file.h"
#include "framework/game_constants.h"

namespace accounts {
namespace {

using framework::GameConstants_Quorvex;

// Keeps the refused bytes beside the game data file; the next save then writes a good file.
void SetAside(const std::string& filepath, const std::string& why) {
  const std::string aside = filepath + ".damaged";
  // The error_code overload reports a failed rename in ec instead of throwing, so the load goes on
  // even when the file stays where it was.
  std::error_code ec;
  std::filesystem::rename(filepath, aside, ec);
  if (ec) {
    engine::Log::Error("Game data file " + filepath + " is damaged (" + why + ") and could not be set aside (" +
                       ec.message() + "); reading it as missing");
    return;
  }
  engine::Log::Error("Game data file " + filepath + " is damaged (" + why + "); set aside as " +
                     std::filesystem::path(aside).filename().string() + ", reading it as missing");
}

}  // namespace

void GameDataHandler::Awake() {
  if (Instance && Instance.get() != this) {
    // Two owners would each hold their own copy of the record and overwrite each other's saves.
    engine::Log::Error("A second GameDataHandler was created; the first one keeps the game data");
    engine::Destroy(this);
    return;
  }
  Instance = this;
}

void GameDataHandler::OnDestroy() {
  // A rejected duplicate is not Instance, so its destruction leaves the first handler published.
  if (Instance.get() == this) Instance = nullptr;
}

void GameDataHandler::NoInternetLoadGameData() {
  const std::string path = GameConstants_Quorvex::LocalGameDataPath();
  const std::string text = getLocalGameData(path);
  if (text.empty()) {
    InitGameData();
    SetLocalData(path, *GameData);
    return;
  }
  // The text is our own rendering of a record just read, so it always parses.
  GameData = GameDataFromJson(text).value_or(accounts::GameData{});
  CheckInItSave();
}

std::string GameDataHandler::getLocalGameData(const std::string& filepath) {
  std::error_code ec;
  if (!std::filesystem::exists(filepath, ec)) return "";
  std::string bytes;
  std::string error;
  if (!engine::ReadWholeFile(filepath, bytes, engine::kNrbfMaxFileBytes, &error)) {
    SetAside(filepath, error);
    return "";
  }
  const GameDataFileRead read = ReadGameDataFile(bytes);
  if (!read.error.empty()) {
    SetAside(filepath, read.error);
    return "";
  }
  // A null record is well formed, so the file is not set aside; the fresh record that
  // NoInternetLoadGameData creates then overwrites it.
  if (!read.gameData) {
    engine::Log::Info("Game data file " + filepath + " holds no record");
    return "";
  }
  return ToJson(*read.gameData);
}

void GameDataHandler::InitGameData() { GameData = accounts::GameData{}; }

void GameDataHandler::SetLocalData(const std::string& filePath, const accounts::GameData& gameData) {
  // The guard looks at the member, not at the argument: before a load or InitGameData, even a
  // filled gameData is skipped without an error line.
  if (!GameData) return;
  std::string error;
  if (!engine::WriteFileAtomically(filePath, ToGameDataFile(gameData), &error)) {
    engine::Log::Error("Game data not saved (" + error + "); the file keeps its last saved record");
  }
}

void GameDataHandler::CheckInItSave() {
  if (GameData) SetLocalData(GameConstants_Quorvex::LocalGameDataPath(), *GameData);
}

void GameDataHandler::OnApplicationPause(bool paused) {
  if (paused && GameData) SetLocalData(GameConstants_Quorvex::LocalGameDataPath(), *GameData);
}

}  // namespace accounts
