#pragma once
// The common frame of the six network adapters: a framework handler with its Instance that
// registers itself as its network's AdNetwork while it exists.

#include <functional>

#include "ads/ad_network.h"
#include "engine/core/object.h"
#include "framework/handler_instance.h"
#include "framework/main_thread.h"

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
  // An SDK event handler that may run on any thread: it hands `handler` with the event's arguments
  // to the main thread, where the policy lives, and the call is dropped if this adapter is gone by
  // then. Made on the main thread, when subscribing.
  template <class... Args>
  std::function<void(Args...)> OnMainThread(void (T::*handler)(Args...)) {
    engine::Ref<T> self(static_cast<T*>(this));
    return [self, handler](Args... args) {
      framework::MainThread::Call([self, handler, args...] {
        if (T* adapter = self.get()) (adapter->*handler)(args...);
      });
    };
  }
};

}  // namespace ads
