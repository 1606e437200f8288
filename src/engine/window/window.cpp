/*
 * Opens SDL video, a window and a GL context, and closes them together. Create rules out a missing
 * display, then has Open try OpenGL ES and, if that fails, desktop GL. Open either leaves a usable
 * window and context or sets both handles back to null, so the second try starts from nothing.
 * Size, density, refresh rate and full-screen state are asked of SDL on each call, while Open
 * records the vsync result and the description once.
 */
#include "engine/window/window.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

// SDL falls back to these when it finds no display; a window there is never seen by anyone.
bool IsInvisibleDriver(const char* driver) {
  if (!driver) return true;
  if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return !asked || std::strcmp(asked, driver) != 0;
}

// A variable that is set but empty counts as not set.
bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// Must run before SDL_CreateWindow, which picks the pixel format from these attributes. The reset
// clears what an earlier attempt asked for.
void RequestContext(bool gles) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

// glGetString can return null, which a std::string must not be built from.
std::string GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "?";
}

}  // namespace

std::shared_ptr<Window> Window::Create(const WindowSettings& settings, std::string* noDisplay) {
  const auto none = [noDisplay](const std::string& why) -> std::shared_ptr<Window> {
    if (noDisplay) {
      *noDisplay = why;
    } else {
      Log::Error("No game window: " + why);
    }
    return nullptr;
  };
  if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER")) {
    return none("there is no display to open it on");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return none(std::string("SDL video could not start (") + SDL_GetError() + ")");
  if (IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
    // No Window exists yet whose destructor would undo the SDL_InitSubSystem above, so it is
    // undone here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return none("there is no display to open it on");
  }
  // From here the Window owns the video subsystem: its destructor quits it, on failure as well.
  std::shared_ptr<Window> window(new Window());
  if (window->Open(settings, true) || window->Open(settings, false)) {
    Log::Info("Game window open: " + window->description_);
    return window;
  }
  Log::Error(std::string("No game window: neither an OpenGL ES 3.0 nor a desktop GL 3.3 context could be made (") +
             SDL_GetError() + ")");
  return nullptr;  // the destructor closes SDL video again
}

bool Window::Open(const WindowSettings& settings, bool gles) {
  RequestContext(gles);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (settings.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(settings.width, 1), std::max(settings.height, 1), flags);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  // The context must also really be what was asked for; some drivers hand out less.
  const int version = context_ ? epoxy_gl_version() : 0;
  // epoxy gives the version as ten times major plus minor, so 3.3 is 33. The context test comes
  // first because the epoxy queries need a current context.
  const bool usable = context_ && epoxy_is_desktop_gl() != gles && version >= (gles ? 30 : 33);
  if (!usable) {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    return false;
  }
  gles_ = gles;
  // True only if SDL accepted the interval; a refused vsync is recorded as off, so frame pacing
  // does not count on the display.
  vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!settings.vsync) SDL_GL_SetSwapInterval(0);
  description_ = GlString(GL_VERSION) + " on " + GlString(GL_RENDERER);
  Screen::SetSize(drawableSize().width, drawableSize().height, dpi());
  return true;
}

// The context goes before its window, and both before the subsystem. The handles are null when
// both attempts in Create failed.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

Resolution Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

// Falls back to 96 when the display is unknown, the query fails or the density is not positive.
float Window::dpi() const {
  float ddpi = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0.0f) return 96.0f;
  return ddpi;
}

int Window::refreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

// The desktop flag contains the plain full-screen bit, so a nonzero result covers either kind of
// full screen.
bool Window::fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::SetFullScreen(bool fullScreen) {
  if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Error(std::string("The window could not change to ") + (fullScreen ? "full screen" : "windowed") + ": " +
               SDL_GetError());
  }
}

}  // namespace engine
