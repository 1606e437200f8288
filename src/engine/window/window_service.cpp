/*
 * Runs the window's share of each frame. BeginFrame drains SDL's queue: Handle deals with
 * quitting, pausing, resizing and shortcuts, then MapPointer may rewrite the event or hold it back
 * before the sink, which Install connects to the input source. Render sleeps for as long as the
 * pacer says and tells the engine how long that took. Screen is the state shared with the game:
 * ReportSize writes the window's size and mode to it, and MapPointer reads the render resolution
 * from it.
 */
#include "engine/window/window_service.h"

#include <cmath>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input_service.h"
#include "engine/input/sdl_input_source.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/render_service.h"

namespace engine {

WindowService::WindowService(std::shared_ptr<Window> window) : window_(std::move(window)) {
  // A new engine starts from a default screen size; the window knows the real one.
  ReportSize();
}

bool WindowService::Install(Engine& engine, std::shared_ptr<Window> window) {
  if (!window) return false;
  // Made before anything is added to the engine, so a failure here leaves the engine as it was.
  auto backend = GlRenderBackend::Create(window);
  if (!backend) return false;
  auto service = std::make_unique<WindowService>(window);
  // Taken before the move, which empties `service`; the engine owns the object from then on.
  WindowService* raw = service.get();
  engine.AddService(std::move(service));
  if (auto* renderer = engine.GetService<RenderService>()) {
    renderer->SetBackend(std::move(backend));
  } else {
    engine.AddService(std::make_unique<RenderService>(std::move(backend)));
  }
  // Game controllers and their motion sensors are announced to the input source through SDL's events.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
    // Not fatal: installation goes on and still succeeds without controllers.
    Log::Info(std::string("Game controllers are not available: ") + SDL_GetError());
  }
  InputService::Get().SetSource(std::make_unique<SdlInputSource>());
  // The source is looked up for each event instead of captured, so replacing it later leaves no
  // dangling pointer here.
  raw->SetEventSink([](const SDL_Event& e) {
    if (auto* source = InputService::Get().sourceAs<SdlInputSource>()) source->HandleEvent(e);
  });
  return true;
}

WindowService* WindowService::Find() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetService<WindowService>() : nullptr;
}

void WindowService::BeginFrame() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Comes before the sink, so when the sink sees a size change, ReportSize has already run.
    Handle(e);
    if (MapPointer(e) && sink_) sink_(e);
  }
  // The game may have asked for another window mode; the window keeps the player's.
  if (Screen::fullScreen() != window_->fullScreen()) Screen::ReportWindow(window_->fullScreen(), window_->dpi());
}

void WindowService::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      Application::Quit();
      break;
    case SDL_WINDOWEVENT:
      WindowEvent(e.window);
      break;
    case SDL_KEYDOWN: {
      // Holding F11 would otherwise flip the mode back and forth. Repeats still go on to the sink.
      if (e.key.repeat) break;
      const SDL_Keycode key = e.key.keysym.sym;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) ToggleFullScreen();
      if (key == SDLK_F12) SaveScreenshot();
      break;
    }
    default:
      break;
  }
}

void WindowService::WindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimised_ = false;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      ReportSize();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      Application::Quit();
      break;
    default:
      break;
  }
  // Focus and minimising are joined into one state, and a notice goes out only when it changes.
  // Losing focus and then being minimised gives one pause; the resume waits until both are undone.
  const bool paused = !focused_ || minimised_;
  if (paused != paused_) {
    paused_ = paused;
    if (Engine* engine = Engine::Current()) engine->NotifyPause(paused);
  }
}

void WindowService::ReportSize() {
  if (!Screen::renderResolution()) {
    const Resolution size = window_->drawableSize();
    Screen::SetSize(size.width, size.height, window_->dpi());
  }
  Screen::ReportWindow(window_->fullScreen(), window_->dpi());
}

void WindowService::ToggleFullScreen() {
  window_->SetFullScreen(!window_->fullScreen());
  // Reads the mode back from the window, so a refused change is reported as it really is.
  ReportSize();
}

