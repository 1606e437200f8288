/*
 * Maps layer numbers to names and builds bit masks from names. Lookups and renames share one
 * table, filled on first use, so a rename affects later lookups but not masks already built.
 */
#include "engine/physics/layer_mask.h"

#include <array>

#include "engine/core/log.h"

namespace engine {
namespace {

// Slot 3 is not listed, so it starts unnamed but can be named.
constexpr std::array<int, 5> kBuiltIn{0, 1, 2, 4, 5};

std::array<std::string, LayerMask::kLayerCount>& Names() {
  static std::array<std::string, LayerMask::kLayerCount> names = [] {
    std::array<std::string, LayerMask::kLayerCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

bool IsBuiltIn(int layer) {
  for (int b : kBuiltIn) {
    if (b == layer) return true;
  }
  return false;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kLayerCount; ++i) {
    // With duplicate names, which SetLayerName accepts, the lowest layer wins.
    if (names[i] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  return layer >= 0 && layer < kLayerCount ? Names()[layer] : std::string();
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kLayerCount || IsBuiltIn(layer)) {
    Log::Error("Layer " + std::to_string(layer) + " cannot be named '" + std::string(name) + "'");
    return false;
  }
  Names()[layer] = std::string(name);
  return true;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    if (layer < 0) {
      Log::Error("LayerMask.GetMask: no layer is named '" + std::string(name) + "'");
      continue;
    }
    // "Default" and "Water" give 1 | 16 = 17. Unknown names add no bit, so a mask can end up 0.
    mask |= static_cast<int>(1u << layer);
  }
  return mask;
}

}  // namespace engine
