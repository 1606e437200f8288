#pragma once
// Draws the interface: a pass on the renderer that, every frame after the 3D scene, puts every
// active root Canvas into the 2D list, lowest sortOrder first (equal ones in the order they were
// made, as the pointer routing stacks them), each canvas's widgets in hierarchy order (parents
// before children, siblings in order), skipping inactive objects and disabled components. Sizes,
// corner radii and fonts follow the canvas's scaleFactor. The overlay layer is a canvas like any
// other and lands on top through its sortOrder.
//
// Made by the first Canvas that wakes (or by Get), which registers the pass once. While the
// renderer has the "none" backend nothing would be shown, so the pass does no work at all.

#include <memory>

#include "engine/core/engine_service.h"
#include "engine/render/draw_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui_draw/focus_ring.h"
#include "engine/ui_draw/picture_cache.h"

namespace engine {
class Transform;
}

namespace engine::ui {

class WidgetPainter;

class InterfaceRenderer : public EngineService {
 public:
  // Before the overlay passes other code may add (higher orders draw later).
  static constexpr int kDrawOrder = 0;

  // The running engine's interface renderer, added (and its pass registered) on first use.
  static InterfaceRenderer& Get();

 private:
  void Draw(Draw2D& draw);
  void DrawTree(WidgetPainter& painter, const Transform& node, const Rect& parentRect, float scale, bool isRoot,
                float alpha);

  PictureCache pictures_;
  FocusRing ring_;
  // Lets the registered pass notice that this service is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine::ui
