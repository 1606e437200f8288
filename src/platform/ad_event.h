#pragma once
// An event of a sandbox ad SDK that adapters subscribe to and unsubscribe from, as they do with a
// vendor SDK's events. Fired from the network's answering thread (main or worker), so the list is
// locked; handlers run outside the lock and may unsubscribe themselves or others. A handler
// removed on the main thread while a worker is already firing may still get that one call.

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns the subscription's id for Unsubscribe.
  int Subscribe(Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.emplace_back(++lastId_, std::move(handler));
    return lastId_;
  }
  // An id that is not subscribed (any more) is ignored.
  void Unsubscribe(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
  }

  void Fire(Args... args) const {
    std::vector<std::pair<int, Handler>> copy;
    {
      std::lock_guard lock(mutex_);
      copy = handlers_;
    }
    for (const auto& [id, handler] : copy) {
      if (Subscribed(id)) handler(args...);
    }
  }

 private:
  bool Subscribed(int id) const {
    std::lock_guard lock(mutex_);
    for (const auto& h : handlers_) {
      if (h.first == id) return true;
    }
    return false;
  }

  mutable std::mutex mutex_;
  std::vector<std::pair<int, Handler>> handlers_;
  int lastId_ = 0;
};

}  // namespace platform
