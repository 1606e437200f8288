/*
 * Compile-time colours, font sizes and dimensions for building and animating the overlay's
 * widgets. Colours are written as hex values and turned into floats by one helper, with opacity
 * given separately.
 */
#pragma once
// The overlay's look. Sizes are reference pixels of the 1280 x 720 canvas.

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace engine::overlay {

// Alpha comes only from the second argument; bits above the low 24 are ignored. 0xF2A81D gives
// 242/255, 168/255 and 29/255, about 0.95, 0.66 and 0.11.
constexpr ui::Color Rgb(unsigned hex, float alpha = 1.0f) {
  return {static_cast<float>((hex >> 16) & 0xFFu) / 255.0f, static_cast<float>((hex >> 8) & 0xFFu) / 255.0f,
          static_cast<float>(hex & 0xFFu) / 255.0f, alpha};
}

inline constexpr ui::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr ui::Color kPanel = Rgb(0x1E2430);
inline constexpr ui::Color kToast = Rgb(0x1E2430, 0.92f);
inline constexpr ui::Color kText = Rgb(0xF4F6FA);
inline constexpr ui::Color kAccent = Rgb(0xF2A81D);  // the game's amber
inline constexpr ui::Color kAccentText = Rgb(0x1A1D24);
inline constexpr ui::Color kSecondary = Rgb(0x5A6272);

inline constexpr int kToastFont = 24;
inline constexpr int kDialogTitleFont = 32;
inline constexpr int kDialogMessageFont = 26;
inline constexpr int kButtonFont = 26;
inline constexpr int kPanelTitleFont = 44;
inline constexpr int kPanelLineFont = 28;
inline constexpr int kCountdownFont = 34;
inline constexpr int kMinFont = 16;  // long texts shrink down to this, never below

inline constexpr Vector2 kDialogSize{640.0f, 340.0f};
// Two buttons side by side with one gap take 220 + 24 + 220 = 464 of the dialog's 640; three would
// need 708.
inline constexpr Vector2 kButtonSize{220.0f, 64.0f};
inline constexpr float kButtonGap = 24.0f;
inline constexpr float kToastHeight = 60.0f;
inline constexpr float kToastBottom = 96.0f;
inline constexpr int kSpinnerDots = 8;
inline constexpr float kSpinnerRadius = 36.0f;
inline constexpr float kBoxCorner = 18.0f;
inline constexpr float kButtonCorner = 12.0f;
// One full turn per second.
inline constexpr float kSpinnerDegreesPerSecond = 360.0f;

}  // namespace engine::overlay
