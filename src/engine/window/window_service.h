#pragma once
// The window in the frame loop. At the start of every frame it pumps SDL's events:
// - closing the window quits through Application::Quit;
// - losing focus or being minimised sends the pause notice, getting both back the resume notice;
// - a new drawable size goes to Screen::SetSize, unless the game set a render resolution: that
//   stays, and the renderer fits the picture into the new size;
// - F11 and Alt+Enter toggle desktop full screen; F12 saves "screenshot-<n>.png" (the first free n)
//   in the data folder;
// - every event, these included, then goes to the event sink (the input module's SDL source,
//   which also needs focus changes to cancel touches). Under a render resolution, pointer
//   positions are first mapped onto the picture's pixels, and presses on the black bars around it
//   are not passed on.
// A render resolution never resizes the window, and the game's full-screen flag is not applied:
// the window's size and mode are the player's, and Screen reports the real mode back.
// At the rendering point it waits out the rest of the frame when
// Time::targetFrameRate() asks for fewer frames than vsync gives (frame_pacer.h). The renderer
// draws and presents the frame itself.

#include <SDL2/SDL.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/engine_service.h"
#include "engine/core/screen.h"
#include "engine/window/frame_pacer.h"
#include "engine/window/window.h"

namespace engine {

class Engine;

class WindowService : public EngineService {
 public:
  explicit WindowService(std::shared_ptr<Window> window);

  // Puts the window to work in `engine`: this service, the GL renderer (replacing a headless
  // one, keeping its cameras and settings) and the SDL input source fed by the event sink.
  // Install it before the first frame, so events reach the input module in the frame they come.
  // False, with one error line, when the GL renderer cannot start on this window; the renderer
  // then stays headless and the window is not installed.
  static bool Install(Engine& engine, std::shared_ptr<Window> window);
  static WindowService* Find();

  Window& window() { return *window_; }
  void SetEventSink(std::function<void(const SDL_Event&)> sink) { sink_ = std::move(sink); }

  void ToggleFullScreen();
  // Asks the renderer for a screenshot of the next frame in the data folder; returns its path.
  std::filesystem::path SaveScreenshot();

  void BeginFrame() override;
  void Render() override;

 private:
  void Handle(const SDL_Event& e);
  void WindowEvent(const SDL_WindowEvent& e);
  void ReportSize();
  // Rewrites a pointer event for the render resolution; false for a press on the bars.
  bool MapPointer(SDL_Event& e) const;

  std::shared_ptr<Window> window_;
  std::function<void(const SDL_Event&)> sink_;
  FramePacer pacer_;
  bool focused_ = true;
  bool minimised_ = false;
  bool paused_ = false;
};

}  // namespace engine
