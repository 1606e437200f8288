/*
 * Keeps the drawable's size, pixel density and mode in one shared state, with an optional render
 * resolution laid over the size. While that is set, width and height report it; SetSize drops it
 * again. FitPicture is separate from this state and only computes where a scaled picture lands.
 */
#include "engine/core/screen.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct ScreenState {
  int width = 1280;
  int height = 720;
  float dpi = 96.0f;
  bool fullScreen = false;
  std::optional<Resolution> render;
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

ScreenRect FitPicture(Resolution picture, Resolution surface) {
  if (picture.width <= 0 || picture.height <= 0 || surface.width <= 0 || surface.height <= 0) return {};
  // The smaller ratio wins so that both sides fit. A 1280x720 picture on a 1000x1000 surface gets
  // min(0.78125, 1.389), giving a width of 1000 and a height of 562.5, rounded to 563.
  const double scale = std::min(static_cast<double>(surface.width) / picture.width,
                                static_cast<double>(surface.height) / picture.height);
  // The side that fills the surface is taken whole, so rounding never leaves a one-pixel bar there.
  const int width = std::clamp(static_cast<int>(std::lround(picture.width * scale)), 1, surface.width);
  // The lower bound of 1 keeps a very flat picture visible when its height would round to 0.
  const int height = std::clamp(static_cast<int>(std::lround(picture.height * scale)), 1, surface.height);
  // Integer halving puts an odd spare pixel at the top or right: 437 spare rows leave 218 below
  // and 219 above.
  return {(surface.width - width) / 2, (surface.height - height) / 2, width, height};
}

int Screen::width() { return State().render ? State().render->width : State().width; }
int Screen::height() { return State().render ? State().render->height : State().height; }
float Screen::dpi() { return State().dpi; }
bool Screen::fullScreen() { return State().fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  if (width <= 0 || height <= 0) return;
  State().render = Resolution{width, height};
  State().fullScreen = fullScreen;
}

Resolution Screen::currentResolution() { return {width(), height()}; }

std::optional<Resolution> Screen::renderResolution() { return State().render; }

void Screen::SetSize(int width, int height, float dpi) {
  if (width <= 0 || height <= 0) return;
  State().width = width;
  State().height = height;
  State().dpi = dpi;
  State().render.reset();
}

void Screen::ReportWindow(bool fullScreen, float dpi) {
  State().fullScreen = fullScreen;
  // A density of zero or less counts as unknown and keeps the last value, while the mode is still
  // taken.
  if (dpi > 0.0f) State().dpi = dpi;
}

}  // namespace engine
