#pragma once
// Hands work from other threads (ad and social SDK callbacks, downloads, the crash reporter) to the
// main thread, where the engine's objects may be touched. Call appends to one of two locked queues
// and returns at once; the component's executor drains them about every hundredth of a second.
//
// The executor waits real time, not game time: a rewarded video finishing while the game stands
// paused at time scale 0 must still be delivered, since delivering it is what lets the game run
// again.

#include <any>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/component.h"

namespace framework {

class MainThread : public engine::Component {
 public:
  using Function = std::function<void(std::any)>;
  using Func = std::function<void()>;

  struct CallInfo {
    Function func;
    std::any parameter;
    void Execute() const { func(parameter); }
  };

  static constexpr double kPassInterval = 0.01;  // seconds between two passes

  // Any thread.
  static void Call(Function Func, std::any Parameter);
  static void Call(Func func);

  // Calls waiting for the next pass (both queues).
  static size_t pendingCount();

  void Start() override;

 private:
  engine::Coroutine Executor();
  // One pass: every parameterised call, then every parameterless one, including calls queued by
  // the calls of this pass.
  static void RunPass();

  static inline std::deque<CallInfo> calls;
  static inline std::deque<Func> functions;
  static inline std::mutex callsLock;
  static inline std::mutex functionsLock;
};

}  // namespace framework
