/*
 * Draws a sandbox banner as a small panel on a canvas shared by all banners and keeps its
 * visibility in step with a few flags. Loading, showing and hiding each change a flag and then
 * call Place, which alone decides whether the panel is wanted, builds it on first need and
 * positions it. Each public request is recorded with the sandbox first, and those other than
 * creation stop there if the recording returns false. Load answers update the flags at once and
 * hand the event back to the sandbox as a Delivery.
 */
#include "platform/admob_banner_view.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/overlay/overlay.h"
#include "engine/overlay/overlay_style.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/ad_sandbox.h"

namespace platform {
namespace {

constexpr AdNetwork kNetwork = AdNetwork::Admob;
constexpr const char* kCanvasName = "Ad banners";
constexpr float kBottomMargin = 8.0f;

engine::Vector2 SizeOf(AdmobBannerView::Size size) {
  return size == AdmobBannerView::Size::Banner ? engine::Vector2{320.0f, 50.0f} : engine::Vector2{300.0f, 250.0f};
}

// The canvas every banner sits on: above the game, below the overlay's dialogs and ad screens.
engine::Transform* BannerCanvas() {
  // Looked up by name each time, so later banners join the first one's canvas. It is kept across
  // scene loads, so banners do not vanish with the scene that made them.
  engine::GameObject* canvas = engine::GameObject::Find(kCanvasName);
  if (!canvas) {
    canvas = engine::GameObject::Create(kCanvasName);
    canvas->AddComponent<engine::ui::Canvas>()->sortOrder = engine::Overlay::kSortOrder - 1;
    engine::DontDestroyOnLoad(canvas);
  }
  return canvas->transform();
}

engine::Vector2 CanvasSize(engine::Transform* canvas) {
  const engine::ui::Canvas* c = canvas->gameObject()->GetComponent<engine::ui::Canvas>();
  // Divides by the canvas scale to get reference pixels, the unit of the banner sizes and
  // positions: a screen 1920 wide at scale 1.5 gives 1280. Without a Canvas component the scale
  // counts as 1.
  return engine::ui::WholeScreen().size / (c ? c->scaleFactor() : 1.0f);
}

}  // namespace

AdmobBannerView::AdmobBannerView(std::string adUnitId, Size size, float x, float y)
    : adUnitId_(std::move(adUnitId)), size_(size), topLeft_(x, y) {
  AdSandbox::Get().Record(kNetwork, "CreateBanner " + adUnitId_ + " at " + std::to_string(static_cast<int>(x)) + ", " +
                                        std::to_string(static_cast<int>(y)));
}

AdmobBannerView::AdmobBannerView(std::string adUnitId, Size size)
    : adUnitId_(std::move(adUnitId)), size_(size), bottom_(true) {
  AdSandbox::Get().Record(kNetwork, "CreateBanner " + adUnitId_ + " at the bottom");
}

AdmobBannerView::~AdmobBannerView() {
  // The last shared pointer may go after the engine has; the panel is destroyed only while an
  // engine is current.
  if (view_ && engine::Engine::Current()) engine::Destroy(view_.get());
}

void AdmobBannerView::LoadAd() {
  AdSandbox& sandbox = AdSandbox::Get();
  if (!sandbox.Record(kNetwork, "LoadBanner " + adUnitId_)) return;
  // One request at a time: a second call while an answer is out is recorded but starts nothing,
  // and so is a call after Destroy.
  if (loading_ || destroyed_) return;
  loading_ = true;
  // The captured shared pointer keeps the banner alive until the answer has come and its event has
  // fired, so the banner must be owned by a shared_ptr before LoadAd is called.
  sandbox.Load(kNetwork, AdKind::Interstitial, [self = shared_from_this()](const AdLoadAnswer& answer) {
    self->loading_ = false;
    const bool loaded = answer.result == AdLoadAnswer::Result::Loaded;
    // A banner that fails to refresh keeps the ad it had.
    self->loaded_ = self->loaded_ || loaded;
    // Placed before the event is handed over, so a handler for OnAdLoaded already finds the banner
    // in its new state. If Destroy or Hide came while the load was out, Place leaves it off the
    // screen.
    self->Place();
    if (loaded) return AdSandbox::Delivery([self] { self->OnAdLoaded.Fire(); });
    return AdSandbox::Delivery([self, error = answer.error] { self->OnAdFailedToLoad.Fire(error); });
  });
}

void AdmobBannerView::Show() {
  if (!AdSandbox::Get().Record(kNetwork, "ShowBanner " + adUnitId_)) return;
  hidden_ = false;
  Place();
}

void AdmobBannerView::Hide() {
  if (!AdSandbox::Get().Record(kNetwork, "HideBanner " + adUnitId_)) return;
  hidden_ = true;
  Place();
}

void AdmobBannerView::Destroy() {
  if (!AdSandbox::Get().Record(kNetwork, "DestroyBanner " + adUnitId_)) return;
  // Never reset, so neither a late load answer nor a later Show can build the panel again.
  destroyed_ = true;
  if (view_) engine::Destroy(view_.get());
  view_ = nullptr;
}

bool AdmobBannerView::visible() const { return view_ && view_->activeSelf(); }

engine::Vector2 AdmobBannerView::position() const {
  const auto* rt = view_ ? view_->GetComponent<engine::ui::RectTransform>() : nullptr;
  return rt ? rt->anchoredPosition : engine::Vector2{0.0f, 0.0f};
}

// Safe to repeat: it works from the flags alone, so callers set their flag first and then call it.
// A panel no longer wanted is only switched off and is reused when wanted again; one that never
// loads is never built.
void AdmobBannerView::Place() {
  const bool wanted = loaded_ && !hidden_ && !destroyed_;
  if (!wanted) {
    if (view_) view_->SetActive(false);
    return;
  }
  if (!view_) Build();
  if (!view_) return;
  auto* rt = view_->GetComponent<engine::ui::RectTransform>();
  const engine::Vector2 size = SizeOf(size_);
  const engine::Vector2 canvas = CanvasSize(view_->transform()->parent());
  if (bottom_) {
    // Centres the banner: on a canvas 1280 wide a 320 wide one starts at (1280 - 320) / 2 = 480.
    // On a canvas narrower than the banner, max keeps its left edge at 0.
    rt->anchoredPosition = {std::max(0.0f, (canvas.x - size.x) * 0.5f), kBottomMargin};
  } else {
    // Kept whole on the screen, as the SDK does with a custom position past its edge.
    const float x = std::clamp(topLeft_.x, 0.0f, std::max(0.0f, canvas.x - size.x));
    // The inner max keeps the upper bound from falling below 0 when the banner is larger than the
    // canvas, since std::clamp needs its low bound not above its high one.
    const float top = std::clamp(topLeft_.y, 0.0f, std::max(0.0f, canvas.y - size.y));
    // Turns a distance from the top into a height from the bottom. On a 1280 x 720 canvas a 320 x
    // 50 banner asked for at 1200, 10 has x clamped to 960 and y = 720 - 10 - 50 = 660.
    rt->anchoredPosition = {x, canvas.y - top - size.y};
  }
  view_->SetActive(true);
}

void AdmobBannerView::Build() {
  using engine::overlay::Rgb;
  engine::Transform* canvas = BannerCanvas();
  const std::string name = std::string(kCanvasName) + "/" + adUnitId_;
  engine::GameObject* root = engine::GameObject::Create(name, canvas);
  auto* rt = root->AddComponent<engine::ui::RectTransform>();
  // Anchors and pivot all sit at the bottom left corner, which is what lets Place write
  // anchoredPosition directly as canvas coordinates; changing them would shift every banner.
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 0.0f};
  rt->sizeDelta = SizeOf(size_);
  // A banner takes the taps that land on it, as it does on a phone.
  auto* back = root->AddComponent<engine::ui::Image>();
  back->color = Rgb(0x22936B);
  back->cornerRadius = 8.0f;

