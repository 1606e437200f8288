/*
 * Turns a row's click into its dropdown's Choose; keyboard navigation skips the rows.
 */
#include "engine/ui/dropdown_item.h"

#include "engine/ui/dropdown.h"

namespace engine::ui {

DropdownItem::DropdownItem(Dropdown* owner, int index) : owner_(owner), index_(index) { navigable = false; }

void DropdownItem::OnClick() {
  if (owner_) owner_->Choose(index_);
}

}  // namespace engine::ui
