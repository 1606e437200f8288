#pragma once
// What the six sandbox ad SDKs share: their settings, a random stream per network (seeded, so a
// run repeats with --seed), loads answered after the network's latency in real time, full-screen
// ads, and delivery of their events on the network's thread: the main thread at the start of a
// frame, or the network's own worker thread when its settings say "worker".
//
// One per engine, made on first use (the settings are read then); a new engine starts over.
// Every call is main thread only; only the deliveries run elsewhere.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/engine_service.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "platform/ad_event_thread.h"
#include "platform/ad_sandbox_settings.h"
#include "platform/ad_script.h"

namespace platform {

class AdScreen;

class AdSandbox : public engine::EngineService {
 public:
  // Fires an SDK's events; runs on the network's thread.
  using Delivery = std::function<void()>;
  // Runs on the main thread when the answer is due: brings the SDK's state up to date and returns
  // the events to deliver (empty: none).
  using LoadSettle = std::function<Delivery(const AdLoadAnswer&)>;
  using ShowSettle = std::function<Delivery(AdViewEnd)>;

  AdSandbox(AdSandboxSettings settings, std::uint32_t seed, std::shared_ptr<AdScript> script);
  ~AdSandbox() override;
  AdSandbox(const AdSandbox&) = delete;
  AdSandbox& operator=(const AdSandbox&) = delete;

  // The running engine's sandbox; without an engine an idle one whose answers never come.
  static AdSandbox& Get();
  // The seed of the sandboxes made from now on (--seed); without one they seed from entropy.
  static void SetSeed(std::uint32_t seed);
  // The scripted mode for the sandboxes made from now on; null turns it off.
  static void InstallScript(std::shared_ptr<AdScript> script);

  // The running engine's SDK service of type T (an SDK's singleton), made on first use after the
  // sandbox itself, so the sandbox's worker threads stop before any SDK they call goes away.
  template <class T>
  static T& Service() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) {
      engine::Log::Error("Ad sandbox: an ad SDK was used with no engine running; it never answers");
      static T idle;
      return idle;
    }
    if (T* service = engine->GetService<T>()) return *service;
    Get();
    auto made = std::make_unique<T>();
    T& added = *made;
    engine->AddService(std::move(made));
    return added;
  }

  const AdNetworkBehaviour& behaviour(AdNetwork network) const { return settings_.of(network); }
  // Every SDK call starts here: recorded for the scripted mode (`call` as the SDK words it), or,
  // made off the main thread, refused with an error line (false).
  bool Record(AdNetwork network, const std::string& call);

  // Decides a load now: forced by the script, else failure mode, fill and latency. `settle` runs
  // when it is due, never for a silent network.
  void Load(AdNetwork network, AdKind kind, LoadSettle settle);
  // Shows an ad full-screen; `settle` runs once it ends. Ends as Failed at once while another
  // ad is on screen.
  void Show(AdNetwork network, AdKind kind, ShowSettle settle);
  // Delivers events that follow no load or show of their own, at the start of the next frame.
  void Deliver(AdNetwork network, Delivery delivery);
  // Runs `onMain` on the main thread after `seconds` of real time (an SDK's own retries).
  void After(AdNetwork network, double seconds, std::function<void()> onMain);
  // While held, the network's deliveries wait, in order (an SDK told the application paused).
  void Hold(AdNetwork network, bool held);

  // The ad on screen, null when none.
  const AdScreen* screen() const { return screen_.get(); }
  // Returns once every delivery handed to a worker thread so far has run.
  void WaitForWorkers();
  // The network's worker thread, once it has answered on one.
  std::thread::id workerOf(AdNetwork network) const;

  void BeginFrame() override;

 private:
  struct Pending {
    double due = 0.0;
    AdNetwork network = AdNetwork::Admob;
    std::function<Delivery()> settle;
  };

  void Schedule(AdNetwork network, double afterSeconds, std::function<Delivery()> settle);
  void Hand(AdNetwork network, Delivery delivery);
  AdLoadAnswer Decide(AdNetwork network, double& latencySeconds);
  engine::RandomSource& random(AdNetwork network) { return random_[static_cast<size_t>(network)]; }

  AdSandboxSettings settings_;
  std::shared_ptr<AdScript> script_;
  std::array<engine::RandomSource, kAdNetworkCount> random_;
  std::vector<Pending> pending_;
  std::unique_ptr<AdScreen> screen_;
  ShowSettle screenSettle_;
  AdNetwork screenNetwork_ = AdNetwork::Admob;
  std::array<bool, kAdNetworkCount> held_{};
  std::array<std::vector<Delivery>, kAdNetworkCount> heldDeliveries_;
  // Last: they stop first, before anything their deliveries could reach.
  std::array<std::unique_ptr<AdEventThread>, kAdNetworkCount> workers_;
};

}  // namespace platform
