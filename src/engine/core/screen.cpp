#include "engine/core/screen.h"

namespace engine {
namespace {

struct ScreenState {
  int width = 1280;
  int height = 720;
  float dpi = 96.0f;
  bool fullScreen = false;
  Resolution requested;
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }
bool Screen::fullScreen() { return State().fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  if (width <= 0 || height <= 0) return;
  State().requested = {width, height};
  State().fullScreen = fullScreen;
}

Resolution Screen::currentResolution() { return State().requested; }

void Screen::SetSize(int width, int height, float dpi) {
  if (width <= 0 || height <= 0) return;
  State().width = width;
  State().height = height;
  State().dpi = dpi;
}

}  // namespace engine
