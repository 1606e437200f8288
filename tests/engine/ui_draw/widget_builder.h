/*
 * Turns one call into a laid-out widget: a game object is created under the parent, sized through
 * its RectTransform and given its components, and the component a test works with comes back.
 * Place and Fill do the layout for the others, Place with a fixed size at a point, Fill by
 * stretching with the parent. Captions sit on a child object made by Fill and get their text from
 * Label, so they follow the size of their widget. Nothing is remembered between calls.
 */
#pragma once
// Builds interface widgets the way the game's menus do, placed by their centre in reference
// pixels of a canvas's bottom-left corner.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/overlay/overlay_style.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace ui_draw_testing {

using namespace engine;
using namespace engine::ui;

inline GameObject* Place(const std::string& name, Transform* parent, Vector2 center, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform* rt = go->AddComponent<RectTransform>();
  // With both anchors on the parent's bottom-left corner, sizeDelta is the plain size and
  // anchoredPosition an offset from that corner. The pivot is left as created.
  rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
  rt->anchoredPosition = center;
  rt->sizeDelta = size;
  return go;
}

// Fills the parent, less `inset` on every side.
inline GameObject* Fill(const std::string& name, Transform* parent, Vector2 inset = {0.0f, 0.0f}) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform* rt = go->AddComponent<RectTransform>();
  rt->StretchToParent();
  // Under stretched anchors sizeDelta is added to the parent's size, so the inset counts twice,
  // once for each side: {12, 6} in a 260 by 64 button leaves 236 by 52.
  rt->sizeDelta = -2.0f * inset;
  return go;
}

inline Image* Panel(const std::string& name, Transform* parent, Vector2 center, Vector2 size, Color color,
                    float corner = 0.0f) {
  Image* image = Place(name, parent, center, size)->AddComponent<Image>();
  image->color = color;
  image->cornerRadius = corner;
  return image;
}

inline Text* Label(GameObject* go, const std::string& text, int size, Color color,
                   TextAnchor alignment = TextAnchor::MiddleCenter) {
  Text* label = go->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = alignment;
  // Keeps the text from taking pointer hits meant for the widget it lies on.
  label->raycastTarget = false;
  return label;
}

inline Button* MakeButton(const std::string& name, Transform* parent, Vector2 center, const std::string& caption,
                          Color color = overlay::kAccent, Color textColor = overlay::kAccentText,
                          Vector2 size = {260.0f, 64.0f}) {
  GameObject* go = Place(name, parent, center, size);
  Image* image = go->AddComponent<Image>();
  image->color = color;
  image->cornerRadius = 12.0f;
  Button* button = go->AddComponent<Button>();
  Label(Fill(name + "/Label", go->transform(), {12.0f, 6.0f}), caption, 28, textColor);
  return button;
}

inline Slider* MakeSlider(const std::string& name, Transform* parent, Vector2 center, float value,
                          Vector2 size = {360.0f, 40.0f}) {
  Slider* slider = Place(name, parent, center, size)->AddComponent<Slider>();
  // Set without notifying, so that building the slider raises no change event.
  slider->SetValueWithoutNotify(value);
  return slider;
}

inline Toggle* MakeToggle(const std::string& name, Transform* parent, Vector2 center, const std::string& caption,
                          bool on, Vector2 size = {300.0f, 40.0f}) {
  GameObject* go = Place(name, parent, center, size);
  Toggle* toggle = go->AddComponent<Toggle>();
  toggle->SetIsOnWithoutNotify(on);
  GameObject* text = Fill(name + "/Label", go->transform());
  RectTransform* rt = text->GetComponent<RectTransform>();
  // Leaves a square as wide as the toggle is high for the box, plus a gap of 16. At 300 by 40 that
  // is 56: the width drops to 244 and the centre moves right by 28, so the text runs from 56 to
  // 300.
  rt->anchoredPosition = {(size.y + 16.0f) * 0.5f, 0.0f};
  rt->sizeDelta = {-(size.y + 16.0f), 0.0f};
  Label(text, caption, 26, overlay::kText, TextAnchor::MiddleLeft);
  return toggle;
}

inline Dropdown* MakeDropdown(const std::string& name, Transform* parent, Vector2 center,
                              const std::vector<std::string>& options, Vector2 size = {300.0f, 52.0f}) {
  GameObject* go = Place(name, parent, center, size);
  Image* image = go->AddComponent<Image>();
  image->color = overlay::kSecondary;
  image->cornerRadius = 10.0f;
  Dropdown* dropdown = go->AddComponent<Dropdown>();
  GameObject* caption = Fill(name + "/Label", go->transform(), {16.0f, 0.0f});
  // Takes room for the arrow from the right side only. At 300 by 52 the width loses another 31.2
  // and the centre moves left by 15.6, so the left edge stays at 16 and the right one falls from
  // 284 to 252.8.
  caption->GetComponent<RectTransform>()->sizeDelta.x -= size.y * 0.6f;
  caption->GetComponent<RectTransform>()->anchoredPosition.x = -size.y * 0.3f;
  dropdown->captionText = Label(caption, "", 26, overlay::kText, TextAnchor::MiddleLeft);
  dropdown->AddOptions(options);
  return dropdown;
}

}  // namespace ui_draw_testing
