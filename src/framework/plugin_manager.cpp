#include "framework/plugin_manager.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/store/player_prefs.h"
#include "framework/native_toast.h"

namespace framework {

PluginManager* PluginManager::EnsureExists() {
  if (Instance) return Instance.get();
  return engine::GameObject::Create("PluginManager")->AddComponent<PluginManager>();
}

void PluginManager::Awake() {
  if (Instance && Instance.get() != this) {
    // Two hubs would answer every request twice; the first one keeps the run.
    engine::Log::Error("A second PluginManager was created; the first one stays the hub");
    engine::Destroy(this);
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
  engine::Log::Info(engine::Application::persistentDataPath().string());
}

void PluginManager::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

// Without a connection the delayed level-end step ends at once, so no interstitial follows, and
// there is no analytics handler to report the page to.
void PluginManager::ShowLevelCompletedInterstitialAd() {}
void PluginManager::ShowLevelFailedInterstitialAd() {}

// Offline the purpose is never stored, so no reward can follow.
void PluginManager::ShowRewardedVideoAd(RewardType_Quorvex /*placement*/) { ShowToast("Network Not Available"); }

// Preloading needs the configuration, which an offline start-up never loads.
void PluginManager::RequestInterstitial() {}
void PluginManager::RequestRewardedVideoAd() {}

void PluginManager::ShowToast(const std::string& msg) { NativeToast::Show(msg); }

void PluginManager::SetReviveHandler(std::function<void()> revive) { revive_ = std::move(revive); }

void PluginManager::ReviveRide() {
  if (!revive_) {
    engine::Log::Error("A revive was granted but no ride is waiting for it");
    return;
  }
  revive_();
}

void PluginManager::AddCoins(int amount) {
  engine::PlayerPrefs::SetInt("Coins", engine::PlayerPrefs::GetInt("Coins", 0) + amount);
}

}  // namespace framework
