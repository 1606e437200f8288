#pragma once
// The running engine's preference store, plugged into the frame: opened on first use as
// prefs.db in the engine's data folder, committed at the end of a frame once a change has waited
// PrefStore::kAutoSaveDelay of real time, on a pause notice, on the quit notice, and when the
// engine frees its services (after the scenes' last OnDestroy writes).

#include <filesystem>

#include "engine/core/engine_service.h"
#include "engine/store/pref_store.h"

namespace engine {

class Engine;
struct TimeState;

class PrefService : public EngineService {
 public:
  // `clock` is the engine's, read at the end of every frame.
  PrefService(std::filesystem::path file, const TimeState& clock);

  // The engine's service, opened the first time anyone asks.
  static PrefService& Of(Engine& engine);

  PrefStore& store() { return store_; }

  void EndFrame() override;
  void OnPause(bool paused) override;
  void OnQuit() override;

 private:
  PrefStore store_;
  const TimeState& clock_;
};

}  // namespace engine
