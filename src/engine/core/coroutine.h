#pragma once
// Timed sequences as C++20 coroutines. A member function returning Coroutine is started with
// Component::StartCoroutine; it runs at once up to its first co_await and is resumed by the engine
// at the point of the frame its wait belongs to:
//   co_await WaitForNextFrame{}              next frame, after Update
//   co_await WaitForSeconds{s}               s seconds of scaled game time (stands still at time scale 0)
//   co_await WaitForSecondsRealtime{s}       s seconds of real time
//   co_await WaitForEndOfFrame{}             after rendering, this frame
//   co_await WaitForFixedUpdate{}            after the next physics step
//   co_await WaitUntil{[&]{ return ...; }}   first frame the condition holds, checked after Update
//   co_await WaitWhile{...}                  first frame the condition no longer holds
//   co_await operation                       an AsyncOperation (scene load, web request) that is done
//   co_await otherHandle                     another coroutine that has ended
// Waits checked after Update never resume in the frame that started them.
// Write coroutines as member functions: capturing lambda coroutines are mishandled by GCC 12.

#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/async_operation.h"

namespace engine {

struct CoroutineState;
namespace detail {
struct WaitAwaiter;
}

template <class T>
struct IsOperationPtr : std::false_type {};
template <class T>
struct IsOperationPtr<std::shared_ptr<T>> : std::is_base_of<AsyncOperation, T> {};

struct WaitState {
  enum class Kind { None, NextFrame, Seconds, Realtime, EndOfFrame, FixedUpdate, Until, While, Operation, Routine };
  Kind kind = Kind::None;
  double until = 0.0;
  long long frame = 0;      // frame in which the wait began
  long long fixedStep = 0;  // physics steps completed when the wait began
  std::function<bool()> condition;
  std::shared_ptr<AsyncOperation> operation;
  std::shared_ptr<CoroutineState> routine;
};

class Coroutine {
 public:
  struct promise_type {
    WaitState wait;
    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    template <class A>
      requires(!IsOperationPtr<std::remove_cvref_t<A>>::value)
    A&& await_transform(A&& awaitable) {
      return std::forward<A>(awaitable);
    }
    template <class A>
      requires IsOperationPtr<std::remove_cvref_t<A>>::value
    detail::WaitAwaiter await_transform(A&& op);
  };
  using Handle = std::coroutine_handle<promise_type>;

  explicit Coroutine(Handle h) : handle_(h) {}
  Coroutine(Coroutine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  Coroutine& operator=(Coroutine&&) = delete;
  ~Coroutine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_;
};

// The running coroutine's record; shared with the handles StartCoroutine returns.
struct CoroutineState {
  Coroutine::Handle handle;
  const void* owner = nullptr;  // the Component that started it
  bool finished = false;
  bool running = false;
  bool stopRequested = false;
};

// What StartCoroutine returns: tells whether the coroutine still runs and can be awaited.
class CoroutineHandle {
 public:
  CoroutineHandle() = default;
  explicit CoroutineHandle(std::shared_ptr<CoroutineState> s) : state_(std::move(s)) {}
  bool isRunning() const { return state_ && !state_->finished; }
  explicit operator bool() const { return state_ != nullptr; }
  const std::shared_ptr<CoroutineState>& state() const { return state_; }

 private:
  std::shared_ptr<CoroutineState> state_;
};

namespace detail {
// The current frame number and clocks, read when a wait begins.
long long FrameNow();
long long FixedStepNow();
double ScaledNow();
double RealNow();

struct WaitAwaiter {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) {
    state.frame = FrameNow();
    state.fixedStep = FixedStepNow();
    h.promise().wait = std::move(state);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitForNextFrame : detail::WaitAwaiter {
  WaitForNextFrame() { state.kind = WaitState::Kind::NextFrame; }
};
struct WaitForSeconds : detail::WaitAwaiter {
  explicit WaitForSeconds(double seconds) {
    state.kind = WaitState::Kind::Seconds;
    state.until = detail::ScaledNow() + seconds;
  }
};
struct WaitForSecondsRealtime : detail::WaitAwaiter {
  explicit WaitForSecondsRealtime(double seconds) {
    state.kind = WaitState::Kind::Realtime;
    state.until = detail::RealNow() + seconds;
  }
};
struct WaitForEndOfFrame : detail::WaitAwaiter {
  WaitForEndOfFrame() { state.kind = WaitState::Kind::EndOfFrame; }
};
struct WaitForFixedUpdate : detail::WaitAwaiter {
  WaitForFixedUpdate() { state.kind = WaitState::Kind::FixedUpdate; }
};
struct WaitUntil : detail::WaitAwaiter {
  explicit WaitUntil(std::function<bool()> condition) {
    state.kind = WaitState::Kind::Until;
    state.condition = std::move(condition);
  }
};
struct WaitWhile : detail::WaitAwaiter {
  explicit WaitWhile(std::function<bool()> condition) {
    state.kind = WaitState::Kind::While;
    state.condition = std::move(condition);
  }
};

inline detail::WaitAwaiter operator co_await(const CoroutineHandle& other) {
  detail::WaitAwaiter a;
  a.state.kind = WaitState::Kind::Routine;
  a.state.routine = other.state();
  return a;
}

template <class A>
  requires IsOperationPtr<std::remove_cvref_t<A>>::value
detail::WaitAwaiter Coroutine::promise_type::await_transform(A&& op) {
  detail::WaitAwaiter a;
  a.state.kind = WaitState::Kind::Operation;
  a.state.operation = op;
  return a;
}

}  // namespace engine
