#pragma once
// A choice among text options. Clicking it (or Return while focused) opens the list: a screen-wide
// "Blocker" that closes the list when clicked, and a "Dropdown List" of one row per option just
// below the dropdown (above it when there is no room), both made as the last children of the root
// canvas so they lie over the rest of it. Choosing a row sets the value and closes the list.
// While the list is open and the dropdown has the keyboard focus, Up / Down move the highlighted
// row and Return chooses it.
//
// The list is opaque whatever the dropdown's own colour: a translucent dropdown's colour is laid
// over `listBackdrop`, so the scene never shows through the rows, and the rows' text keeps the
// caption's colour only while that reads on the list (otherwise it turns white or ink).

#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  // Shows the chosen option's text.
  Ref<Text> captionText;
  UiEvent<int> onValueChanged;
  // What a translucent dropdown's list is laid on.
  Color listBackdrop{0.118f, 0.141f, 0.188f, 1.0f};

  // The chosen index, within the options (0 when there are none).
  int value() const;
  // Clamped to the options; refreshes the caption and calls the listeners only on a change.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  void AddOptions(const std::vector<std::string>& more);
  void ClearOptions();
  void RefreshShownValue();

  void Show();
  void Hide();
  bool isExpanded() const { return static_cast<bool>(list_); }
  // The open list (its rows are its children, in option order), or null.
  GameObject* list() const { return list_.get(); }
  // The row Up / Down have moved to while open.
  int highlightedOption() const { return highlighted_; }

  // The open list's colour for a dropdown coloured `own`: `own` over `backdrop`, made opaque.
  static Color ListColor(const Color& own, const Color& backdrop);
  // `preferred` if it stands out enough on `background` (contrast of 4.5 : 1), else white or ink,
  // whichever stands out more.
  static Color ReadableOn(const Color& preferred, const Color& background);

  void OnDisable() override;

 protected:
  void OnClick() override { Show(); }
  void OnSubmit() override;
  bool OnMove(MoveDirection direction) override;

 private:
  friend class DropdownItem;
  void Choose(int index);
  int Clamp(int index) const;

  int value_ = 0;
  int highlighted_ = 0;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
};

}  // namespace engine::ui
