#pragma once
// Settings controls in the kit's look (toggles, sliders, dropdowns) and the way any screen makes one of
// its texts follow the chosen language.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace content::kit {

// A check box; the renderer draws its box and tick.
engine::ui::Toggle* MakeToggle(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size);
// A 0..1 slider.
engine::ui::Slider* MakeSlider(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size);
// A plate showing the chosen option in "<name>/Label".
engine::ui::Dropdown* MakeDropdown(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                                   engine::Vector2 position, engine::Vector2 size,
                                   const std::vector<std::string>& options);

// The label shows the text of `key` (assets/MultiLanguageData) in the player's language; it keeps
// what it was built with when the translations cannot be read. Brings up the translations and the
// language handler the first time any screen asks.
void Translate(engine::ui::Text* label, const std::string& key);
// The same for a button's caption ("<name>/Label", as kit::MakeButton builds it).
void TranslateCaption(engine::GameObject* button, const std::string& key);
// Option i shows the text of optionKeys[i].
void TranslateOptions(engine::ui::Dropdown* dropdown, std::vector<std::string> optionKeys);

}  // namespace content::kit
