#pragma once
// The common frame of the six network adapters: a framework handler with its Instance that
// registers itself as its network's AdNetwork while it exists.

#include <functional>
#include <utility>
#include <vector>

#include "ads/ad_network.h"
#include "engine/core/object.h"
#include "framework/handler_instance.h"
#include "framework/main_thread.h"
#include "platform/ad_event.h"

namespace ads {

template <class T, framework::ADS kNetwork>
class NetworkAdapter : public framework::HandlerInstance<T>, public AdNetwork {
 public:
  static constexpr framework::ADS kAds = kNetwork;

  void Awake() override {
    framework::HandlerInstance<T>::Awake();
    AdNetwork::Register(kNetwork, this);
  }
  void OnDestroy() override {
    AdNetwork::Unregister(kNetwork, this);
    framework::HandlerInstance<T>::OnDestroy();
  }

 protected:
  // The SDK events one request or one show subscribed to. The first of them to reach the main
  // thread removes them all, so a request or a show gets one answer; answers already on their way
  // (a worker may fire the next event before the main thread has run the first) are dropped.
  // Main thread only.
  class Subscriptions {
   public:
    // Starts a new set, unless one still waits: its answer then answers this request or show too
    // (an SDK ignores a load while one is out), and subscribing again would answer it twice.
    bool Open() {
      if (waiting()) return false;
      ++serial_;
      return true;
    }
    template <class... Args>
    void Add(platform::AdEvent<Args...>& event, std::function<void(Args...)> handler) {
      const int id = event.Subscribe(std::move(handler));
      removers_.push_back([&event, id] { event.Unsubscribe(id); });
    }
    bool waiting() const { return !removers_.empty(); }
    int serial() const { return serial_; }
    // For an answer to set `serial`: true, with every subscription of the set removed, when the
    // set still waits for it; false for a late answer.
    bool Take(int serial) {
      if (serial != serial_ || !waiting()) return false;
      for (const auto& remove : removers_) remove();
      removers_.clear();
      return true;
    }

   private:
    std::vector<std::function<void()>> removers_;
    int serial_ = 0;
  };

  // A handler for an SDK event, made on the main thread. Whatever thread the SDK fires it on, it
  // only queues `step` for the main thread, where it runs with the adapter unless the adapter is
  // gone by then or, given `answers`, that set no longer waits for this answer.
  template <class... Args, class Step>
  std::function<void(Args...)> OnMainThread(Step step, Subscriptions* answers = nullptr) {
    engine::Ref<T> self(static_cast<T*>(this));
    const int serial = answers ? answers->serial() : 0;
    return [self, step, answers, serial](Args... args) {
      framework::MainThread::Call([self, step, answers, serial, args...] {
        T* adapter = self.get();
        if (!adapter || (answers && !answers->Take(serial))) return;
        step(*adapter, args...);
      });
    };
  }

  // The same for an adapter's own member function, with no set of subscriptions to answer.
  template <class... Args>
  std::function<void(Args...)> OnMainThread(void (T::*handler)(Args...)) {
    return OnMainThread<Args...>([handler](T& adapter, Args... args) { (adapter.*handler)(args...); });
  }
};

}  // namespace ads
