/*
 * Two mutex-guarded static queues feed a coroutine that empties them pass by pass. Start clears
 * both and then launches the executor, so calls queued before Start are dropped.
 */
#include "framework/main_thread.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace framework {
namespace {

// A call that throws is reported and dropped, so it can neither stop the executor nor block the
// calls queued after it.
template <class Run>
void RunGuarded(Run&& run) {
  try {
    run();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("A call queued for the main thread failed: ") + e.what());
  } catch (...) {
    engine::Log::Error("A call queued for the main thread failed with an unknown error");
  }
}

}  // namespace

void MainThread::Call(Function Func, std::any Parameter) {
  std::lock_guard lock(callsLock);
  calls.push_back({std::move(Func), std::move(Parameter)});
}

void MainThread::Call(Func func) {
  std::lock_guard lock(functionsLock);
  functions.push_back(std::move(func));
}

size_t MainThread::pendingCount() {
  // The queues are locked one after the other, never together, so the sum may mix two moments
  // while other threads add calls.
  size_t n = 0;
  {
    std::lock_guard lock(callsLock);
    n += calls.size();
  }
  std::lock_guard lock(functionsLock);
  return n + functions.size();
}

void MainThread::Start() {
  {
    std::lock_guard lock(callsLock);
    calls = {};
  }
  {
    std::lock_guard lock(functionsLock);
    functions = {};
  }
  StartCoroutine(Executor());
}

engine::Coroutine MainThread::Executor() {
  for (;;) {
    co_await engine::WaitForSecondsRealtime(kPassInterval);
    RunPass();
  }
}

void MainThread::RunPass() {
  for (;;) {
    CallInfo next;
    {
      std::lock_guard lock(callsLock);
      if (calls.empty()) break;
      // Copied out under the lock but run without it: a queued call may itself use Call, which
      // would lock the same non-recursive mutex again. The entry leaves the queue after it has
      // run, so pendingCount still counts it meanwhile.
      next = calls.front();
    }
    RunGuarded([&] { next.Execute(); });
    std::lock_guard lock(callsLock);
    if (!calls.empty()) calls.pop_front();
  }
  for (;;) {
    Func next;
    {
      std::lock_guard lock(functionsLock);
      if (functions.empty()) break;
      next = functions.front();
    }
    RunGuarded([&] { next(); });
    std::lock_guard lock(functionsLock);
    if (!functions.empty()) functions.pop_front();
  }
}

}  // namespace framework
