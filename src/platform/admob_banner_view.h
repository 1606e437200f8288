#pragma once
// The ADMOB network's sandbox banner: a small ad that stays on screen over the game (below the
// overlay's dialogs and ad screens) once it has loaded, until hidden or destroyed. Like that kind
// of SDK's banner view it is created for an ad unit with a size and a place, loaded with a default
// request (loaded or failed-to-load events, on the thread "thread" of ad-sandbox.json names) and
// shown or hidden at will; a position off the screen is brought back onto it.
//
// Main thread only, except that handlers run on the answering thread.

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "platform/ad_event.h"

namespace platform {

class AdmobBannerView : public std::enable_shared_from_this<AdmobBannerView> {
 public:
  enum class Size { Banner, MediumRectangle };  // 320 x 50 and 300 x 250 reference pixels

  // Its top left corner `x`, `y` reference pixels from the screen's top left.
  AdmobBannerView(std::string adUnitId, Size size, float x, float y);
  // Centred at the bottom of the screen.
  AdmobBannerView(std::string adUnitId, Size size);
  ~AdmobBannerView();
  AdmobBannerView(const AdmobBannerView&) = delete;
  AdmobBannerView& operator=(const AdmobBannerView&) = delete;

  // A default request; the banner shows as soon as it loads, unless hidden.
  void LoadAd();
  void Show();
  void Hide();
  // Takes it off the screen for good.
  void Destroy();
  // Whether it is on the screen now.
  bool visible() const;
  // Where it is drawn, in reference pixels of the canvas, origin bottom left.
  engine::Vector2 position() const;

  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;

 private:
  void Place();
  void Build();

  std::string adUnitId_;
  Size size_;
  bool bottom_ = false;
  engine::Vector2 topLeft_{0.0f, 0.0f};
  bool loading_ = false;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  engine::Ref<engine::GameObject> view_;
};

}  // namespace platform
