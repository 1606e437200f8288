#pragma once
// Keys and mouse buttons by position on a US keyboard layout. Mouse buttons are keys too, so edges,
// held state and "any key" treat them alike.

namespace engine {

// clang-format off
enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Space, Escape, Return, Backspace, Tab, Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  // Left, right, middle.
  Mouse0, Mouse1, Mouse2,
};
// clang-format on

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Mouse2) + 1;
inline constexpr int kMouseButtonCount = 3;

}  // namespace engine
