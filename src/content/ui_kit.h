#pragma once
// The pieces every screen of the game is built from: anchored rectangles, labels, rounded plates and
// buttons in the game's colours, so that the ride, the menus and the garage look like one game.

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace content::kit {

inline const engine::Color kPanel{0.08f, 0.09f, 0.12f, 0.86f};
// The panel colour for screens the 3D scene must not show through.
inline const engine::Color kSolidPanel{0.08f, 0.09f, 0.12f, 1.0f};
inline const engine::Color kAmber{0.95f, 0.66f, 0.11f, 1.0f};
inline const engine::Color kInk{0.1f, 0.11f, 0.14f, 1.0f};
inline const engine::Color kControl{1.0f, 1.0f, 1.0f, 0.28f};
inline const engine::Color kLight{0.85f, 0.86f, 0.9f, 1.0f};

// Anchors `go` at one point of its parent (anchor 0..1 on each axis), offset by `position` pixels.
engine::ui::RectTransform* Rect(engine::GameObject* go, engine::Vector2 anchor, engine::Vector2 position,
                                engine::Vector2 size);
// An empty object filling its parent: a group to show and hide together.
engine::GameObject* Group(const std::string& name, engine::Transform* parent);
engine::ui::Text* Label(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                        engine::Vector2 position, engine::Vector2 size, const std::string& text, int fontSize,
                        engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter,
                        const engine::Color& color = engine::ui::Colors::white);
engine::GameObject* Plate(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                          engine::Vector2 position, engine::Vector2 size, const engine::Color& color,
                          float corner = 14.0f);
// A plate with a caption in "<name>/Label"; translucent controls get white text, solid ones dark.
engine::ui::Button* MakeButton(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size, const std::string& caption,
                               const engine::Color& color = kControl, int fontSize = 26);
// Press and hold: down and up each call one side of an operation.
void Hold(engine::ui::Button* button, std::function<void(bool)> action);

}  // namespace content::kit
