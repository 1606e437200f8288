/*
 * Assembles interface objects from a few nested builders. Each one creates an object under the
 * given parent and gives it a rectangle before adding any text, image or button. Dropping the
 * anchors to a single point fixes an element's size, while groups and button captions stretch with
 * their parent instead.
 */
#include "content/ui_kit.h"

#include <utility>

#include "engine/ui/image.h"

namespace content::kit {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;

ui::RectTransform* Rect(GameObject* go, Vector2 anchor, Vector2 position, Vector2 size) {
  auto* rt = go->AddComponent<ui::RectTransform>();
  // With both anchors at one point the parent adds nothing to the size, so sizeDelta is the
  // element's full width and height.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

GameObject* Group(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<ui::RectTransform>()->StretchToParent();
  return go;
}

ui::Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                const std::string& text, int fontSize, ui::TextAnchor alignment, const Color& color) {
  GameObject* go = GameObject::Create(name, parent);
  Rect(go, anchor, position, size);
  auto* label = go->AddComponent<ui::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  // A label drawn over a control must not take the pointer, or it would catch presses meant for
  // the control beneath.
  label->raycastTarget = false;
  return label;
}

GameObject* Plate(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                  const Color& color, float corner) {
  GameObject* go = GameObject::Create(name, parent);
  Rect(go, anchor, position, size);
  auto* image = go->AddComponent<ui::Image>();
  image->color = color;
  image->cornerRadius = corner;
  return go;
}

ui::Button* MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                       const std::string& caption, const Color& color, int fontSize) {
  GameObject* go = Plate(name, parent, anchor, position, size, color);
  auto* button = go->AddComponent<ui::Button>();
  // The caption is built by hand because Label() would pin it at a fixed size; stretched, it
  // follows the plate.
  GameObject* text = GameObject::Create(name + "/Label", go->transform());
  text->AddComponent<ui::RectTransform>()->StretchToParent();
  auto* label = text->AddComponent<ui::Text>();
  label->text = caption;
  label->fontSize = fontSize;
  label->alignment = ui::TextAnchor::MiddleCenter;
  // kControl has alpha 0.28, so its caption is white; kAmber has alpha 1, so its caption is kInk.
  // An alpha of exactly 0.5 counts as solid.
  label->color = color.a < 0.5f ? ui::Colors::white : kInk;
  label->raycastTarget = false;
  return button;
}

// Each listener keeps its own copy of the action, so whatever the action refers to must live as
// long as the button can be pressed.
void Hold(ui::Button* button, std::function<void(bool)> action) {
  button->onPointerDown.AddListener([action] { action(true); });
  button->onPointerUp.AddListener([action] { action(false); });
}

}  // namespace content::kit
