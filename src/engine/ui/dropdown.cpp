/*
 * Opens a choice list by building ordinary widgets under the root canvas and destroys them on
 * closing. A clicked row, or Return in an open list, ends in Choose, which sets the value and then
 * hides the list; the blocker behind it only hides. `list_` and `blocker_` are stored at the end
 * of Show and cleared by Hide, and `list_` alone decides whether the dropdown counts as open. Code
 * that edits `options` directly has to call RefreshShownValue for the caption to follow.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown_item.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

constexpr Color kInk{0.1f, 0.11f, 0.14f, 1.0f};

// Relative luminance of an sRGB colour.
float Luminance(const Color& c) {
  // Undoes the sRGB curve, because the weights below hold only for linear light: a channel of 0.5
  // becomes about 0.214.
  const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float Contrast(const Color& a, const Color& b) {
  const float la = Luminance(a), lb = Luminance(b);
  // The 0.05 keeps black from dividing by zero; the ratio runs from 1 for equal colours to 21 for
  // white on black.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace

Color Dropdown::ListColor(const Color& own, const Color& backdrop) {
  const float a = Mathf::Clamp(own.a, 0.0f, 1.0f);
  return {Vector3(own) * a + Vector3(backdrop) * (1.0f - a), 1.0f};
}

Color Dropdown::ReadableOn(const Color& preferred, const Color& background) {
  Color text = preferred;
  text.a = 1.0f;
  if (Contrast(text, background) >= 4.5f) return preferred;
  return Contrast(Colors::white, background) >= Contrast(kInk, background) ? Colors::white : kInk;
}

int Dropdown::Clamp(int index) const {
  // Without options the upper bound would be -1, so 0 stands in.
  return options.empty() ? 0 : Mathf::Clamp(index, 0, static_cast<int>(options.size()) - 1);
}

// Clamped on reading as well, since `options` is public: a stored 4 reads as 2 once three options
// are left.
int Dropdown::value() const { return Clamp(value_); }

void Dropdown::SetValue(int index) {
  const int v = Clamp(index);
  if (v == value()) return;
  // Stored and shown before the listeners run, so they see the new choice.
  value_ = v;
  RefreshShownValue();
  onValueChanged.Invoke(v);
}

void Dropdown::SetValueWithoutNotify(int index) {
  value_ = Clamp(index);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (captionText) captionText->text = options.empty() ? std::string() : options[static_cast<size_t>(value())];
}

void Dropdown::Show() {
  if (isExpanded() || !IsInteractable() || options.empty()) return;
  Canvas* canvas = RootCanvasOf(gameObject());
  if (!canvas || !rectTransform()) {
    Log::Error("Dropdown: '" + gameObject()->name + "' needs a RectTransform on a canvas to open its list");
    return;
  }
  const float scale = canvas->scaleFactor();
  const Rect own = rectTransform()->screenRect();
  const float rowHeight = own.size.y;
  const float listHeight = rowHeight * static_cast<float>(options.size());
  // Hang the list below; flip it above when it would leave the bottom of the screen and fits there.
  const bool above = own.min.y - listHeight < 0.0f && own.max().y + listHeight <= canvas->pixelRect().size.y;
  // The y axis points up. A 40 px dropdown at y 100 with 5 options would reach -100 below, so in a
  // window at least 340 px high the list's top goes to 140 + 200 = 340.
  const float top = above ? own.max().y + listHeight : own.min.y;

  // Made before the list: later siblings win the pointer, so the other order would let the blocker
  // swallow clicks on rows.
  GameObject* blocker = GameObject::Create("Blocker", canvas->transform());
  blocker->AddComponent<RectTransform>()->StretchToParent();
  blocker->AddComponent<Image>()->color = Colors::clear;
  Button* closer = blocker->AddComponent<Button>();
  closer->navigable = false;
  closer->onClick.AddListener([self = Ref<Dropdown>(this)] {
    if (self) self->Hide();
  });

  GameObject* list = GameObject::Create("Dropdown List", canvas->transform());
  RectTransform* listRect = list->AddComponent<RectTransform>();
  // Anchored at the canvas's bottom-left corner, so pixel positions only need dividing by the
  // scale.
  listRect->anchorMin = listRect->anchorMax = {0.0f, 0.0f};
  listRect->pivot = {0.0f, 1.0f};
  listRect->anchoredPosition = Vector2(own.min.x, top) / scale;
  listRect->sizeDelta = Vector2(own.size.x, listHeight) / scale;
  // The list wears the dropdown's own look, made opaque so nothing behind shows through the rows.
  Image* listImage = list->AddComponent<Image>();
  listImage->color = listBackdrop;
  if (const Image* own = GetComponent<Image>()) {
    listImage->color = ListColor(own->color, listBackdrop);
    listImage->cornerRadius = own->cornerRadius;
  }
  for (size_t i = 0; i < options.size(); ++i) {
    GameObject* row = GameObject::Create("Item " + std::to_string(i) + ": " + options[i], list->transform());
    RectTransform* rowRect = row->AddComponent<RectTransform>();
    rowRect->anchorMin = {0.0f, 1.0f};
    rowRect->anchorMax = {1.0f, 1.0f};
    rowRect->pivot = {0.5f, 1.0f};
    // With 40 px rows at scale 2, row 3 hangs 60 units below the list's top.
    rowRect->anchoredPosition = {0.0f, -static_cast<float>(i) * rowHeight / scale};
    rowRect->sizeDelta = {0.0f, rowHeight / scale};
    Text* label = row->AddComponent<Text>();
    label->text = options[i];
    label->alignment = TextAnchor::MiddleLeft;
    if (captionText) {
      label->fontSize = captionText->fontSize;
      label->color = captionText->color;
      label->alignment = captionText->alignment;
    }
    label->color = ReadableOn(label->color, listImage->color);
    row->AddComponent<DropdownItem>(this, static_cast<int>(i));
  }
  blocker_ = blocker;
  list_ = list;
  highlighted_ = value();
}

void Dropdown::Hide() {
  for (Ref<GameObject>* part : {&list_, &blocker_}) {
    if (*part && !(*part)->isDestroyed()) {
      // Out of the way at once; freed at the end of the frame.
      (*part)->SetActive(false);
      Destroy(part->get());
    }
    *part = nullptr;
  }
}

void Dropdown::Choose(int index) {
  // An unchanged choice calls no listener but still closes the list.
  SetValue(index);
  Hide();
}

void Dropdown::OnSubmit() {
  if (isExpanded()) {
    Choose(highlighted_);
  } else {
    Show();
  }
}

bool Dropdown::OnMove(MoveDirection direction) {
  // False hands the arrow back to the event system to move the focus; while open, Left and Right
  // are swallowed too.
  if (!isExpanded()) return false;
  if (direction == MoveDirection::Up) highlighted_ = Clamp(highlighted_ - 1);
  if (direction == MoveDirection::Down) highlighted_ = Clamp(highlighted_ + 1);
  return true;
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

}  // namespace engine::ui
