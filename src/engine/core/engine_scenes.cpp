// The engine's scene registry, loading (blocking and asynchronous) and unloading.

#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

// Keeps build indices unique: any other name holding this index is dropped first, so
// SceneNameOfIndex has at most one match. With "A" at 1, registering "B" at 1 leaves only "B";
// registering "A" again replaces its index and builder.
void Engine::RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder) {
  for (auto it = registry_.begin(); it != registry_.end();) {
    it = it->second.buildIndex == buildIndex && it->first != name ? registry_.erase(it) : std::next(it);
  }
  registry_[name] = Registered{buildIndex, std::move(builder)};
}

// Gives an empty string when no scene has the index.
std::string Engine::SceneNameOfIndex(int buildIndex) const {
  for (auto& [name, r] : registry_) {
    if (r.buildIndex == buildIndex) return name;
  }
  return {};
}

// Only queues the load; ProcessSceneLoads does the work. A request made in frame 10 is picked up
// when frameCount is 11 at the earliest.
void Engine::RequestSceneLoad(const std::string& name) {
  if (!IsSceneRegistered(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
    return;
  }
  PendingLoad load;
  load.name = name;
  load.requestFrame = time_.frameCount;
  pendingLoads_.push_back(std::move(load));
}

std::shared_ptr<SceneLoadOperation> Engine::RequestSceneLoadAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->sceneName_ = name;
  if (!IsSceneRegistered(name)) {
    // Callers poll the operation; an unknown scene gives one that is over at once.
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
    op->Finish();
    return op;
  }
  PendingLoad load;
  load.name = name;
  // The caller and the queue share this operation. Its presence is what makes ProcessSceneLoads
  // spread the build over several calls.
  load.operation = op;
  load.requestFrame = time_.frameCount;
  pendingLoads_.push_back(std::move(load));
  return op;
}

// While the stage runs, new objects go to the load's scene and toAwake is the innermost
// construction scope; ActivateScene later awakens what it holds. The previous target is put back
// afterwards, so a build started inside another one does not redirect it.
void Engine::BuildStage(PendingLoad& load, const std::function<void()>& stage) {
  Scene* previousTarget = buildTarget_;
  buildTarget_ = load.scene.get();
  constructionScopes_.push_back(&load.toAwake);
  stage();
  constructionScopes_.pop_back();
  buildTarget_ = previousTarget;
}

// A blocking load is built in one pass of the loop and activated in the next, within the same
// call. An asynchronous one takes one step per call: with 3 stages, the builder call gives
// progress 0.225, the stages 0.45, 0.675 and 0.9, and a further call activates it. While
// allowSceneActivation is false it stays at the front, and every later load waits behind it.
void Engine::ProcessSceneLoads() {
  // One load at a time, in the order they were asked for; a request takes effect a frame later.
  while (!pendingLoads_.empty() && pendingLoads_.front().requestFrame < time_.frameCount) {
    PendingLoad& load = pendingLoads_.front();
    if (!load.scene) {
      const Registered& reg = registry_.at(load.name);
      load.scene = std::make_unique<Scene>(load.name, reg.buildIndex);
      SceneStages stages;
      BuildStage(load, [&] { reg.builder(stages); });
      load.stages = std::move(stages.stages_);
      if (!load.operation) {
        for (auto& stage : load.stages) BuildStage(load, stage);
        load.nextStage = load.stages.size();
      }
    } else if (load.nextStage < load.stages.size()) {
      BuildStage(load, load.stages[load.nextStage++]);
    } else if (!load.operation || load.operation->allowSceneActivation) {
      // Taken out of the queue before activation, because Awake code and listeners may request
      // further loads and change pendingLoads_ while ActivateScene runs.
      PendingLoad done = std::move(load);
      pendingLoads_.erase(pendingLoads_.begin());
      ActivateScene(std::move(done.scene), std::move(done.toAwake));
      if (done.operation) done.operation->Finish();
      continue;
    }
    if (load.operation) {
      // Building reaches 0.9; the last tenth is the activation.
      load.operation->progress_ =
          0.9f * static_cast<float>(load.nextStage + 1) / static_cast<float>(load.stages.size() + 1);
      return;
    }
  }
}

void Engine::ActivateScene(std::unique_ptr<Scene> scene, std::vector<Component*> toAwake) {
  // The move leaves activeScene_ null during the teardown, so callbacks there do not see the old
  // scene as the active one.
  if (activeScene_) UnloadScene(std::move(activeScene_));
  scene->loaded_ = true;
  activeScene_ = std::move(scene);
  scenesVisited_.push_back(activeScene_->name());
  for (Component* c : toAwake) {
    // Components on inactive objects are left unawoken here.
    if (!c->awoken_ && c->gameObject_->activeInHierarchy()) Awaken(c);
  }
  const SceneInfo info{activeScene_->name(), activeScene_->buildIndex()};
  // A copy, so that a callback may add or remove listeners without breaking the loop; one removed
  // meanwhile is still called this time.
  auto listeners = listeners_;
  for (auto& l : listeners) {
    if (l.loaded) l.callback(info);
  }
}

void Engine::UnloadScene(std::unique_ptr<Scene> scene) {
  const SceneInfo info{scene->name(), scene->buildIndex()};
  const bool wasLoaded = scene->loaded_;
  // The whole scene is going: nothing in it may still look alive to callbacks of the teardown.
  std::vector<GameObject*> all;
  for (GameObject* root : scene->GetRootGameObjects()) CollectSubtree(root, all);
  for (GameObject* o : all) o->destroyed_ = true;
  for (GameObject* o : all) {
    // Indexed, with the size read again each time, so the loop stays valid if a callback adds a
    // component to the object.
    for (size_t i = 0; i < o->components_.size(); ++i) TearDownComponent(o->components_[i].get());
  }
  scene->loaded_ = false;
  // Objects must not point at transforms of other objects while they are freed one by one.
  for (auto& o : scene->objects_) {
    o->transform_.parent_ = nullptr;
    o->transform_.children_.clear();
  }
  scene->objects_.clear();
  CompactComponents();
  // Listeners hear of the unloading only after the objects are freed, and not at all for a scene
  // that was never activated or has no name.
  if (wasLoaded && !info.name.empty()) {
    auto listeners = listeners_;
    for (auto& l : listeners) {
      if (!l.loaded) l.callback(info);
    }
  }
}

int Engine::AddSceneListener(bool loaded, SceneManager::SceneEvent callback) {
  // Both kinds of listener share one list; the flag tells loaded from unloaded. Ids count up and
  // are not reused after a removal.
  listeners_.push_back({nextListener_, loaded, std::move(callback)});
  return nextListener_++;
}

void Engine::RemoveSceneListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

}  // namespace engine
