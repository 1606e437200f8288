#include "app/runner.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <future>
#include <memory>

#include "app/demo_rider.h"
#include "app/run_report.h"
#include "app/startup_phases.h"
#include "content/framework_scenes.h"
#include "content/level_theme.h"
#include "content/scene_registry.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/fatal_error_hook.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/net/web_service.h"
#include "engine/render/render_service.h"
#include "engine/store/player_prefs.h"
#include "engine/window/window.h"
#include "engine/window/window_service.h"
#include "framework/deployment.h"
#include "framework/plugin_manager.h"
#include "menus/take_in_game.h"
#include "platform/ad_sandbox.h"
#include "platform/network_reachability.h"
#include "platform/store_launcher.h"
#include "ride/ride_stats.h"

namespace app {
namespace {

constexpr long long kDefaultHeadlessFrames = 600;
// Three minutes of riding at 60 frames a second.
constexpr long long kDefaultDemoFrames = 10800;
// The player's render scale (float, 0.25…1; absent: 1), for machines too slow for the whole window.
constexpr const char* kRenderScaleKey = "RenderScale";

void StorePrefs(const std::vector<PrefSetting>& prefs) {
  for (const auto& p : prefs) {
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, int>) {
            engine::PlayerPrefs::SetInt(p.key, v);
          } else if constexpr (std::is_same_v<V, float>) {
            engine::PlayerPrefs::SetFloat(p.key, v);
          } else {
            engine::PlayerPrefs::SetString(p.key, v);
          }
        },
        p.value);
  }
  if (!prefs.empty()) engine::PlayerPrefs::Save();
}

// The deployment's addresses, or one operations server's; and how the run is to start.
void SetUpFramework(const Options& options, bool headless, const std::string& firstScene) {
  framework::Deployment deployment = framework::Deployment::LoadPacked();
  if (!options.opsUrl.empty()) deployment.PointAt(options.opsUrl);
  // Headless runs reach no network unless they are given a server.
  deployment.offline = options.offline || (headless && options.opsUrl.empty());
  deployment.firstSceneOverride = firstScene;
  const std::string& probe = deployment.ProbeURL;
  const size_t hostStart = probe.find("://");
  if (hostStart != std::string::npos) {
    const size_t from = hostStart + 3;
    platform::NetworkReachability::SetServerHost(probe.substr(from, probe.find_first_of(":/", from) - from));
  }
  if (deployment.offline) platform::NetworkReachability::Override(platform::NetworkReachability::State::NotReachable);
  platform::StoreLauncher::SetWebHost(deployment.StoreWebHost);
  framework::Deployment::SetCurrent(std::move(deployment));
  // A scene asked for by name is where the player wants to be, not the first-launch ride.
  if (!firstScene.empty()) menus::TakeInGame::skipFirstRide = true;
}

// The title menu's start asks for the first interstitial and rewarded video; a run sent past it
// asks the same when its scene first opens, so WATCH after a crash has a video on its way.
void AskForTheFirstAdsIn(const std::string& firstScene) {
  if (firstScene.empty()) return;
  auto asked = std::make_shared<bool>(false);
  engine::SceneManager::AddSceneLoaded([firstScene, asked](const engine::SceneInfo& scene) {
    if (*asked || scene.name != firstScene) return;
    *asked = true;
    if (framework::PluginManager* hub = framework::PluginManager::Instance.get()) {
      hub->RequestInterstitial();
      hub->RequestRewardedVideoAd();
    }
  });
}

}  // namespace

