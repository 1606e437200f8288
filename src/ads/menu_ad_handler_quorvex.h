#pragma once
// The launch-ad screen ("BaseScene"): walks the configured launch-ad sources, shows the first one
// that is ready (the ADMOB interstitial or the house-ad picture), and hands over to the game's first
// scene when the ad closes — or at once when there is nothing to show. A launch ad appears at most
// once per run.

#include <memory>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "framework/handler_instance.h"

namespace engine {
class GameObject;
}

namespace ads {

class MenuAdHandler_Quorvex : public framework::HandlerInstance<MenuAdHandler_Quorvex> {
 public:
  int PresentAdIndex = 0;
  int TotalAdsCount = 0;
  engine::Ref<engine::GameObject> MenuAd;  // the house-ad panel, inactive until shown
  std::shared_ptr<engine::Texture> menuAdTexture;
  engine::Ref<engine::ui::Image> menuAd;
  static inline bool isAdLoaded = false;
  // With no player to press a button (a headless run), the house ad closes after this many seconds
  // of real time; 0 waits for the player.
  float autoCloseSeconds = 0.0f;

  void LoadMenuAd();
  void LoadAd();
  engine::Coroutine LoadQuorvexAd();
  void OnAdClick();
  void Close();
  void DisableMenuAd();
  void LoadGameScene();
  void GooglePlayGamesMainThread();
  // For the screen's test buttons: the hub's ad operations.
  void ShowInterstitial();
  void ShowRewardedVideo();
  void RequestInterstitial();

  // What every way out of this screen does: with a connection, the saved-game exchange of the
  // games service (which ends in LoadGameScene); without one, the local game data and the game.
  void HandOver();

  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Coroutine CloseAfter(float seconds);
};

}  // namespace ads