  engine::GameObject* badge = engine::GameObject::Create(name + "/Badge", root->transform());
  auto* badgeRect = badge->AddComponent<engine::ui::RectTransform>();
  badgeRect->anchorMin = badgeRect->anchorMax = badgeRect->pivot = {0.0f, 1.0f};
  // Measured from the banner's top left corner with y pointing up, so -6 moves the badge down into
  // the banner.
  badgeRect->anchoredPosition = {6.0f, -6.0f};
  badgeRect->sizeDelta = {34.0f, 20.0f};
  auto* badgeBack = badge->AddComponent<engine::ui::Image>();
  badgeBack->color = Rgb(0x1A1D24, 0.7f);
  badgeBack->cornerRadius = 5.0f;
  badgeBack->raycastTarget = false;
  engine::GameObject* badgeText = engine::GameObject::Create(name + "/Badge/Text", badge->transform());
  badgeText->AddComponent<engine::ui::RectTransform>()->StretchToParent();
  auto* ad = badgeText->AddComponent<engine::ui::Text>();
  ad->text = "AD";
  ad->fontSize = 14;
  ad->color = engine::overlay::kAccent;
  ad->alignment = engine::ui::TextAnchor::MiddleCenter;
  ad->raycastTarget = false;

  engine::GameObject* line = engine::GameObject::Create(name + "/Text", root->transform());
  auto* lineRect = line->AddComponent<engine::ui::RectTransform>();
  lineRect->StretchToParent();
  // Makes the text area 56 narrower than the banner, and the next line moves it 20 to the right,
  // to leave room for the badge, which ends 6 + 34 = 40 from the left edge.
  lineRect->sizeDelta = {-56.0f, -8.0f};
  lineRect->anchoredPosition = {20.0f, 0.0f};
  auto* text = line->AddComponent<engine::ui::Text>();
  text->text = size_ == Size::Banner ? "ADMOB \xC2\xB7 Banner ad" : "ADMOB\nRectangle banner";
  text->fontSize = size_ == Size::Banner ? 20 : 26;
  text->color = engine::overlay::kText;
  text->alignment = engine::ui::TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  view_ = root;
}

}  // namespace platform
