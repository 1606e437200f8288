#pragma once
// The thread a sandbox ad network answers on when its settings say "worker", as vendor SDKs call
// back from their own threads. Events run one at a time in the order posted.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class AdEventThread {
 public:
  AdEventThread();
  // Drops what has not run yet and joins, so no event outlives the SDK that posted it.
  ~AdEventThread();
  AdEventThread(const AdEventThread&) = delete;
  AdEventThread& operator=(const AdEventThread&) = delete;

  void Post(std::function<void()> event);
  // Returns once everything posted before the call has run.
  void WaitIdle();
  std::thread::id id() const { return thread_.get_id(); }

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  bool running_ = false;  // an event is being run
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace platform
