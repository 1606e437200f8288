#include "ads/ad_network.h"

#include <array>

namespace ads {
namespace {

// One entry per ad source value; the main thread owns it, like the policy.
std::array<AdNetwork*, 10>& Adapters() {
  static std::array<AdNetwork*, 10> adapters{};
  return adapters;
}

size_t Slot(framework::ADS network) { return static_cast<size_t>(network); }

}  // namespace

AdNetwork* AdNetwork::For(framework::ADS network) {
  const size_t slot = Slot(network);
  return slot < Adapters().size() ? Adapters()[slot] : nullptr;
}

void AdNetwork::Register(framework::ADS network, AdNetwork* adapter) {
  if (Slot(network) < Adapters().size()) Adapters()[Slot(network)] = adapter;
}

void AdNetwork::Unregister(framework::ADS network, const AdNetwork* adapter) {
  if (For(network) == adapter) Adapters()[Slot(network)] = nullptr;
}

}  // namespace ads
