#pragma once
// The locked queue behind Messages::Post; the engine drains it at the start of each frame.

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct QueuedMessage {
  std::string objectName;
  std::string method;
  std::string argument;
};

class MessageQueue {
 public:
  static MessageQueue& Instance();
  void Push(QueuedMessage m);
  std::vector<QueuedMessage> Drain();
  void Clear();
  void SetMainThread(std::thread::id id);
  bool OnMainThread() const;

 private:
  mutable std::mutex mutex_;
  std::vector<QueuedMessage> queue_;
  std::thread::id mainThread_;
};

}  // namespace engine
