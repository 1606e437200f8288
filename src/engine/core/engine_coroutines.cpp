// The engine's coroutine scheduler: starting, resuming at each point of the frame, stopping.

#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {

// Waits resumed after Update; the others have their own points of the frame.
bool ResumesAfterUpdate(WaitState::Kind k) {
  using K = WaitState::Kind;
  return k == K::NextFrame || k == K::Seconds || k == K::Realtime || k == K::Until || k == K::While ||
         k == K::Operation || k == K::Routine;
}

}  // namespace

CoroutineHandle Engine::StartCoroutine(Component* owner, Coroutine routine) {
  if (!owner->gameObject_->activeInHierarchy() || owner->gameObject_->destroyed_) {
    Log::Error("Coroutine couldn't be started because the object '" + owner->gameObject_->name + "' is inactive");
    return {};
  }
  auto state = std::make_shared<CoroutineState>();
  state->handle = routine.Release();
  state->owner = owner;
  owner->startedCoroutine_ = true;
  coroutines_.push_back(state);
  Resume(state);
  return CoroutineHandle(state);
}

void Engine::Resume(const std::shared_ptr<CoroutineState>& state) {
  state->running = true;
  state->handle.resume();
  state->running = false;
  if (state->handle.done() || state->stopRequested) FinishRoutine(state);
}

void Engine::FinishRoutine(const std::shared_ptr<CoroutineState>& state) {
  if (state->finished) return;
  if (state->running) {
    // A coroutine stopping itself: it ends when it next suspends.
    state->stopRequested = true;
    return;
  }
  state->finished = true;
  coroutinesFinished_ = true;
  if (state->handle) state->handle.destroy();
  state->handle = nullptr;
}

void Engine::StopCoroutine(const CoroutineHandle& handle) {
  if (handle.state()) FinishRoutine(handle.state());
}

void Engine::StopCoroutinesOf(const Component* owner) {
  if (!owner->startedCoroutine_) return;
  for (auto& st : coroutines_) {
    if (st->owner == owner) FinishRoutine(st);
  }
}

bool Engine::WaitIsOver(const WaitState& w) const {
  using K = WaitState::Kind;
  if (w.kind == K::EndOfFrame) return true;
  if (w.kind == K::FixedUpdate) return time_.fixedStepCount > w.fixedStep;
  if (time_.frameCount <= w.frame) return false;
  switch (w.kind) {
    case K::NextFrame: return true;
    case K::Seconds: return time_.time + kClockSlack >= w.until;
    case K::Realtime: return time_.realtime + kClockSlack >= w.until;
    case K::Until: return !w.condition || w.condition();
    case K::While: return !w.condition || !w.condition();
    case K::Operation: return !w.operation || w.operation->isDone();
    case K::Routine: return !w.routine || w.routine->finished;
    default: return false;
  }
}

void Engine::ResumeCoroutines(WaitState::Kind phase) {
  // Every coroutine is looked at in each of a frame's passes, most of them to wait on: only one
  // that resumes is held by a copy of its handle (a resumed one may start others and grow the list).
  const size_t n = coroutines_.size();
  for (size_t i = 0; i < n; ++i) {
    const CoroutineState& look = *coroutines_[i];
    if (look.finished || look.running) continue;
    const WaitState& w = look.handle.promise().wait;
    const bool inPhase = phase == WaitState::Kind::NextFrame ? ResumesAfterUpdate(w.kind) : w.kind == phase;
    if (!inPhase || !WaitIsOver(w)) continue;
    const std::shared_ptr<CoroutineState> st = coroutines_[i];
    Resume(st);
  }
  if (!coroutinesFinished_) return;
  coroutinesFinished_ = false;
  std::erase_if(coroutines_, [](const std::shared_ptr<CoroutineState>& s) { return s->finished; });
}

}  // namespace engine
