#pragma once
// The widget trees of the overlay's parts. Each part is one object under the overlay canvas;
// later siblings are drawn over earlier ones and catch the pointer first.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/overlay/overlay_item.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::overlay {

struct PartButton {
  std::string id;
  std::string label;
  Ref<ui::Button> button;
};

struct Part {
  Ref<GameObject> root;
  std::vector<PartButton> buttons;
  Ref<ui::Text> label;                          // the toast's text, or the panel's countdown number
  Ref<GameObject> countdown;                    // panels with a countdown
  std::vector<Ref<GameObject>> afterCountdown;  // shown once the countdown ends
};

// A dark box near the bottom centre; hidden until a toast is set. Lets pointers through.
Part BuildToast(Transform* canvas);
// Resizes the toast to roughly fit `text`, since the layout cannot measure glyphs.
void SetToastText(const Part& toast, const std::string& text);

// A full-screen dim that blocks the game, with a ring of dots in the middle.
Part BuildLoading(Transform* canvas, std::vector<Ref<ui::RectTransform>>& dots);
// Places the dots around the ring, the brightest at `degrees`.
void TurnSpinner(const std::vector<Ref<ui::RectTransform>>& dots, float degrees);

// `name` is the part's object name, "Overlay/Dialog 3"; children are named after it.
Part BuildDialog(Transform* canvas, const std::string& name, const DialogSpec& dialog);
Part BuildPanel(Transform* canvas, const std::string& name, const PanelSpec& panel);

}  // namespace engine::overlay
