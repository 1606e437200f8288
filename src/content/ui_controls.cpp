/*
 * Builds the settings controls and ties screen texts to the chosen language. Each control is made
 * in the same order: an object, its anchored rectangle, then the component the caller gets back.
 * The translating functions also share an order: make sure the language handler exists, add an
 * observer beside the text or dropdown, fill in its fields, and only then refresh it.
 */
#include "content/ui_controls.h"

#include <utility>

#include "content/ui_kit.h"
#include "engine/ui/image.h"
#include "menus/localization/dropdown_observer.h"
#include "menus/localization/language_handler.h"
#include "menus/localization/ui_text_observer.h"

namespace content::kit {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;

ui::Toggle* MakeToggle(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  Rect(go, anchor, position, size);
  return go->AddComponent<ui::Toggle>();
}

ui::Slider* MakeSlider(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  Rect(go, anchor, position, size);
  return go->AddComponent<ui::Slider>();
}

// The plate carries the Dropdown itself, and its caption is a child label. For a 300 by 40
// dropdown the label is 300 - 40 - 16 = 244 wide, at x = 130 + 8 = 138.
ui::Dropdown* MakeDropdown(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                           const std::vector<std::string>& options) {
  GameObject* go = Plate(name, parent, anchor, position, size, kControl, 10.0f);
  auto* dropdown = go->AddComponent<ui::Dropdown>();
  // Clear of the arrow the renderer draws at the right end.
  ui::Text* caption = Label(name + "/Label", go->transform(), {0.0f, 0.5f}, {(size.x - size.y) * 0.5f + 8.0f, 0.0f},
                            {size.x - size.y - 16.0f, size.y}, "", 22, ui::TextAnchor::MiddleLeft);
  dropdown->captionText = caption;
  dropdown->options = options;
  // The caption was built empty, so the refresh comes after both it and the options are assigned.
  dropdown->RefreshShownValue();
  return dropdown;
}

// Each call adds another observer without looking for one already there, so call it once per
// label.
void Translate(ui::Text* label, const std::string& key) {
  menus::LanguageHandler::EnsureExists();
  auto* observer = label->gameObject()->AddComponent<menus::UITextObserver>();
  observer->textHolder = label;
  observer->key = key;
  // Enabled before it had its key when the screen is built during play.
  menus::LanguageHandler::Refresh(observer);
}

// The exact name match leaves other texts inside the button alone. Inactive children are searched
// too, so a hidden caption is also translated.
void TranslateCaption(GameObject* button, const std::string& key) {
  for (ui::Text* text : button->GetComponentsInChildren<ui::Text>(true)) {
    if (text->gameObject()->name == button->name + "/Label") Translate(text, key);
  }
}

void TranslateOptions(ui::Dropdown* dropdown, std::vector<std::string> optionKeys) {
  menus::LanguageHandler::EnsureExists();
  auto* observer = dropdown->gameObject()->AddComponent<menus::DropdownObserver>();
  observer->dropdown = dropdown;
  observer->optionKeys = std::move(optionKeys);
  menus::LanguageHandler::Refresh(observer);
}

}  // namespace content::kit
