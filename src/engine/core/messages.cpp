/*
 * Routes string messages to the engine, through one process-wide queue guarded by a mutex. Send
 * delivers directly only when an engine exists and the caller is on the recorded main thread;
 * otherwise it takes the same queued path as Post.
 */
#include "engine/core/messages.h"

#include "engine/core/engine.h"
#include "engine/core/message_queue.h"

namespace engine {

MessageQueue& MessageQueue::Instance() {
  static MessageQueue queue;
  return queue;
}

void MessageQueue::Push(QueuedMessage m) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(m));
}

std::vector<QueuedMessage> MessageQueue::Drain() {
  std::lock_guard lock(mutex_);
  std::vector<QueuedMessage> out;
  // Swapping takes the whole batch in one step, so messages pushed while the caller works through
  // it wait for the next Drain.
  out.swap(queue_);
  return out;
}

void MessageQueue::Clear() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

void MessageQueue::SetMainThread(std::thread::id id) {
  std::lock_guard lock(mutex_);
  mainThread_ = id;
}

bool MessageQueue::OnMainThread() const {
  std::lock_guard lock(mutex_);
  // Until SetMainThread has run, mainThread_ matches no running thread, so Send queues.
  return std::this_thread::get_id() == mainThread_;
}

void Messages::Post(const std::string& objectName, const std::string& method, const std::string& argument) {
  MessageQueue::Instance().Push({objectName, method, argument});
}

void Messages::Send(const std::string& objectName, const std::string& method, const std::string& argument) {
  Engine* e = Engine::Current();
  // The queue's lock is already released when DeliverMessage runs, so a handler may itself Post or
  // Send.
  if (e && MessageQueue::Instance().OnMainThread()) {
    e->DeliverMessage(objectName, method, argument);
  } else {
    Post(objectName, method, argument);
  }
}

}  // namespace engine
