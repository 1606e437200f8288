/*
 * Drives the game frame by frame and carries components through Awake, OnEnable, Start, the update
 * passes, OnDisable and OnDestroy. Scenes own objects, objects own components, and components_
 * holds raw pointers that the passes walk. Construction scopes hold back Awake until a template or
 * scene is built; Destroy requests set destroyed_ at once or when their delay runs out, and
 * DestroyMarked frees the memory near the end of the frame. Callbacks may re-enter the engine, so
 * state flags are set before calling them and lists are walked by index or swapped out first.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/message_queue.h"
#include "engine/core/screen.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

}  // namespace

Engine* Engine::Current() { return g_current; }

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  if (g_current) Log::Error("A second engine was created while one is running; the newer one takes over");
  g_current = this;
  startClock_ = lastFrameClock_ = std::chrono::steady_clock::now();
  MessageQueue::Instance().SetMainThread(std::this_thread::get_id());
  Screen::SetSize(1280, 720);  // until a window reports its real size

  if (config_.dataDir.empty()) config_.dataDir = Application::DefaultDataPath();
  if (config_.assetsDir.empty()) config_.assetsDir = Application::DefaultAssetsPath();
  // With an error code the call reports failure instead of throwing; the engine then still starts,
  // but without a log file.
  std::error_code ec;
  std::filesystem::create_directories(config_.dataDir, ec);
  if (ec) Log::Error("Could not create the data folder " + config_.dataDir.string() + ": " + ec.message());
  Application::SetPersistentDataPath(config_.dataDir);
  Application::SetAssetsPath(config_.assetsDir);
  if (config_.writeLogFile && !ec) Log::SetFile(config_.dataDir / "highway-throttle.log");

  persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  persistentScene_->loaded_ = true;
  // A nameless scene stands in from the start, so CreateObject has somewhere to put objects before
  // the first scene load.
  activeScene_ = std::make_unique<Scene>("", -1);
  activeScene_->loaded_ = true;
}

Engine::~Engine() {
  // Quit notices go out while objects and services still exist; this does nothing if the game
  // already called Shutdown.
  Shutdown();
  listeners_.clear();  // the game is going; nobody waits for scene events any more
  if (activeScene_) UnloadScene(std::move(activeScene_));
  if (persistentScene_) UnloadScene(std::move(persistentScene_));
  for (auto& load : pendingLoads_) {
    if (load.scene) UnloadScene(std::move(load.scene));
  }
  for (auto& st : coroutines_) FinishRoutine(st);
  coroutines_.clear();
  // One at a time, in place: a service that reaches for another while it goes finds the rest
  // still there, and one made by that reach is freed in turn.
  for (size_t i = 0; i < services_.size(); ++i) services_[i].reset();
  services_.clear();
  MessageQueue::Instance().Clear();
  Log::SetFile({});
  // An older engine destroyed after a newer one took over must not clear the newer one's pointer.
  if (g_current == this) g_current = nullptr;
}

void Engine::AddService(std::unique_ptr<EngineService> service) { services_.push_back(std::move(service)); }

template <class Fn>
void Engine::ForEachService(Fn&& fn) {
  // The size is read again on each round, so a service added by a hook is visited in the same
  // pass, and growth of the vector cannot invalidate an iterator.
  for (size_t i = 0; i < services_.size(); ++i) {
    if (services_[i]) fn(*services_[i]);  // null: freed while the engine goes
  }
}

// ---------------------------------------------------------------------------------------------
// The frame.

void Engine::Frame() {
  // 1. Platform events, finished work of other threads (web transfers) and their messages.
  AdvanceClocks();
  ForEachService([&](EngineService& s) { s.BeginFrame(); });
  for (auto& m : MessageQueue::Instance().Drain()) DeliverMessage(m.objectName, m.method, m.argument);
  // 2. Scene changes requested earlier.
  ProcessSceneLoads();
  // 3. Pending Start calls.
  RunPendingStarts();
  // 4. Physics steps.
  RunPhysicsSteps();
  // 5. Update.
  RunPendingStarts();
  ForEachRunnable([](Component* c) { c->Update(); });
  // 6. Coroutines waiting for frames, time, conditions and operations.
  ResumeCoroutines(WaitState::Kind::NextFrame);
  // 7. LateUpdate.
  RunPendingStarts();
  ForEachRunnable([](Component* c) { c->LateUpdate(); });
  // 8. Rendering.
  ForEachService([&](EngineService& s) { s.Render(); });
  // 9. End of frame.
  ResumeCoroutines(WaitState::Kind::EndOfFrame);
  // 10. Destruction, then the services' end of the frame (the preference store's commit).
  DestroyMarked();
  ForEachService([&](EngineService& s) { s.EndFrame(); });
}

// Takes one time reading per frame. The frame number goes up here, before any game code runs, so a
// wait begun in frame 7 sees a larger number from frame 8 on.
void Engine::AdvanceClocks() {
  const auto now = std::chrono::steady_clock::now();
  double unscaled;
  if (config_.fixedFrameTime > 0.0) {
    unscaled = config_.fixedFrameTime;
    time_.realtime += unscaled;
  } else {
    // The first frame has a delta of zero, so time spent between construction and that frame does
    // not reach the game as one long step.
    unscaled = time_.frameCount == 0 ? 0.0 : std::chrono::duration<double>(now - lastFrameClock_).count();
    time_.realtime = std::chrono::duration<double>(now - startClock_).count();
  }
  lastFrameClock_ = now;
  time_.unscaledDeltaTime = static_cast<float>(unscaled);
  // The cap applies before the scale: a 0.4 s hitch with a maximum of 0.1 and a time scale of 0.5
  // gives 0.05 s of game time, while unscaledTime still gains 0.4.
  time_.deltaTime =
      time_.suspensions > 0 ? 0.0f : std::min(time_.unscaledDeltaTime, time_.maximumDeltaTime) * time_.timeScale;
  time_.unscaledTime += unscaled;
  time_.time += time_.deltaTime;
  time_.accumulator += time_.deltaTime;
  time_.frameCount++;
}

void Engine::RunPhysicsSteps() {
  const double step = time_.fixedDeltaTime;
  // Spends the accumulated game time in whole steps: 0.05 s at a step of 0.02 runs two and carries
  // about 0.01 over. The slack lets a sum that rounding left just short of a step count as full,
  // so the remainder can dip slightly below zero.
  while (time_.accumulator + kClockSlack * step >= step) {
    time_.accumulator -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    RunPendingStarts();
    ForEachRunnable([](Component* c) { c->FixedUpdate(); });
    ForEachService([&](EngineService& s) { s.PhysicsStep(static_cast<float>(step)); });
    // Counted before coroutines resume, because WaitIsOver needs a count above the one the wait
    // recorded. A wait begun in FixedUpdate at count 7 ends after this same step, at 8; one begun
    // during the resume records 8 and waits for the next step.
    time_.fixedStepCount++;
    ResumeCoroutines(WaitState::Kind::FixedUpdate);
    time_.inFixedStep = false;
  }
}

template <class Fn>
void Engine::ForEachRunnable(Fn&& fn) {
  // Components added during the pass join from the next pass.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->enabledCalled_ && !c->destroyed_ && !c->gameObject_->destroyed_) fn(c);
  }
}

// Repeats until the queue is empty, so components enabled by another's Start are started before
// this returns. One disabled and enabled again beforehand is queued twice, and started_ makes the
// second entry a no-op.
void Engine::RunPendingStarts() {
  while (!pendingStart_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
      // A component disabled before its Start waits until it is enabled again.
      if (c->started_ || !c->enabledCalled_ || c->destroyed_ || c->gameObject_->destroyed_) continue;
      // Set before the call, so a Start that disables and re-enables its own component does not
      // queue it again.
      c->started_ = true;
      c->Start();
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Objects and components.

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  // A parent's scene wins, then the scene being built, then the active one, so a child begins in
  // the same scene as its parent.
  Scene* target = parent ? parent->gameObject()->scene_ : (buildTarget_ ? buildTarget_ : activeScene_.get());
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  raw->scene_ = target;
  if (parent) {
    raw->transform_.parent_ = parent;
    parent->children_.push_back(&raw->transform_);
  }
  // The scene's list is the owner, for children too; transform links and the returned pointer are
  // borrowed.
  target->objects_.push_back(std::move(object));
  return raw;
}

// On an inactive object outside a scope nothing is called yet; ActiveChanged awakens the component
// when the object first becomes active.
void Engine::RegisterComponent(Component* c) {
  components_.push_back(c);
  if (!constructionScopes_.empty()) {
    constructionScopes_.back()->push_back(c);
  } else if (c->gameObject_->activeInHierarchy()) {
    Awaken(c);
  }
}

void Engine::Awaken(Component* c) {
  if (c->awoken_ || c->destroyed_) return;
  c->awoken_ = true;
  c->Awake();
  EnableIfReady(c);
}

// enabledCalled_ keeps OnEnable and OnDisable strictly paired, however often the component's flag
// or its object's activity is switched.
void Engine::EnableIfReady(Component* c) {
  if (!c->awoken_ || !c->enabled_ || c->enabledCalled_ || c->destroyed_) return;
  if (!c->gameObject_->activeInHierarchy()) return;
  c->enabledCalled_ = true;
  if (!c->started_) pendingStart_.push_back(c);
  c->OnEnable();
}

void Engine::DisableIfEnabled(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  c->OnDisable();
}

void Engine::ComponentEnabledChanged(Component* c) {
  if (c->enabled_) {
    EnableIfReady(c);
  } else {
    DisableIfEnabled(c);
  }
}

// Parents come before their children in the result; TearDown relies on that when it frees in
// reverse.
void Engine::CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
  out.push_back(object);
  for (Transform* child : object->transform_.children_) CollectSubtree(child->gameObject(), out);
}

void Engine::ActiveChanged(GameObject* object, bool nowActive) {
  // Only the part of the tree whose own flags are on changes state with this object.
  std::vector<GameObject*> changed;
  // Children are pushed in reverse so the first is visited first. If A is switched on while its
  // child B has its own flag off, B and everything below it are left out. The list is complete
  // before any callback can alter the hierarchy.
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    changed.push_back(o);
    for (auto it = o->transform_.children_.rbegin(); it != o->transform_.children_.rend(); ++it) {
      if ((*it)->gameObject()->activeSelf_) stack.push_back((*it)->gameObject());
    }
  }
  for (GameObject* o : changed) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (nowActive) {
        if (c->awoken_) {
          EnableIfReady(c);
        } else if (!constructionScopes_.empty()) {
          constructionScopes_.back()->push_back(c);
        } else {
          Awaken(c);
        }
      } else {
        DisableIfEnabled(c);
        // Deactivating an object ends its coroutines, and reactivation does not bring them back.
        // Disabling just the component, through ComponentEnabledChanged, leaves them running.
        StopCoroutinesOf(c);
      }
    }
    ForEachService([&](EngineService& s) { s.OnActiveChanged(o, nowActive); });
  }
}

GameObject* Engine::Instantiate(const Prefab& prefab, const Vector3* position, const Quaternion* rotation,
                                Transform* parent) {
  if (!prefab) {
    Log::Error("Instantiate was given an empty template");
    return nullptr;
  }
  std::vector<Component*> created;
  // Holds back Awake until the template is built and placed, so Awake sees the final parent,
  // position and rotation.
  constructionScopes_.push_back(&created);
  GameObject* root = prefab();
  constructionScopes_.pop_back();
  if (root) {
    if (parent) root->transform_.SetParent(parent, false);
    if (position) root->transform_.SetPosition(*position);
    if (rotation) root->transform_.SetRotation(*rotation);
  }
  if (!constructionScopes_.empty()) {
    // Inside a scene build or another template: Awake waits for the outermost one.
    auto& outer = *constructionScopes_.back();
    outer.insert(outer.end(), created.begin(), created.end());
  } else {
    for (Component* c : created) {
      // Checked again because an Awake earlier in this loop may have activated another object and
      // awakened its components already.
      if (!c->awoken_ && c->gameObject_->activeInHierarchy()) Awaken(c);
    }
  }
  return root;
}

std::unique_ptr<GameObject> Engine::TakeOwnership(GameObject* object) {
  auto& list = object->scene_->objects_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == object) {
      std::unique_ptr<GameObject> owned = std::move(*it);
      list.erase(it);
      return owned;
    }
  }
  return nullptr;
}

void Engine::MoveToScene(GameObject* object, Scene* scene) {
  std::vector<GameObject*> tree;
  CollectSubtree(object, tree);
  for (GameObject* o : tree) {
    if (o->scene_ == scene) continue;
    // Must come before scene_ changes, since TakeOwnership searches the list of the object's
    // current scene.
    std::unique_ptr<GameObject> owned = TakeOwnership(o);
    o->scene_ = scene;
    if (owned) scene->objects_.push_back(std::move(owned));
  }
}

void Engine::MoveToPersistent(GameObject* object) {
  GameObject* root = object->transform_.root()->gameObject();
  if (root != object) Log::Info("DontDestroyOnLoad keeps the whole tree of '" + root->name + "'");
  MoveToScene(root, persistentScene_.get());
}

void Engine::MarkForDestruction(GameObject* object, float delaySeconds) {
  if (delaySeconds > 0.0f) {
    // Due times use scaled game time, so a delayed destruction stands still while the game is
    // suspended.
    delayedDestroys_.push_back({Ref<GameObject>(object), time_.time + delaySeconds});
    return;
  }
  if (object->destroyed_) return;
  std::vector<GameObject*> tree;
  CollectSubtree(object, tree);
  // The whole subtree drops out of the update passes at once, but just its top is queued, as
  // TearDown gathers the tree again.
  for (GameObject* o : tree) o->destroyed_ = true;
  destroyQueue_.push_back(Ref<GameObject>(object));
}

void Engine::MarkForDestruction(Component* component) {
  if (component->destroyed_) return;
  component->destroyed_ = true;
  componentDestroyQueue_.push_back(Ref<Component>(component));
}

void Engine::TearDownComponent(Component* c) {
  DisableIfEnabled(c);
  // OnDestroy answers Awake, so a component that never awoke gets neither. Coroutines are stopped
  // afterwards, which also catches one started during OnDestroy.
  if (c->awoken_) c->OnDestroy();
  StopCoroutinesOf(c);
  ForEachService([&](EngineService& s) { s.OnComponentDestroyed(c); });
  std::erase(pendingStart_, c);
  auto it = std::find(components_.begin(), components_.end(), c);
  // Nulled rather than erased so that indices stay valid for a pass over the registry;
  // DestroyMarked squeezes the gaps out later.
  if (it != components_.end()) *it = nullptr;
}

void Engine::TearDown(GameObject* object) {
  std::vector<GameObject*> tree;
  CollectSubtree(object, tree);
  for (GameObject* o : tree) {
    // Set again here because children may have been attached after the tree was marked.
    o->destroyed_ = true;
    for (size_t i = 0; i < o->components_.size(); ++i) TearDownComponent(o->components_[i].get());
  }
  // Without this a surviving parent would keep a pointer to a freed transform.
  object->transform_.DetachFromParent();
  // Free children before parents so that no transform outlives the one it points to.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    std::unique_ptr<GameObject> owned = TakeOwnership(*it);
    owned.reset();
  }
}

void Engine::DestroyMarked() {
  for (auto& d : delayedDestroys_) {
    if (d.object && time_.time + kClockSlack >= d.due) MarkForDestruction(d.object.get(), 0.0f);
  }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object || d.object->destroyed_; });

  // OnDestroy may destroy more; keep going until nothing is left for this frame.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<Component>> comps;
    // Swapping empties the queue first, so requests made by OnDestroy land in a fresh list and are
    // handled in the next round.
    comps.swap(componentDestroyQueue_);
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c) continue;
      TearDownComponent(c);
      auto& list = c->gameObject_->components_;
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (auto& ref : objects) {
      // The reference is empty when the object already went with a parent torn down earlier.
      if (GameObject* o = ref.get()) TearDown(o);
    }
  }
  std::erase(components_, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Application notices and messages.

void Engine::Broadcast(const std::function<void(Component*)>& fn) {
  // Unlike ForEachRunnable, this also reaches components that are disabled or have not started,
  // provided they are awake on an active object.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && !c->destroyed_ && c->gameObject_->activeInHierarchy()) fn(c);
  }
}

void Engine::NotifyPause(bool paused) {
  // Repeated notices are dropped, so components see pause and resume alternate, beginning with a
  // pause.
  if (paused == paused_) return;
  paused_ = paused;
  Broadcast([paused](Component* c) { c->OnApplicationPause(paused); });
  ForEachService([&](EngineService& s) { s.OnPause(paused); });
}

void Engine::Shutdown() {
  if (shutDown_) return;
  // Set first, so a quit handler that calls Shutdown again returns at once.
  shutDown_ = true;
  Broadcast([](Component* c) { c->OnApplicationQuit(); });
  ForEachService([](EngineService& s) { s.OnQuit(); });
}

void Engine::DeliverMessage(const std::string& objectName, const std::string& method, const std::string& argument) {
  // The name is looked up at delivery, not when the message was posted; if no object is found, the
  // message is logged and dropped.
  GameObject* target = GameObject::Find(objectName);
  if (!target) {
    Log::Error("SendMessage " + method + ": no object named '" + objectName + "'");
    return;
  }
  target->SendMessage(method, argument);
}

}  // namespace engine
