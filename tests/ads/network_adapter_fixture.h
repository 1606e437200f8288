#pragma once
// A hub on the persistent "PluginManager" object with one real network adapter over its sandbox
// SDK in scripted mode: the test forces how loads and shows end and reads the calls the SDK got.
// A stand-in network records being asked, for the fall-back step's next network, and every
// diagnostic line is kept with the thread that wrote it.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "accounts/game_data_handler.h"
#include "ads/ad_network.h"
#include "ads/bridge_manager_quorvex.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "framework/main_thread.h"
#include "framework/plugin_manager.h"
#include "framework/server_data_handler.h"
#include "platform/ad_sandbox.h"
#include "platform/ad_script.h"
#include "support/test_world.h"

namespace adapter_test {

using framework::ADS;
using framework::PluginManager;
using platform::AdKind;
using platform::AdLoadAnswer;
using platform::AdNetwork;
using platform::AdViewEnd;
using Strings = std::vector<std::string>;

// A network that is asked and never answers, so the slot shows that the chain reached it.
class StandIn : public engine::Component, public ads::AdNetwork {
 public:
  explicit StandIn(ADS value) : value_(value) {}
  int interstitialAsks = 0;
  int rewardedAsks = 0;
  void Awake() override { ads::AdNetwork::Register(value_, this); }
  void OnDestroy() override { ads::AdNetwork::Unregister(value_, this); }
  void RequestInterstitialAd() override { ++interstitialAsks; }
  bool IsInterstitialReady() override { return false; }
  void ShowInterstitialAd() override {}
  void RequestRewardedAd() override { ++rewardedAsks; }
  void ShowRewardedAd() override {}

 private:
  ADS value_;
};

class AdapterTest : public ::testing::Test {
 protected:
  AdapterTest() {
    sink_ = engine::Log::AddSink([this](const engine::LogLine& line) {
      std::lock_guard lock(linesLock_);
      lines_.push_back({line.text, std::this_thread::get_id()});
    });
  }
  ~AdapterTest() override {
    engine::Log::RemoveSink(sink_);
    platform::AdSandbox::InstallScript(nullptr);
  }

  // A fresh engine whose networks answer on `thread` ("main" or "worker") at once, with the hub,
  // the adapter T and the stand-in network under `standInValue` on "PluginManager".
  template <class T>
  T* Begin(const std::string& thread, ADS standInValue = ADS::FACEBOOK) {
    world.RestartEngine();
    std::string json = "{";
    for (const char* n : {"ENGINEADS", "ADMOB", "VUNGLE", "IRONSOURCE", "FACEBOOK", "APPLOVIN"}) {
      json += std::string(json.size() > 1 ? ", " : "") + "\"" + n +
              R"(": {"fill": 1, "latency_ms": [0, 0], "thread": ")" + thread + "\"}";
    }
    std::ofstream(world.dataDir() / platform::AdSandboxSettings::kFileName, std::ios::binary) << json << "}";
    script = std::make_shared<platform::AdScript>();
    platform::AdSandbox::InstallScript(script);
    {
      std::lock_guard lock(linesLock_);
      lines_.clear();
    }
    object = engine::GameObject::Create("PluginManager");
    hub = object->AddComponent<PluginManager>();
    data = object->AddComponent<framework::ServerDataHandler>();
    data->BaseData = framework::BaseData{};
    data->BaseData->InterstitialAdsShowingType = framework::ADSHOWINGTYPE::NORMAL;
    data->BaseData->RewardedAdsShowingType = framework::ADSHOWINGTYPE::NORMAL;
    object->AddComponent<framework::MainThread>();
    object->AddComponent<accounts::GameDataHandler>();
    object->AddComponent<ads::BridgeManager_Quorvex>();
    standIn = object->AddComponent<StandIn>(standInValue);
    hub->isInternetAvailable = true;
    PluginManager::RotationInterstitialAdsPreference = -1;
    PluginManager::RotationRewardedAdsPreference = -1;
    T* adapter = object->AddComponent<T>();
    Step();
    return adapter;
  }

  platform::AdSandbox& sandbox() { return platform::AdSandbox::Get(); }

  // Frames, each followed by whatever it handed to a worker thread.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world.Step();
      sandbox().WaitForWorkers();
    }
  }
  template <class Pred>
  bool StepUntil(Pred pred, int frames = 300) {
    for (int i = 0; i < frames && !pred(); ++i) Step();
    return pred();
  }

  // Runs `fire` on a thread of its own, as an SDK calling back from its worker does, and waits
  // for it.
  template <class Fire>
  static void FromAnotherThread(Fire fire) {
    std::thread(fire).join();
  }

  // The diagnostic lines starting with `prefix`, in order.
  Strings Lines(const std::string& prefix) const {
    std::lock_guard lock(linesLock_);
    Strings out;
    for (const auto& [text, thread] : lines_) {
      if (text.rfind(prefix, 0) == 0) out.push_back(text);
    }
    return out;
  }
  // Whether every line starting with `prefix` came from the main thread (the line is written in
  // the same step that writes the policy's state).
  bool OnMainThreadOnly(const std::string& prefix) const {
    std::lock_guard lock(linesLock_);
    for (const auto& [text, thread] : lines_) {
      if (text.rfind(prefix, 0) == 0 && thread != mainThread_) return false;
    }
    return true;
  }

  testing_support::TestWorld world;
  std::shared_ptr<platform::AdScript> script;
  engine::GameObject* object = nullptr;
  PluginManager* hub = nullptr;
  framework::ServerDataHandler* data = nullptr;
  StandIn* standIn = nullptr;

 private:
  struct Line {
    std::string text;
    std::thread::id thread;
  };
  int sink_ = 0;
  mutable std::mutex linesLock_;
  std::vector<Line> lines_;
  std::thread::id mainThread_ = std::this_thread::get_id();
};

}  // namespace adapter_test
