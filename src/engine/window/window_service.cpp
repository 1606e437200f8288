#include "engine/window/window_service.h"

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

WindowService::WindowService(std::shared_ptr<Window> window)
    : window_(std::move(window)), requested_(Screen::currentResolution()), requestedFullScreen_(Screen::fullScreen()) {
  // A new engine starts from a default screen size; the window knows the real one.
  ReportSize();
  // The window's own state is the starting point; only later requests change it.
  if (window_->fullScreen() != requestedFullScreen_) {
    Screen::SetResolution(requested_.width, requested_.height, window_->fullScreen());
    requestedFullScreen_ = window_->fullScreen();
  }
}

bool WindowService::Install(Engine& engine, std::shared_ptr<Window> window) {
  if (!window) return false;
  auto backend = GlRenderBackend::Create(window);
  if (!backend) return false;
  auto service = std::make_unique<WindowService>(window);
  WindowService* raw = service.get();
  engine.AddService(std::move(service));
  if (auto* renderer = engine.GetService<RenderService>()) {
    renderer->SetBackend(std::move(backend));
  } else {
    engine.AddService(std::make_unique<RenderService>(std::move(backend)));
  }
  // Game controllers and their motion sensors are announced to the input source through SDL's events.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
    Log::Info(std::string("Game controllers are not available: ") + SDL_GetError());
  }
  InputService::Get().SetSource(std::make_unique<SdlInputSource>());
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
    Handle(e);
    if (sink_) sink_(e);
  }
  FollowScreenRequests();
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
  const bool paused = !focused_ || minimised_;
  if (paused != paused_) {
    paused_ = paused;
    if (Engine* engine = Engine::Current()) engine->NotifyPause(paused);
  }
}

void WindowService::ReportSize() {
  const Resolution size = window_->drawableSize();
  Screen::SetSize(size.width, size.height, window_->dpi());
}

void WindowService::ToggleFullScreen() {
  const bool fullScreen = !window_->fullScreen();
  window_->SetFullScreen(fullScreen);
  requestedFullScreen_ = fullScreen;
  Screen::SetResolution(requested_.width, requested_.height, fullScreen);
  ReportSize();
}

void WindowService::FollowScreenRequests() {
  const Resolution asked = Screen::currentResolution();
  if (Screen::fullScreen() != requestedFullScreen_) {
    requestedFullScreen_ = Screen::fullScreen();
    window_->SetFullScreen(requestedFullScreen_);
    ReportSize();
  }
  if (asked.width != requested_.width || asked.height != requested_.height) {
    requested_ = asked;
    window_->Resize(asked.width, asked.height);
    ReportSize();
  }
}

std::filesystem::path WindowService::SaveScreenshot() {
  const std::filesystem::path folder = Application::persistentDataPath();
  std::filesystem::path file;
  std::error_code ec;
  for (int n = 1;; ++n) {
    file = folder / ("screenshot-" + std::to_string(n) + ".png");
    if (!std::filesystem::exists(file, ec)) break;
  }
  RenderService::Get().RequestScreenshot(file);
  return file;
}

void WindowService::Render() {
  const auto wait =
      pacer_.Delay(FramePacer::Clock::now(), Time::targetFrameRate(), window_->vsync(), window_->refreshRate());
  if (wait > FramePacer::Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

}  // namespace engine
