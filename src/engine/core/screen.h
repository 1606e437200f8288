#pragma once
// The drawable surface: its size in pixels and the display settings the game can change.
// Screen coordinates are pixels with the origin at the bottom-left corner, y pointing up.

namespace engine {

struct Resolution {
  int width = 1280;
  int height = 720;
};

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static bool fullScreen();
  // Asks for a render resolution; the window backend decides how it meets the real window.
  static void SetResolution(int width, int height, bool fullScreen);
  static Resolution currentResolution();

  // Set by the window backend when the drawable size changes (and by tests).
  static void SetSize(int width, int height, float dpi = 96.0f);
};

}  // namespace engine
