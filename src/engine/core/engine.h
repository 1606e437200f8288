#pragma once
// The engine: owns the scenes, the clocks, the coroutines and the services, and runs frames in a
// fixed order (docs/architecture.md). One engine exists at a time; the static façades (Time,
// SceneManager, GameObject::Find, ...) reach it through Engine::Current().

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/engine_service.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace engine {

// Comparisons of accumulated clocks forgive the float rounding of frame times.
inline constexpr double kClockSlack = 1e-5;

struct EngineConfig {
  std::filesystem::path dataDir;    // empty: Application::DefaultDataPath()
  std::filesystem::path assetsDir;  // empty: Application::DefaultAssetsPath()
  // > 0: every frame advances time by exactly this many seconds (headless runs and tests);
  // 0: frames follow the real clock.
  double fixedFrameTime = 0.0;
  bool writeLogFile = true;
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  // Runs one whole frame.
  void Frame();
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Sends OnApplicationQuit to every component, then the quit notice to every service; called
  // once when the game stops (also by the destructor if nobody did).
  void Shutdown();
  // Pause or resume notice from the platform (focus lost, minimised, restored): components first,
  // then services.
  void NotifyPause(bool paused);

  // Services may be added while others run their hooks, even while the engine frees them (a
  // service made on first use). They are freed in the order they were added.
  void AddService(std::unique_ptr<EngineService> service);
  // Asked many times a frame (every input query asks for the input service), so a service once
  // found is remembered by its type until the engine starts freeing them.
  template <class T>
  T* GetService() const {
    const size_t slot = ServiceSlot<T>();
    if (slot < serviceCache_.size() && serviceCache_[slot]) return static_cast<T*>(serviceCache_[slot]);
    for (auto& s : services_) {
      if (auto* t = dynamic_cast<T*>(s.get())) {
        if (!freeingServices_) {
          if (serviceCache_.size() <= slot) serviceCache_.resize(slot + 1, nullptr);
          serviceCache_[slot] = t;
        }
        return t;
      }
    }
    return nullptr;
  }

  TimeState& time() { return time_; }
  const EngineConfig& config() const { return config_; }
  // Names of the scenes made active, in order (for run reports).
  const std::vector<std::string>& scenesVisited() const { return scenesVisited_; }
  // Time a service spent waiting on purpose during this frame (the frame pacer's sleep), so a run
  // can tell the frame's work from its pacing.
  void AddWaitTime(std::chrono::steady_clock::duration wait) { frameWait_ += wait; }
  std::chrono::steady_clock::duration frameWaitTime() const { return frameWait_; }
  // Objects made since the engine began (tests and benchmarks tell steady frames by it).
  long long objectsCreated() const { return objectsCreated_; }

  // Scenes.
  void RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder);
  bool IsSceneRegistered(const std::string& name) const { return registry_.count(name) != 0; }
  std::string SceneNameOfIndex(int buildIndex) const;
  int registeredSceneCount() const { return static_cast<int>(registry_.size()); }
  void RequestSceneLoad(const std::string& name);
  std::shared_ptr<SceneLoadOperation> RequestSceneLoadAsync(const std::string& name);
  Scene* activeScene() const { return activeScene_.get(); }
  Scene* persistentScene() const { return persistentScene_.get(); }
  int AddSceneListener(bool loaded, SceneManager::SceneEvent callback);
  void RemoveSceneListener(int id);

  // Object model plumbing used by GameObject and Component.
  GameObject* CreateObject(std::string name, Transform* parent);
  void RegisterComponent(Component* c);
  void MarkForDestruction(GameObject* object, float delaySeconds);
  void MarkForDestruction(Component* component);
  void MoveToPersistent(GameObject* object);
  void MoveToScene(GameObject* object, Scene* scene);
  void ActiveChanged(GameObject* object, bool nowActive);
  void ComponentEnabledChanged(Component* c);
  GameObject* Instantiate(const Prefab& prefab, const Vector3* position, const Quaternion* rotation,
                          Transform* parent);
  const std::vector<Component*>& components() const { return components_; }

  // Coroutines.
  CoroutineHandle StartCoroutine(Component* owner, Coroutine routine);
  void StopCoroutine(const CoroutineHandle& handle);
  void StopCoroutinesOf(const Component* owner);

  // Messages posted from any thread, delivered at the start of the frame.
  void DeliverMessage(const std::string& objectName, const std::string& method, const std::string& argument);

 private:
  struct PendingLoad {
    std::string name;
    std::shared_ptr<SceneLoadOperation> operation;  // null for a blocking load
    std::unique_ptr<Scene> scene;                   // being built (async)
    std::vector<std::function<void()>> stages;
    std::vector<Component*> toAwake;
    size_t nextStage = 0;
    long long requestFrame = 0;
  };
  struct DelayedDestroy {
    Ref<GameObject> object;
    double due;
  };
  struct Listener {
    int id;
    bool loaded;
    SceneManager::SceneEvent callback;
  };

  void AdvanceClocks();
  void ProcessSceneLoads();
  void BuildStage(PendingLoad& load, const std::function<void()>& stage);
  void ActivateScene(std::unique_ptr<Scene> scene, std::vector<Component*> toAwake);
  void UnloadScene(std::unique_ptr<Scene> scene);
  void RunPendingStarts();
  void RunPhysicsSteps();
  template <class Fn>
  void ForEachRunnable(Fn&& fn);
  template <class Fn>
  void ForEachService(Fn&& fn);
  void ResumeCoroutines(WaitState::Kind phase);
  bool WaitIsOver(const WaitState& w) const;
  void Resume(const std::shared_ptr<CoroutineState>& state);
  void FinishRoutine(const std::shared_ptr<CoroutineState>& state);
  void DestroyMarked();
  void TearDown(GameObject* object);
  void TearDownComponent(Component* c);
  // Squeezes the torn-down components out of the registry and renumbers the rest.
  void CompactComponents();
  void Awaken(Component* c);
  void EnableIfReady(Component* c);
  void DisableIfEnabled(Component* c);
  friend class GameObject;
  void CollectSubtree(GameObject* object, std::vector<GameObject*>& out);
  void Broadcast(const std::function<void(Component*)>& fn);
  std::unique_ptr<GameObject> TakeOwnership(GameObject* object);

  EngineConfig config_;
  TimeState time_;
  std::chrono::steady_clock::time_point startClock_;
  std::chrono::steady_clock::time_point lastFrameClock_;
  std::vector<std::unique_ptr<EngineService>> services_;
  static size_t NextServiceSlot();
  template <class T>
  static size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
  }
  mutable std::vector<void*> serviceCache_;  // by ServiceSlot: the service found for that type
  bool freeingServices_ = false;

  struct Registered {
    int buildIndex;
    SceneBuilder builder;
  };
  std::map<std::string, Registered> registry_;
  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> persistentScene_;
  Scene* buildTarget_ = nullptr;
  std::vector<PendingLoad> pendingLoads_;
  std::vector<Listener> listeners_;
  int nextListener_ = 1;
  std::vector<std::string> scenesVisited_;

  // Construction scopes: while one is open, new components wait for Awake until it closes.
  std::vector<std::vector<Component*>*> constructionScopes_;
  std::vector<Component*> components_;  // registry in creation order; null once destroyed
  std::vector<Component*> pendingStart_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::shared_ptr<CoroutineState>> coroutines_;
  bool coroutinesFinished_ = false;  // some in coroutines_ have finished and wait to be dropped
  bool componentsDropped_ = false;   // components_ holds nulls to squeeze out

  long long objectsCreated_ = 0;
  std::chrono::steady_clock::duration frameWait_{};
  bool quitRequested_ = false;
  bool shutDown_ = false;
  bool paused_ = false;
};

}  // namespace engine
