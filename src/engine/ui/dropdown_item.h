#pragma once
// One row of an open dropdown list; clicking it chooses its option.

#include "engine/ui/selectable.h"

namespace engine::ui {

class Dropdown;

class DropdownItem : public Selectable {
 public:
  DropdownItem(Dropdown* owner, int index);
  int index() const { return index_; }
  // Null once the dropdown is gone.
  Dropdown* owner() const { return owner_.get(); }

 protected:
  void OnClick() override;

 private:
  Ref<Dropdown> owner_;
  int index_;
};

}  // namespace engine::ui
