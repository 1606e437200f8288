#pragma once
// The smallest hub a network adapter reports to: a "PluginManager" object with the hub (online,
// configuration records set by hand), the dispatcher, the game data handler, the reward bridge and
// the adapter under test, over the sandbox networks in scripted mode. A stand-in second network
// loads whatever it is asked at once, so a fall-back step shows where the policy went. Every log
// line is kept with the thread that wrote it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "accounts/game_data_handler.h"
#include "ads/ad_network.h"
#include "ads/bridge_manager_quorvex.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/store/player_prefs.h"
#include "framework/main_thread.h"
#include "framework/plugin_manager.h"
#include "framework/server_data_handler.h"
#include "platform/ad_fixture.h"
#include "platform/ad_script.h"

namespace adapter_testing {

using framework::ADS;
using framework::PluginManager;

// Registered under VUNGLE: counts what it is asked and loads at once.
class StandIn : public engine::Component, public ads::AdNetwork {
 public:
  static constexpr ADS kValue = ADS::VUNGLE;
  int interstitialRequests = 0;
  int rewardedRequests = 0;

  void Awake() override { ads::AdNetwork::Register(kValue, this); }
  void OnDestroy() override { ads::AdNetwork::Unregister(kValue, this); }
  void RequestInterstitialAd() override {
    ++interstitialRequests;
    PluginManager::Instance->LoadedAd = kValue;
  }
  bool IsInterstitialReady() override { return true; }
  void ShowInterstitialAd() override {}
  void RequestRewardedAd() override {
    ++rewardedRequests;
    PluginManager::Instance->LoadedRewardedAd = kValue;
  }
  void ShowRewardedAd() override {}
};

// Runs a step once, in the late step of the next frame: after that frame's dispatcher pass and
// before its objects are destroyed.
class AtLateStep : public engine::Component {
 public:
  static void Run(std::function<void()> step) {
    engine::GameObject::Create("AtLateStep")->AddComponent<AtLateStep>()->step_ = std::move(step);
  }
  void LateUpdate() override {
    if (!step_) return;
    std::function<void()> step = std::move(step_);
    step_ = nullptr;
    step();
  }

 private:
  std::function<void()> step_;
};

class AdapterHub : public ad_testing::AdTest {
 protected:
  AdapterHub() {
    platform::AdSandbox::InstallScript(script);
    sink_ = engine::Log::AddSink([this](const engine::LogLine& line) {
      std::lock_guard lock(linesLock_);
      lines_.emplace_back(line.text, std::this_thread::get_id());
    });
  }
  ~AdapterHub() override { engine::Log::RemoveSink(sink_); }

  // The hub with adapter T, over the networks `settings` describe (members of ad-sandbox.json);
  // `configure` sets the adapter's fields before it starts, as the scene does.
  template <class T>
  T* Build(const std::string& settings, const std::function<void(T&)>& configure = {}) {
    Settings(settings);
    engine::GameObject* object = engine::GameObject::Create("PluginManager");
    hub = object->AddComponent<PluginManager>();
    data = object->AddComponent<framework::ServerDataHandler>();
    object->AddComponent<framework::MainThread>();
    object->AddComponent<accounts::GameDataHandler>();
    object->AddComponent<ads::BridgeManager_Quorvex>();
    standIn = object->AddComponent<StandIn>();
    data->BaseData = framework::BaseData{};
    hub->isInternetAvailable = true;
    PluginManager::RotationInterstitialAdsPreference = -1;
    PluginManager::RotationRewardedAdsPreference = -1;
    T* adapter = object->AddComponent<T>();
    if (configure) configure(*adapter);
    Step();
    return adapter;
  }
  // A new engine whose sandbox records into a new script.
  void Restart() {
    world.RestartEngine();
    script = std::make_shared<platform::AdScript>();
    platform::AdSandbox::InstallScript(script);
    std::lock_guard lock(linesLock_);
    lines_.clear();
  }
  // Both lists, walked in order from the top every cycle.
  void Lists(std::vector<ADS> interstitials, std::vector<ADS> rewarded) {
    data->BaseData->InterstitialAdsShowingType = framework::ADSHOWINGTYPE::NORMAL;
    data->BaseData->RewardedAdsShowingType = framework::ADSHOWINGTYPE::NORMAL;
    data->BaseData->InterstitialAds = std::move(interstitials);
    data->BaseData->RewardVideoAds = std::move(rewarded);
  }

  // Frames (with the workers' deliveries) until `done`; false after `frames` without.
  template <class Pred>
  bool Until(Pred done, int frames = 600) {
    for (int i = 0; i < frames && !done(); ++i) Step();
    return done();
  }
  // Long enough for a delivery, its hand-over to the main thread and the calls that queues.
  void Settle() { Step(12); }

  int Lines(const std::string& text) const {
    std::lock_guard lock(linesLock_);
    int n = 0;
    for (const auto& [line, thread] : lines_) n += line == text ? 1 : 0;
    return n;
  }
  // Lines starting with `prefix` that were written off the main thread.
  int LinesOffMain(const std::string& prefix) const {
    std::lock_guard lock(linesLock_);
    int n = 0;
    for (const auto& [line, thread] : lines_) n += line.starts_with(prefix) && thread != main_ ? 1 : 0;
    return n;
  }
  size_t RewardedRequests() const { return Requests(framework::AdKind::Rewarded); }
  size_t Requests(framework::AdKind kind) const {
    size_t n = 0;
    for (const auto& r : hub->adJournal.requests()) n += r.kind == kind ? 1 : 0;
    return n;
  }
  // The reward reports that reached the bridge.
  size_t Rewards() const { return hub->adJournal.rewards().size(); }
  int Coins() const { return engine::PlayerPrefs::GetInt("Coins", 0); }

  std::shared_ptr<platform::AdScript> script = std::make_shared<platform::AdScript>();
  PluginManager* hub = nullptr;
  framework::ServerDataHandler* data = nullptr;
  StandIn* standIn = nullptr;

 private:
  const std::thread::id main_ = std::this_thread::get_id();
  mutable std::mutex linesLock_;
  std::vector<std::pair<std::string, std::thread::id>> lines_;
  int sink_ = 0;
};

}  // namespace adapter_testing