int Run(const Options& options) {
  StartupPhases startup;
  engine::LogLevel level = engine::LogLevel::Info;
  engine::Log::ParseLevel(options.logLevel, level);
  engine::Log::SetStderrLevel(level);
  // A run that dies leaves its report for the crash-report service and the next start.
  engine::FatalErrorHook::Install();

  // A player gets a window; without a display the same game runs headless.
  std::shared_ptr<engine::Window> window;
  std::string noDisplay;
  if (!options.headless) window = engine::Window::Create({}, &noDisplay);
  const bool headless = !window;
  startup.Mark(headless ? "no window" : "window");
  if (!noDisplay.empty()) {
    // Without a display make play's ride is the one asked for, not a failure; the sound device
    // stays closed with the window.
    if (options.demoWithoutWindow) {
      engine::Log::Info("No game window (" + noDisplay + "): a headless ride on autopilot, without sound");
    } else {
      engine::Log::Error("No game window: " + noDisplay + "; the game runs headless");
    }
  }
  if (headless && !options.screenshot.empty()) {
    std::fprintf(stderr, "highway-throttle: --screenshot needs a window, and none could be opened\n");
    return 2;
  }

  engine::EngineConfig config;
  config.dataDir = options.dataDir;
  // Headless runs advance a fixed clock so they repeat exactly; a window follows real time.
  config.fixedFrameTime = headless ? options.fixedDt : 0.0;
  // The sound device opens while the renderer and the game start.
  std::future<std::unique_ptr<engine::AudioBackend>> soundDevice;
  if (window) soundDevice = engine::AudioSystem::OpenDeviceInBackground();
  engine::Engine engine(std::move(config));
  startup.Mark("engine");
  if (window) {
    if (!engine::WindowService::Install(engine, window)) return 1;
    startup.Mark("renderer");
  } else {
    // Nothing is drawn, so no frame is built either.
    engine::RenderService::Get().SetBuildsFramesWithoutDrawing(false);
  }

  const unsigned seed = options.seed ? *options.seed : static_cast<unsigned>(std::time(nullptr));
  engine::Random::InitState(seed);
  // The ad networks draw from streams of their own, so ads never shift the game's draws.
  platform::AdSandbox::SetSeed(seed);
  StorePrefs(options.prefs);
  if (window) {
    const float stored = engine::PlayerPrefs::GetFloat(kRenderScaleKey, 1.0f);
    engine::RenderService::Get().SetRenderScale(options.renderScale.value_or(stored));
  }
  content::RegisterScenes();

  // Without a window, make play's run becomes a headless ride on autopilot.
  const bool demo = options.demo || (options.demoWithoutWindow && headless);
  if (demo) RideEveryRideOnAutopilot();
  // The framework always starts first; the demo then rides, with no scene asked for in the first
  // ride rather than the menus.
  const std::string first = options.scene.empty() && demo ? std::string(content::kLevel1) : options.scene;
  if (!first.empty() && !engine::SceneManager::IsRegistered(first)) {
    std::fprintf(stderr, "highway-throttle: there is no scene named '%s'\n", first.c_str());
    return 2;
  }
  if (first == content::kStartScene || first == content::kBaseScene) {
    std::fprintf(stderr, "highway-throttle: '%s' is one of the framework's own scenes; name a scene of the game\n",
                 first.c_str());
    return 2;
  }
  SetUpFramework(options, headless, first);
  AskForTheFirstAdsIn(first);
  // A headless run given a server talks to a real network: each frame then stands for up to its
  // own length of real time while a request is out, so the framework's time-outs keep their meaning.
  if (headless && !options.opsUrl.empty()) engine::WebService::Of(engine).SetNetworkWaitPerFrame(options.fixedDt);
  engine::SceneManager::LoadScene(0);
  startup.Mark("game set-up");
  if (soundDevice.valid()) {
    // Sound on the player's device; without one the null backend keeps the game going silently.
    engine::AudioSystem::InstallOpened(soundDevice.get());
    startup.Mark("waiting for the sound device");
  }
  // The first scene of the game proper: the title menu, or the one asked for.
  const framework::Deployment& deployment = framework::Deployment::Current();
  const std::string titleScene =
      deployment.firstSceneOverride.empty() ? deployment.NextScene : deployment.firstSceneOverride;

  // A windowed run lasts until the player quits, unless a number of frames was asked for.
  const long long headlessFrames = demo ? kDefaultDemoFrames : kDefaultHeadlessFrames;
  const long long frames = options.frames.value_or(headless ? headlessFrames : -1);
  FrameTimeStats frameTimes;
  long long ran = 0;
  while ((frames < 0 || ran < frames) && !engine.quitRequested()) {
    // The last frame of a counted run is the one the screenshot shows.
    if (!options.screenshot.empty() && ran + 1 == frames)
      engine::RenderService::Get().RequestScreenshot(options.screenshot);
    const auto start = std::chrono::steady_clock::now();
    engine.Frame();
    frameTimes.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    ++ran;
    startup.AfterFrame(engine::SceneManager::GetActiveScene().name, titleScene, ran);
  }
  if (!options.screenshot.empty() && ran != frames) {
    // Quit before the count (or no count): one more frame, drawn for the picture.
    engine::RenderService::Get().RequestScreenshot(options.screenshot);
    engine.Frame();
  }
  engine.Shutdown();

  const FrameStats stats = frameTimes.Stats();
  if (!options.reportFile.empty()) {
    if (!WriteReport(options.reportFile, BuildReport(engine, ran, stats))) return 1;
  }
  std::printf("Highway Throttle ran %lld frames %s in %s; frame time median %.3f ms, p99 %.3f ms, max %.3f ms\n", ran,
              headless ? "headless" : "in a window", engine::SceneManager::GetActiveScene().name.c_str(),
              stats.medianMs, stats.p99Ms, stats.maxMs);
  const ride::RideStats& ride = ride::RideStats::Get();
  if (demo || ride.distance > 0.0) {
    std::printf(
        "Ride%s: %.2f km, top speed %.0f km/h, %d near passes, %lld coins earned, %d crashes, %d revives, %d "
        "vehicles spawned\n",
        demo ? " on autopilot" : "", ride.distance / 1000.0, ride.topSpeed, ride.nearPasses, ride.coinsEarned,
        ride.crashes, ride.revives, ride.vehiclesSpawned);
  }
  if (!options.reportFile.empty()) std::printf("Report: %s\n", options.reportFile.c_str());
  std::printf("Data folder: %s\n", engine.config().dataDir.c_str());
  return 0;
}

}  // namespace app
