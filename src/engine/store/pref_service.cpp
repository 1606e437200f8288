#include "engine/store/pref_service.h"

#include <memory>

#include "engine/core/engine.h"

namespace engine {

PrefService::PrefService(std::filesystem::path file, const TimeState& clock) : store_(std::move(file)), clock_(clock) {}

PrefService& PrefService::Of(Engine& engine) {
  if (auto* service = engine.GetService<PrefService>()) return *service;
  auto service = std::make_unique<PrefService>(engine.config().dataDir / "prefs.db", engine.time());
  PrefService& made = *service;
  engine.AddService(std::move(service));
  return made;
}

void PrefService::EndFrame() { store_.Tick(clock_.realtime); }

void PrefService::OnPause(bool paused) {
  // Nothing is promised to a paused game: the platform may end it without another word.
  if (paused) store_.Save();
}

void PrefService::OnQuit() { store_.Save(); }

}  // namespace engine
