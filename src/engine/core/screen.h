#pragma once
// The drawable surface: its size in pixels and the display settings the game can change.
// Screen coordinates are pixels with the origin at the bottom-left corner, y pointing up.
//
// On the desktop a resolution the game asks for is a render resolution: the game draws at that
// size and the window shows the picture scaled to fit, with black bars where its shape differs.
// The window mode stays the player's.

#include <optional>

namespace engine {

struct Resolution {
  int width = 1280;
  int height = 720;
};

// A rectangle of whole pixels, from its bottom-left corner.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// Where a picture of `picture` pixels lands when scaled to fit `surface` keeping its shape: as
// large as fits, centred, the rest left to the bars. Empty when either size is empty.
ScreenRect FitPicture(Resolution picture, Resolution surface);

class Screen {
 public:
  // The size the game draws at: the render resolution when one is set, else the drawable's.
  static int width();
  static int height();
  static float dpi();
  static bool fullScreen();
  // From now on the game draws at width × height. `fullScreen` is remembered for the game to read;
  // the window backend reports the window's real mode back, which the player alone changes.
  static void SetResolution(int width, int height, bool fullScreen);
  // The size the game draws at, as a resolution.
  static Resolution currentResolution();
  // The render resolution the game set, if any.
  static std::optional<Resolution> renderResolution();

  // Set by the window backend when the drawable size changes and no render resolution is set (and
  // by tests and a new engine): the game draws at this size, 1:1, and a render resolution ends.
  static void SetSize(int width, int height, float dpi = 96.0f);
  // Set by the window backend: the window's mode and pixel density, whatever the game asked for.
  static void ReportWindow(bool fullScreen, float dpi);
};

}  // namespace engine
