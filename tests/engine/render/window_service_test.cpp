// The window in the frame loop: SDL events turned into quitting, pause notices, screen size,
// full screen, screenshots and input.

#include "engine/window/window_service.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/render/image_io.h"
#include "render_scene.h"

using namespace engine;
using namespace render_test;

namespace {

// Keeps the whole history of notices in arrival order, so a test sees a repeated or missing notice
// that a last-value flag would hide.
class PauseLog : public Component {
 public:
  std::vector<bool> notices;
  void OnApplicationPause(bool paused) override { notices.push_back(paused); }
};

class WindowEvents : public GlSceneTest {
 protected:
  // Queues the event under the fixture window's own id. SDL_PushEvent copies it, and the tests see
  // its effect after the next world->Step().
  void Push(Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    e.window.windowID = SDL_GetWindowID(window->sdlWindow());
    SDL_PushEvent(&e);
  }
  // Sends a key press with no matching release, so the key counts as held in later frames. The
  // repeat field stays zero, which makes every call a fresh press.
  void PushKey(SDL_Keycode key, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    e.key.windowID = SDL_GetWindowID(window->sdlWindow());
    SDL_PushEvent(&e);
  }
};

TEST_F(WindowEvents, ClosingTheWindowQuits) {
  // An ordinary frame first, so that the flag seen afterwards is due to SDL_QUIT.
  world->Step();
  EXPECT_FALSE(Application::isQuitting());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  world->Step();
  EXPECT_TRUE(Application::isQuitting());
}

TEST_F(WindowEvents, FocusAndMinimisingSendPauseAndResumeNotices) {
  auto* log = GameObject::Create("Listener")->AddComponent<PauseLog>();
  world->Step();
  struct Step {
    Uint8 event;
    std::vector<bool> after;
  };
  // Each row holds the full history so far, so the rows depend on their order. Losing focus while
  // minimised adds nothing, and restoring adds nothing until focus is back too.
  const Step steps[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, {true}},
      {SDL_WINDOWEVENT_FOCUS_GAINED, {true, false}},
      {SDL_WINDOWEVENT_MINIMIZED, {true, false, true}},
      {SDL_WINDOWEVENT_FOCUS_LOST, {true, false, true}},  // already paused
      {SDL_WINDOWEVENT_RESTORED, {true, false, true}},    // still without focus
      {SDL_WINDOWEVENT_FOCUS_GAINED, {true, false, true, false}},
  };
  for (const Step& s : steps) {
    Push(s.event);
    world->Step();
    // A Uint8 would print as a character, hence the int.
    EXPECT_EQ(log->notices, s.after) << "after window event " << int(s.event);
  }
}

TEST_F(WindowEvents, KeysReachTheInputModuleInTheSameFrame) {
  std::vector<Uint32> seen;
  PushKey(SDLK_w, SDL_SCANCODE_W);
  world->Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  // W was not released, so it is still held, but the press itself lasts one frame.
  world->Step();
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));

  // Another sink can be put in place; it sees every event.
  WindowService::Find()->SetEventSink([&](const SDL_Event& e) { seen.push_back(e.type); });
  PushKey(SDLK_a, SDL_SCANCODE_A);
  Push(SDL_WINDOWEVENT_FOCUS_LOST);
  world->Step();
  EXPECT_EQ(seen, (std::vector<Uint32>{SDL_KEYDOWN, SDL_WINDOWEVENT}));
}

TEST_F(WindowEvents, ResizingTheWindowResizesTheScreen) {
  SDL_SetWindowSize(window->sdlWindow(), 400, 300);
  // The display server may apply a new size some frames later, so the test waits for it instead of
  // stepping once.
  ASSERT_TRUE(world->StepUntil([] { return Screen::width() == 400; }, 60)) << Screen::width();
  EXPECT_EQ(Screen::height(), 300);
  EXPECT_EQ(Frame().width, 400);

  // Under a render resolution the screen keeps it while the window changes.
  Screen::SetResolution(360, 200, false);
  SDL_SetWindowSize(window->sdlWindow(), 300, 300);
  // Waits on the drawable, because the screen width is expected to stay at 360 and could not
  // signal the change.
  ASSERT_TRUE(world->StepUntil([&] { return window->drawableSize().width == 300; }, 60));
  world->Step();
  EXPECT_EQ(Screen::width(), 360);
  EXPECT_EQ(Screen::height(), 200);
}

TEST_F(WindowEvents, F11AndAltEnterToggleFullScreen) {
  EXPECT_FALSE(window->fullScreen());
  PushKey(SDLK_F11, SDL_SCANCODE_F11);
  world->Step();
  EXPECT_TRUE(window->fullScreen());
  EXPECT_TRUE(Screen::fullScreen());
  // Alt+Enter undoes what F11 did, so both shortcuts work on the same state.
  PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
  world->Step();
  EXPECT_FALSE(window->fullScreen());
  EXPECT_FALSE(Screen::fullScreen());
  PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN);  // Enter alone is the game's
  world->Step();
  EXPECT_FALSE(window->fullScreen());
}

TEST_F(WindowEvents, ScreenshotsAreFramesAtTheWindowSize) {
  Camera* camera = MakeCamera(Vec3::zero);
  camera->clearFlags = CameraClear::SolidColor;
  camera->backgroundColor = Color(0.2f, 0.4f, 0.6f, 1.0f);

  const auto asked = world->dataDir() / "asked.png";
  // A request with its own path takes no number: the first F12 below still writes
  // screenshot-1.png.
  renderer->RequestScreenshot(asked);
  world->Step();
  PushKey(SDLK_F12, SDL_SCANCODE_F12);
  world->Step();
  PushKey(SDLK_F12, SDL_SCANCODE_F12);
  world->Step();
  // A frame without a request. Together with the missing screenshot-3.png it shows that a request
  // is used up by one picture.
  world->Step();
  for (const auto& file : {asked, world->dataDir() / "screenshot-1.png", world->dataDir() / "screenshot-2.png"}) {
    SCOPED_TRACE(file.filename().string());
    const auto picture = LoadImage(file);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), Screen::width());
    EXPECT_EQ(picture->height(), Screen::height());
    const uint8_t* p = picture->pixels().data();
    EXPECT_TRUE(Near({p[0], p[1], p[2]}, camera->backgroundColor));
  }
  EXPECT_FALSE(std::filesystem::exists(world->dataDir() / "screenshot-3.png"));
}

// Run in a fresh process: SDL keeps video open in this one while the shared window lives.
bool OpensNoWindowWithoutADisplay() {
  testing_support::TestWorld world;
  KeepSdlOffTheSessionBus();
  setenv("DISPLAY", ":9876", 1);  // nobody serves this display
  // A driver forced through the environment could open a window without any display.
  unsetenv("SDL_VIDEODRIVER");
  const bool none = Window::Create({.hidden = true}) == nullptr;
  const auto lines = world.logs();
  // EXPECT_EXIT matches its pattern against stderr, so the log line has to be printed there.
  std::fprintf(stderr, "%s\n", lines.empty() ? "no log line" : lines[0].text.c_str());
  return none && lines.size() == 1 && lines[0].level == LogLevel::Error &&
         lines[0].text.rfind("No game window", 0) == 0;
}

// Uses no fixture, since WindowEvents works with a window that is already open.
TEST(Window, NoDisplayMeansNoWindowAndOneErrorLine) {
  // The threadsafe style runs the test binary again for the child instead of only forking, which
  // gives it an SDL with no video open.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(OpensNoWindowWithoutADisplay() ? 0 : 1), ::testing::ExitedWithCode(0), "No game window");
}

}  // namespace
