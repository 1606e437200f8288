#pragma once
// Owner of the framework's game data record: loads it from the game data file or creates it,
// writes it back, and hands it out as JSON for the saved game. It sits on the persistent
// "PluginManager" object and publishes itself in Instance.
//
// Saves replace the file whole through a flushed temporary file, so a kill during a save leaves
// the old file. A file that cannot be read as a GameData record is set aside as
// "<file>.damaged" with one error line and then counts as missing, so the load creates a fresh
// record and the refused bytes are kept for inspection.

#include <optional>
#include <string>

#include "accounts/game_data.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace accounts {

class GameDataHandler : public engine::Component {
 public:
  static inline engine::Ref<GameDataHandler> Instance;

  // Absent until the first load or creation of the record.
  std::optional<accounts::GameData> GameData;

  // Loads the record from the game data file, or creates and saves a fresh one.
  void NoInternetLoadGameData();
  // The file's record as JSON; empty when there is no file, it holds a null object, or it was
  // refused (and set aside).
  std::string getLocalGameData(const std::string& filepath);
  void InitGameData();
  // Writes `gameData` to `filePath`, but only once this handler's own record exists.
  void SetLocalData(const std::string& filePath, const accounts::GameData& gameData);
  void CheckInItSave();

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace accounts
