#pragma once
// The 32 object layers, by number and by name. Layers 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water" and 5 "UI" are built in; the others can be named by the game.
// A layer mask has bit n set for layer n.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;

  // The layer with this name, or -1 when no layer has it.
  static int NameToLayer(std::string_view name);
  // The name of a layer; empty for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // Names a layer that is not built in; false (and an error line) otherwise.
  static bool SetLayerName(int layer, std::string_view name);

  // The mask of the named layers; an unknown name adds nothing and is logged.
  static int GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static int GetMask(const Names&... names) {
    return GetMask({std::string_view(names)...});
  }
};

}  // namespace engine
