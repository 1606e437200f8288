#pragma once
// Scene registry and loading. Scenes are built by registered builders; a builder may add stages
// that an asynchronous load runs one per frame, so its progress is real.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/async_operation.h"

namespace engine {

class Scene;

// Handed to a scene builder: the builder creates objects directly and may add further stages.
class SceneStages {
 public:
  void Add(std::function<void()> stage) { stages_.push_back(std::move(stage)); }
  size_t count() const { return stages_.size(); }

 private:
  friend class Engine;
  std::vector<std::function<void()>> stages_;
};

using SceneBuilder = std::function<void(SceneStages&)>;

// An asynchronous scene load. progress runs from 0 to 0.9 while the scene is built; with
// allowSceneActivation false it waits there; the scene becomes active at the start of a frame and
// then progress is 1 and isDone true.
class SceneLoadOperation : public AsyncOperation {
 public:
  float progress() const override { return progress_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class Engine;
  void Finish() {
    progress_ = 1.0f;
    MarkDone();
  }
  std::string sceneName_;
  float progress_ = 0.0f;
};

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
};

class SceneManager {
 public:
  // Registers a scene under a name and build index (replacing an earlier registration of either).
  static void Register(const std::string& name, int buildIndex, SceneBuilder builder);
  static bool IsRegistered(const std::string& name);
  static std::string NameOfBuildIndex(int buildIndex);
  static int sceneCountInBuildSettings();

  // Takes effect at the start of the next frame; an unknown scene is logged and ignored.
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);

  static SceneInfo GetActiveScene();
  static Scene* activeScene();

  using SceneEvent = std::function<void(const SceneInfo&)>;
  static int AddSceneLoaded(SceneEvent callback);
  static void RemoveSceneLoaded(int id);
  static int AddSceneUnloaded(SceneEvent callback);
  static void RemoveSceneUnloaded(int id);
};

}  // namespace engine
