#pragma once
// The common frame of the six network adapters: a framework handler with its Instance that
// registers itself as its network's AdNetwork while it exists.

#include "ads/ad_network.h"
#include "framework/handler_instance.h"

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
};

}  // namespace ads
