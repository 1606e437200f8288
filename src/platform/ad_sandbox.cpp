/*
 * Answers ad loads and shows later instead of inside the call: each request becomes a pending
 * entry with a due time, and BeginFrame takes the due ones, runs their settle on the main thread
 * and passes on the events it returns. Those events run at once, go to the network's worker
 * thread, or wait while the network is held. An ad on screen is ticked before the pending entries
 * are handled, and its end is queued as an entry too.
 */
#include "platform/ad_sandbox.h"

#include <optional>
#include <random>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/message_queue.h"
#include "engine/input/input_service.h"
#include "engine/overlay/overlay.h"
#include "engine/window/window_service.h"
#include "platform/ad_screen.h"
#include "platform/due_answers.h"

namespace platform {
namespace {

std::optional<std::uint32_t>& Seed() {
  static std::optional<std::uint32_t> seed;
  return seed;
}

std::shared_ptr<AdScript>& InstalledScript() {
  static std::shared_ptr<AdScript> script;
  return script;
}

double Now() {
  engine::Engine* engine = engine::Engine::Current();
  return engine ? engine->time().realtime : 0.0;
}

}  // namespace

AdSandbox::AdSandbox(AdSandboxSettings settings, std::uint32_t seed, std::shared_ptr<AdScript> script)
    : settings_(std::move(settings)), script_(std::move(script)) {
  // Each network has a stream of its own, so one network's draws never shift another's.
  for (size_t i = 0; i < random_.size(); ++i) random_[i].InitState(seed + static_cast<std::uint32_t>(i) * 7919u);
}

AdSandbox::~AdSandbox() = default;

AdSandbox& AdSandbox::Get() {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) {
    static AdSandbox idle({}, 0, nullptr);
    return idle;
  }
  if (auto* sandbox = engine->GetService<AdSandbox>()) return *sandbox;
  // Added after the input and the overlay, so an ad's turn at the start of a frame sees the
  // frame's keys and the overlay's countdowns already brought up to date.
  engine::InputService::Get();
  engine::Overlay::Get();
  const std::uint32_t seed = Seed() ? *Seed() : std::random_device{}();
  auto made = std::make_unique<AdSandbox>(
      AdSandboxSettings::Load(engine::Application::persistentDataPath(), engine::Application::assetsPath()), seed,
      InstalledScript());
  // The reference is taken before the move; moving the unique_ptr hands over ownership but leaves
  // the object where it is.
  AdSandbox& added = *made;
  engine->AddService(std::move(made));
  return added;
}

void AdSandbox::SetSeed(std::uint32_t seed) { Seed() = seed; }

void AdSandbox::InstallScript(std::shared_ptr<AdScript> script) { InstalledScript() = std::move(script); }

bool AdSandbox::Record(AdNetwork network, const std::string& call) {
  if (engine::Engine::Current() && !engine::MessageQueue::Instance().OnMainThread()) {
    engine::Log::Error("Ad sandbox: " + std::string(AdNetworkName(network)) + " " + call +
                       " was called off the main thread and is refused; the SDKs belong to the main thread");
    return false;
  }
  if (script_) script_->Record(network, call);
  return true;
}

AdLoadAnswer AdSandbox::Decide(AdNetwork network, double& latencySeconds) {
  const AdNetworkBehaviour& b = behaviour(network);
  AdLoadAnswer answer;
  switch (b.failure) {
    case AdFailure::Silent:
      answer.result = AdLoadAnswer::Result::Silent;
      return answer;
    case AdFailure::NoFill:
      answer = {AdLoadAnswer::Result::NoFill, "No fill"};
      break;
    case AdFailure::Error:
      answer = {AdLoadAnswer::Result::Error, b.errorText};
      break;
    case AdFailure::None: {
      // A fill of 1 or 0 is settled without a draw, so it does not advance the network's stream.
      // With a fill of 0.9, a draw of 0.5 finds an ad and one of 0.95 does not.
      const bool filled = b.fill >= 1.0 || (b.fill > 0.0 && random(network).value() < b.fill);
      if (!filled) answer = {AdLoadAnswer::Result::NoFill, "No fill"};
      break;
    }
  }
  // The settings are in milliseconds and the schedule in seconds: a range of 300 to 1200 gives a
  // wait between 0.3 and 1.2 seconds.
  latencySeconds =
      random(network).Range(static_cast<float>(b.latencyMinMs), static_cast<float>(b.latencyMaxMs)) / 1000.0;
  return answer;
}

