/*
 * Forwards a component's calls to the GameObject it belongs to and to the current Engine, which
 * handles enabled changes and coroutines. gameObject_ starts null, so the calls that read it need
 * a component already attached, and those that reach the Engine need a current one. String message
 * handlers are kept here, in the component's own map.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before the engine is told, so it sees the new state.
  enabled_ = enabled;
  Engine::Current()->ComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && !gameObject_->isDestroyed() && gameObject_->activeInHierarchy();
}

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
  return Engine::Current()->StartCoroutine(this, std::move(routine));
}

void Component::StopCoroutine(const CoroutineHandle& handle) { Engine::Current()->StopCoroutine(handle); }

void Component::StopAllCoroutines() { Engine::Current()->StopCoroutinesOf(this); }

void Component::RegisterMessage(const std::string& method, MessageHandler handler) {
  // Registering a name again replaces its handler.
  messages_[method] = std::move(handler);
}

const Component::MessageHandler* Component::FindMessage(const std::string& method) const {
  auto it = messages_.find(method);
  return it == messages_.end() ? nullptr : &it->second;
}

void Coroutine::promise_type::unhandled_exception() {
  try {
    // Runs while the exception that stopped the coroutine is still being handled, so a bare throw
    // raises it again and lets its type be sorted.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A coroutine stopped on an exception: ") + e.what());
  } catch (...) {
    Log::Error("A coroutine stopped on an unknown exception");
  }
}

}  // namespace engine