// Converts window points to drawable pixels, then to picture pixels, then to the units the input
// module expects. Without a render resolution the event passes untouched.
bool WindowService::MapPointer(SDL_Event& e) const {
  const std::optional<Resolution> picture = Screen::renderResolution();
  if (!picture) return true;
  int pointsWide = 0, pointsHigh = 0;
  SDL_GetWindowSize(window_->sdlWindow(), &pointsWide, &pointsHigh);
  const Resolution drawable = window_->drawableSize();
  const ScreenRect fit = FitPicture(*picture, drawable);
  // These sizes are divisors below; with nothing to divide by, the event passes unchanged.
  if (pointsWide <= 0 || pointsHigh <= 0 || fit.width <= 0) return true;

  // Window points (y down) to the picture's pixels (y down).
  const float pixelsPerPointX = static_cast<float>(drawable.width) / static_cast<float>(pointsWide);
  const float pixelsPerPointY = static_cast<float>(drawable.height) / static_cast<float>(pointsHigh);
  // fit.y counts from the bottom edge while pointers count from the top: in a drawable 1080 high,
  // a fit of height 800 at y 100 has its top at 180.
  const float top = static_cast<float>(drawable.height - fit.y - fit.height);
  const float pictureX = static_cast<float>(picture->width) / static_cast<float>(fit.width);
  const float pictureY = static_cast<float>(picture->height) / static_cast<float>(fit.height);
  const auto onPicture = [&](float x, float y) {
    return ScreenRect{0, 0, picture->width, picture->height}.Contains(x, y);
  };
  // Take 1280 points across 2560 pixels and a picture 640 wide, fitted 1920 wide at x 320. Point
  // 400 is pixel 800, which is 480 into the fit and so picture x 160.
  const auto toPictureX = [&](float x) { return (x * pixelsPerPointX - static_cast<float>(fit.x)) * pictureX; };
  const auto toPictureY = [&](float y) { return (y * pixelsPerPointY - top) * pictureY; };
  // The input module scales window points by Screen's size over the window's, as if the picture
  // filled the window; positions are handed over in those units.
  const float backX = static_cast<float>(pointsWide) / static_cast<float>(picture->width);
  const float backY = static_cast<float>(pointsHigh) / static_cast<float>(picture->height);
  // Movements, in the same units, grow by how much smaller the picture is than the window.
  const float stretchX = static_cast<float>(drawable.width) / static_cast<float>(fit.width);
  const float stretchY = static_cast<float>(drawable.height) / static_cast<float>(fit.height);
  const auto round = [](float v) { return static_cast<Sint32>(std::lround(v)); };

  switch (e.type) {
    case SDL_MOUSEMOTION: {
      const float x = toPictureX(static_cast<float>(e.motion.x)), y = toPictureY(static_cast<float>(e.motion.y));
      // In the example above backX is 1280 / 640 = 2, so picture x 160 is handed over as 320.
      e.motion.x = round(x * backX);
      e.motion.y = round(y * backY);
      // With that fit stretchX is 2560 / 1920, so a movement of 30 points becomes 40.
      e.motion.xrel = round(static_cast<float>(e.motion.xrel) * stretchX);
      e.motion.yrel = round(static_cast<float>(e.motion.yrel) * stretchY);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const float x = toPictureX(static_cast<float>(e.button.x)), y = toPictureY(static_cast<float>(e.button.y));
      e.button.x = round(x * backX);
      e.button.y = round(y * backY);
      // A release passes even on the bars; otherwise a button pressed on the picture and let go
      // outside it would stay held.
      return e.type == SDL_MOUSEBUTTONUP || onPicture(x, y);
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Fingers come as fractions of the window and go on as fractions of the picture.
      const float x = toPictureX(e.tfinger.x * static_cast<float>(pointsWide));
      const float y = toPictureY(e.tfinger.y * static_cast<float>(pointsHigh));
      e.tfinger.x = x / static_cast<float>(picture->width);
      e.tfinger.y = y / static_cast<float>(picture->height);
      e.tfinger.dx *= stretchX;
      e.tfinger.dy *= stretchY;
      // Only a new touch is refused on the bars. A finger already down may slide onto them and
      // lift there, with fractions below 0 or above 1.
      return e.type != SDL_FINGERDOWN || onPicture(x, y);
    }
    default:
      return true;
  }
}

std::filesystem::path WindowService::SaveScreenshot() {
  const std::filesystem::path folder = Application::persistentDataPath();
  std::filesystem::path file;
  std::error_code ec;
  for (int n = 1;; ++n) {
    file = folder / ("screenshot-" + std::to_string(n) + ".png");
    // With an error code given, exists returns false on failure instead of throwing, so the search
    // ends there too.
    if (!std::filesystem::exists(file, ec)) break;
  }
  RenderService::Get().RequestScreenshot(file);
  return file;
}

void WindowService::Render() {
  const auto wait =
      pacer_.Delay(FramePacer::Clock::now(), Time::targetFrameRate(), window_->vsync(), window_->refreshRate());
  if (wait <= FramePacer::Clock::duration::zero()) return;
  const auto start = FramePacer::Clock::now();
  std::this_thread::sleep_for(wait);
  // Passes on the measured time, not `wait`, because sleep_for may last longer than asked.
  if (Engine* engine = Engine::Current()) engine->AddWaitTime(FramePacer::Clock::now() - start);
}

}  // namespace engine
