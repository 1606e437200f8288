/*
 * Static front for the current engine, which holds the scene registry, the pending loads and the
 * listeners. Most calls fetch the engine through Eng, which logs an error when there is none, and
 * then return an empty value such as 0, null or an empty string.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

Engine* Eng() {
  Engine* e = Engine::Current();
  if (!e) Log::Error("Scene operation without a running engine");
  return e;
}

}  // namespace

void SceneManager::Register(const std::string& name, int buildIndex, SceneBuilder builder) {
  if (Engine* e = Eng()) e->RegisterScene(name, buildIndex, std::move(builder));
}

bool SceneManager::IsRegistered(const std::string& name) {
  Engine* e = Eng();
  return e && e->IsSceneRegistered(name);
}

std::string SceneManager::NameOfBuildIndex(int buildIndex) {
  Engine* e = Eng();
  return e ? e->SceneNameOfIndex(buildIndex) : std::string();
}

int SceneManager::sceneCountInBuildSettings() {
  Engine* e = Eng();
  return e ? e->registeredSceneCount() : 0;
}

void SceneManager::LoadScene(const std::string& name) {
  if (Engine* e = Eng()) e->RequestSceneLoad(name);
}

void SceneManager::LoadScene(int buildIndex) {
  const std::string name = NameOfBuildIndex(buildIndex);
  // An index without a registered name is passed on as text, so index 7 becomes "#7" and the
  // request still goes through the by-name path.
  LoadScene(name.empty() ? "#" + std::to_string(buildIndex) : name);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  Engine* e = Eng();
  return e ? e->RequestSceneLoadAsync(name) : nullptr;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  const std::string name = NameOfBuildIndex(buildIndex);
  return LoadSceneAsync(name.empty() ? "#" + std::to_string(buildIndex) : name);
}

SceneInfo SceneManager::GetActiveScene() {
  Engine* e = Engine::Current();
  // Having no engine or no active scene is a normal answer here, so nothing is logged and the
  // result keeps its default build index of -1.
  if (!e || !e->activeScene()) return {};
  return {e->activeScene()->name(), e->activeScene()->buildIndex()};
}

Scene* SceneManager::activeScene() {
  Engine* e = Engine::Current();
  return e ? e->activeScene() : nullptr;
}

int SceneManager::AddSceneLoaded(SceneEvent callback) {
  Engine* e = Eng();
  // The flag picks the event: true for loaded, false for unloaded. An id of 0 means no engine took
  // the callback.
  return e ? e->AddSceneListener(true, std::move(callback)) : 0;
}

void SceneManager::RemoveSceneLoaded(int id) {
  // Uses Current rather than Eng, so removing a listener after the engine has gone is silent.
  if (Engine* e = Engine::Current()) e->RemoveSceneListener(id);
}

int SceneManager::AddSceneUnloaded(SceneEvent callback) {
  Engine* e = Eng();
  return e ? e->AddSceneListener(false, std::move(callback)) : 0;
}

void SceneManager::RemoveSceneUnloaded(int id) { RemoveSceneLoaded(id); }

}  // namespace engine
