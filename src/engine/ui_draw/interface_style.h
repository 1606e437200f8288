#pragma once
// The look of the widgets the renderer draws itself (slider, toggle, dropdown arrow, focus ring)
// and of the pressed, hovered and disabled states. Sizes are reference pixels of the 1280 x 720
// canvas. The palette is the overlay's, so menus and platform dialogs look like one game.

#include "engine/overlay/overlay_style.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine::ui::style {

inline constexpr Color kAccent = overlay::kAccent;
inline constexpr Color kOnAccent = overlay::kAccentText;
inline constexpr Color kText = overlay::kText;
inline constexpr Color kTrack = overlay::Rgb(0x3A4150);
inline constexpr Color kHandle = overlay::kText;
inline constexpr Color kHandleShadow{0.0f, 0.0f, 0.0f, 0.35f};
inline constexpr Color kBoxBorder = overlay::Rgb(0xA9B1C0);
inline constexpr Color kBox = overlay::Rgb(0x262C38);
inline constexpr Color kFocusRing = overlay::Rgb(0xFFFFFF, 0.95f);
inline constexpr Color kRowHighlight = overlay::Rgb(0xFFFFFF, 0.16f);
inline constexpr Color kRowHighlightOnLight = overlay::Rgb(0x000000, 0.12f);

inline constexpr float kTrackHeight = 8.0f;
inline constexpr float kHandleSize = 30.0f;
inline constexpr float kBoxBorderWidth = 3.0f;
inline constexpr float kFocusRingWidth = 3.0f;
inline constexpr float kFocusRingGap = 3.0f;
inline constexpr float kRowPadding = 20.0f;
inline constexpr float kRowInset = 3.0f;
inline constexpr float kRowCorner = 6.0f;
inline constexpr float kCurrentRowBar = 5.0f;
// Parts of their box's height.
inline constexpr float kArrowSize = 0.36f;
inline constexpr float kCheckSize = 0.8f;
inline constexpr float kBoxCorner = 0.22f;

// What a widget's target graphic shows in a state. Hover and focus lighten a dark colour and
// darken a light one, so the change shows on white and on black alike.
Color Tint(const Color& color, SelectionState state);

// The wash over a dropdown row under the pointer or the keys: light on a dark list, dark on a light one.
Color RowHighlight(const Color& list);

// Multiplies the alpha of everything under a disabled widget (its label, its icon).
inline constexpr float kDisabledContentAlpha = 0.5f;

}  // namespace engine::ui::style
