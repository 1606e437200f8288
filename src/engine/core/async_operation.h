#pragma once
// Something that finishes later (a scene load, a web request). A coroutine can co_await it;
// isDone only ever changes on the main thread, so game code never sees a half-finished result.

namespace engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  bool isDone() const { return done_; }
  virtual float progress() const { return done_ ? 1.0f : 0.0f; }

 protected:
  void MarkDone() { done_ = true; }

 private:
  bool done_ = false;
};

}  // namespace engine
