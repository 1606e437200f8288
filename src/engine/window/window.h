#pragma once
// The game window: an SDL2 window with an OpenGL ES 3.0 context (desktop GL 3.3 core where ES is
// not offered), double-buffered with a depth buffer, high-DPI aware, resizable.
//
// Create fails cleanly (null and one line) when there is no display, so the game can run headless
// instead. SDL's off-screen and dummy video drivers count as no display unless they were asked for
// by name in SDL_VIDEODRIVER; with none of DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER set, SDL is
// not even asked (its drivers would complain on the terminal).

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/core/screen.h"
#include "engine/render/gl/gl_surface.h"

namespace engine {

struct WindowSettings {
  std::string title = "Highway Throttle";
  // In window points; the drawable may have more pixels on high-density screens.
  int width = 1280;
  int height = 720;
  bool fullScreen = false;
  bool vsync = true;
  // Never shown (tests, benchmarks, screenshots made without a player watching).
  bool hidden = false;
};

class Window : public GlSurface {
 public:
  // Null when no window can be had. Where there is no display to open one on, the reason goes to
  // `noDisplay` when given (the caller says it as it sees fit) and is an error line otherwise; a
  // display that gives no GL context is always an error line.
  static std::shared_ptr<Window> Create(const WindowSettings& settings = {}, std::string* noDisplay = nullptr);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool isGles() const override { return gles_; }
  void SwapBuffers() override;

  SDL_Window* sdlWindow() const { return window_; }
  Resolution drawableSize() const override;
  float dpi() const;
  // Display refresh rate in Hz; 0 when SDL does not know it.
  int refreshRate() const;
  bool vsync() const { return vsync_; }
  // "OpenGL ES 3.2 Mesa 22.3.6 on llvmpipe (LLVM 15.0.6, 256 bits)" and the like.
  const std::string& description() const { return description_; }

  // Desktop full screen (the desktop's resolution, no mode switch), or back to the window.
  bool fullScreen() const;
  void SetFullScreen(bool fullScreen);

 private:
  Window() = default;
  bool Open(const WindowSettings& settings, bool gles);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool gles_ = true;
  bool vsync_ = false;
  std::string description_;
};

}  // namespace engine
