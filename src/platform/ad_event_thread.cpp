/*
 * Runs posted events on a thread of its own: Post queues them under a lock and wakes the loop,
 * which takes one at a time and runs it unlocked.
 */
#include "platform/ad_event_thread.h"

namespace platform {

AdEventThread::AdEventThread() : thread_([this] { Run(); }) {}

AdEventThread::~AdEventThread() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void AdEventThread::Post(std::function<void()> event) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(event));
  }
  wake_.notify_one();
}

void AdEventThread::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return stop_ || (queue_.empty() && !running_); });
}

void AdEventThread::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) break;
    std::function<void()> event = std::move(queue_.front());
    queue_.pop_front();
    running_ = true;
    lock.unlock();
    // Run without the lock so an event can itself call Post; running_ keeps WaitIdle waiting
    // though the queue may already be empty.
    event();
    lock.lock();
    running_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}

}  // namespace platform