void AdSandbox::Load(AdNetwork network, AdKind kind, LoadSettle settle) {
  AdLoadAnswer answer;
  double latency = 0.0;
  // A scripted answer skips Decide, so it draws no random number and keeps the latency at zero.
  if (!script_ || !script_->TakeLoad(network, kind, answer)) answer = Decide(network, latency);
  if (answer.result == AdLoadAnswer::Result::Silent) return;
  Schedule(network, latency, [settle = std::move(settle), answer] { return settle(answer); });
}

void AdSandbox::Show(AdNetwork network, AdKind kind, ShowSettle settle) {
  // Stays Failed when another ad is on screen; the script is not asked then, so that refused show
  // takes nothing from it.
  AdViewEnd forced = AdViewEnd::Failed;
  if (screen_) {
    engine::Log::Error("Ad sandbox: " + std::string(AdNetworkName(network)) + " was asked to show a " +
                       std::string(AdKindName(kind)) + " while another ad is on screen; it is not shown");
  } else if (!script_ || !script_->TakeShow(network, kind, forced)) {
    const bool player = engine::WindowService::Find() != nullptr;
    screen_ = std::make_unique<AdScreen>(network, kind, behaviour(network), player);
    // Kept until BeginFrame finds that the screen has ended. This path returns, so the settle
    // moved here is not used again below.
    screenSettle_ = std::move(settle);
    screenNetwork_ = network;
    return;
  }
  Schedule(network, 0.0, [settle = std::move(settle), forced] { return settle(forced); });
}

void AdSandbox::Deliver(AdNetwork network, Delivery delivery) {
  Schedule(network, 0.0, [delivery = std::move(delivery)] { return delivery; });
}

void AdSandbox::After(AdNetwork network, double seconds, std::function<void()> onMain) {
  // The work itself runs as the settle, which puts it on the main thread; the empty delivery it
  // returns makes Hand stop there.
  Schedule(network, seconds, [onMain = std::move(onMain)] {
    onMain();
    return Delivery();
  });
}

void AdSandbox::Hold(AdNetwork network, bool held) {
  const auto n = static_cast<size_t>(network);
  held_[n] = held;
  if (held) return;
  std::vector<Delivery> waiting;
  // The swap empties the held list first. The deliveries go through Hand again when due, so a
  // network held once more by then gets them back on its list.
  waiting.swap(heldDeliveries_[n]);
  // At the next frame's start, in order, not inside the resume call.
  for (Delivery& d : waiting) Deliver(network, std::move(d));
}

void AdSandbox::Schedule(AdNetwork network, double afterSeconds, std::function<Delivery()> settle) {
  pending_.push_back({Now() + afterSeconds, network, std::move(settle)});
}

void AdSandbox::Hand(AdNetwork network, Delivery delivery) {
  if (!delivery) return;
  // Checked after the settle has run, so the SDK's state is already up to date while its events
  // wait.
  if (held_[static_cast<size_t>(network)]) {
    heldDeliveries_[static_cast<size_t>(network)].push_back(std::move(delivery));
    return;
  }
  if (behaviour(network).thread == AdThread::Main) {
    delivery();
    return;
  }
  std::unique_ptr<AdEventThread>& worker = workers_[static_cast<size_t>(network)];
  if (!worker) worker = std::make_unique<AdEventThread>();
  worker->Post(std::move(delivery));
}

void AdSandbox::BeginFrame() {
  const double now = Now();
  if (screen_) {
    screen_->Tick(now);
    if (const std::optional<AdViewEnd> end = screen_->end()) {
      // The screen is closed and cleared before the settle runs, so a settle that shows the next
      // ad finds no other ad on screen.
      screen_->Close();
      screen_.reset();
      Schedule(screenNetwork_, 0.0, [settle = std::move(screenSettle_), end = *end] { return settle(end); });
      screenSettle_ = nullptr;
    }
  }
  // Taken out first: a settle may load or show again, adding to the list.
  for (Pending& p : TakeDue(pending_, now)) Hand(p.network, p.settle());
}

void AdSandbox::WaitForWorkers() {
  for (auto& worker : workers_) {
    if (worker) worker->WaitIdle();
  }
}

std::thread::id AdSandbox::workerOf(AdNetwork network) const {
  const auto& worker = workers_[static_cast<size_t>(network)];
  return worker ? worker->id() : std::thread::id();
}

}  // namespace platform
