#include "platform/ad_creative.h"

#include <algorithm>
#include <cmath>

#include "engine/overlay/overlay_style.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace platform {
namespace {

using engine::Vector2;
using engine::overlay::Rgb;
using engine::ui::Color;
using engine::ui::RectTransform;

constexpr Vector2 kBox{900.0f, 380.0f};
constexpr float kBoxY = 40.0f;  // above the panel's centre, clear of its buttons
constexpr float kCorner = 22.0f;
constexpr float kEndCardDim = 0.6f;
constexpr float kRoadHeight = 130.0f;
constexpr float kBarWidth = kBox.x;
constexpr int kDashes = 6;  // kDashes * kDashGap == kWrapSpan, so the marks stay evenly spaced
constexpr float kDashGap = 120.0f;
// Moving parts keep this far (their half width and a little) from the box's sides.
constexpr float kWrapMargin = 90.0f;
// 900 - 2 * 90 = 720, so the centre of a wrapping part runs from 90 up to 810.
constexpr float kWrapSpan = kBox.x - 2.0f * kWrapMargin;
constexpr float kRoadSpeed = 520.0f;
constexpr float kBikeY = 52.0f;

// One colour per network, none of them a vendor's.
Color NetworkColor(AdNetwork network) {
  switch (network) {
    case AdNetwork::EngineAds:
      return Rgb(0x2F6FD0);
    case AdNetwork::Admob:
      return Rgb(0x22936B);
    case AdNetwork::Vungle:
      return Rgb(0x7B4FB8);
    case AdNetwork::IronSource:
      return Rgb(0xC8553D);
    case AdNetwork::Facebook:
      return Rgb(0x1D8C99);
    case AdNetwork::AppLovin:
      return Rgb(0xB83B7A);
  }
  // Reached only by a value that matches no case, which gets a neutral grey.
  return Rgb(0x5A6272);
}

// Both anchors are the same point, so sizeDelta is the real size rather than a difference from the
// parent's, and the position is measured from that point to the pivot.
RectTransform* Box(engine::GameObject* go, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
  RectTransform* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

// Adds only the image; the caller places it by passing the result to Box. It takes no raycasts, so
// the picture does not catch taps meant for the panel's buttons.
engine::GameObject* Shape(const std::string& name, engine::Transform* parent, Color color, float corner = 0.0f) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  auto* image = go->AddComponent<engine::ui::Image>();
  image->color = color;
  image->cornerRadius = corner;
  image->raycastTarget = false;
  return go;
}

// Best fit lets a long text shrink from `size` down to the overlay's smallest font, so it needs a
// rectangle from the caller to fit into.
void Words(engine::GameObject* go, const std::string& text, int size, Color color, float outline = 0.0f) {
  auto* label = go->AddComponent<engine::ui::Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = engine::ui::TextAnchor::MiddleCenter;
  label->bestFit = true;
  label->bestFitMinSize = engine::overlay::kMinFont;
  label->bestFitMaxSize = size;
  label->outlineWidth = outline;
  label->outlineColor = Rgb(0x000000, 0.55f);
  label->raycastTarget = false;
}

}  // namespace

// The panel must exist, as its name prefixes the name of each object made here. `caption` is the
// line below the picture; `banner` is the end card's text and may be empty.
AdCreative::AdCreative(engine::Transform* panel, AdNetwork network, AdKind kind, const std::string& caption,
                       const std::string& banner) {
  const std::string name = panel->gameObject()->name + "/Creative";
  const Color tint = NetworkColor(network);
  engine::GameObject* box = Shape(name, panel, tint, kCorner);
  Box(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, kBoxY}, kBox);
  engine::Transform* in = box->transform();

  // A paler sky over the road, and a sun that breathes. Sky and road round only their outer
  // corners, like the box: a square strip covers the rounding where they meet.
  // Opaque, so the strip may overlap the sky.
  Color skyColor = tint * 0.9f + Color(0.1f);
  skyColor.a = 1.0f;
  Box(Shape(name + "/Sky", in, skyColor, kCorner), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f},
      {kBox.x, kBox.y - kRoadHeight});
  // The sky's lower edge lies at 130; this strip covers 130 to 152, exactly the height of the
  // rounded corners there.
  Box(Shape(name + "/Sky edge", in, skyColor), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, kRoadHeight}, {kBox.x, kCorner});
  sun_ = Box(Shape(name + "/Sun", in, Rgb(0xFFE7A3, 0.85f), 48.0f), {1.0f, 1.0f}, {0.5f, 0.5f}, {-110.0f, -96.0f},
             {96.0f, 96.0f});
  for (int i = 0; i < 4; ++i) {
    // Gives x 180, 378, 576 and 774, all within the wrap range, and y 230, 196, 162 and 230 again.
    const Vector2 home{kBox.x * (0.2f + 0.22f * static_cast<float>(i)),
                       kBox.y - 150.0f - 34.0f * static_cast<float>(i % 3)};
    // Widths grow from 90 to 180. Half of the widest is 90, just the wrap margin, so a longer
    // streak would stick out of the box.
    RectTransform* streak = Box(Shape(name + "/Streak " + std::to_string(i), in, Rgb(0xFFFFFF, 0.35f), 3.0f),
                                {0.0f, 0.0f}, {0.5f, 0.5f}, home, {90.0f + 30.0f * static_cast<float>(i), 6.0f});
    moving_.push_back({streak, home, 900.0f + 150.0f * static_cast<float>(i), kWrapSpan});
  }

  // The road with its lane marks streaming past.
  Box(Shape(name + "/Road", in, Rgb(0x2A2F3A), kCorner), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f},
      {kBox.x, kRoadHeight});
  // Covers 108 to 130, squaring off the road's upper corners where it meets the sky.
  Box(Shape(name + "/Road edge", in, Rgb(0x2A2F3A)), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, kRoadHeight - kCorner},
      {kBox.x, kCorner});
  Box(Shape(name + "/Kerb", in, Rgb(0xF2A81D), 0.0f), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, kRoadHeight}, {kBox.x, 6.0f});
  for (int i = 0; i < kDashes; ++i) {
    // Marks start at 90, 210 and so on to 690. The next step, 810, is where the wrap returns to
    // 90, so the gap across the seam is 120 as well.
    const Vector2 home{kWrapMargin + kDashGap * static_cast<float>(i), 36.0f};
    RectTransform* dash = Box(Shape(name + "/Lane " + std::to_string(i), in, Rgb(0xF4F6FA, 0.9f), 3.0f), {0.0f, 0.0f},
                              {0.5f, 0.5f}, home, {64.0f, 10.0f});
    // All marks share one speed and one span, which keeps their spacing while they move.
    moving_.push_back({dash, home, kRoadSpeed, kDashGap * kDashes});
  }

  // The bike: a body, a rider and two wheels, bobbing as it rides.
  engine::GameObject* bike = engine::GameObject::Create(name + "/Bike", in);
  // The pivot is the bottom centre, so Animate moves the bike by its middle and its wheels'
  // underside.
  bike_ = Box(bike, {0.0f, 0.0f}, {0.5f, 0.0f}, {250.0f, kBikeY}, {190.0f, 110.0f});
  engine::Transform* b = bike->transform();
  // A corner radius of 26 on a 52 square makes the wheel round.
  Box(Shape(name + "/Bike/Rear wheel", b, Rgb(0x111318), 26.0f), {0.0f, 0.0f}, {0.5f, 0.0f}, {36.0f, 0.0f},
      {52.0f, 52.0f});
  Box(Shape(name + "/Bike/Front wheel", b, Rgb(0x111318), 26.0f), {1.0f, 0.0f}, {0.5f, 0.0f}, {-36.0f, 0.0f},
      {52.0f, 52.0f});
  Box(Shape(name + "/Bike/Body", b, Rgb(0xF2A81D), 14.0f), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 30.0f}, {170.0f, 38.0f});
  Box(Shape(name + "/Bike/Rider", b, Rgb(0x1A1D24), 14.0f), {0.5f, 0.0f}, {0.5f, 0.0f}, {-14.0f, 60.0f},
      {46.0f, 50.0f});
  Box(Shape(name + "/Bike/Helmet", b, Rgb(0xF4F6FA), 16.0f), {0.5f, 0.0f}, {0.5f, 0.0f}, {4.0f, 88.0f}, {32.0f, 32.0f});

  // Who is showing what.
  engine::GameObject* networkLine = engine::GameObject::Create(name + "/Network", in);
  Words(networkLine, std::string(AdNetworkName(network)), 72, Rgb(0xFFFFFF), 2.0f);
  Box(networkLine, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {540.0f, 90.0f});
  engine::GameObject* kindLine = engine::GameObject::Create(name + "/Kind", in);
  Words(kindLine, kind == AdKind::Interstitial ? "Interstitial ad" : "Rewarded video", 34, Rgb(0xFFFFFF, 0.92f), 1.0f);
  Box(kindLine, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -128.0f}, {540.0f, 48.0f});

  // The corner badge every ad carries.
  engine::GameObject* badge = Shape(name + "/Badge", in, Rgb(0x1A1D24, 0.7f), 10.0f);
  Box(badge, {0.0f, 1.0f}, {0.0f, 1.0f}, {20.0f, -20.0f}, {64.0f, 34.0f});
  engine::GameObject* badgeText = engine::GameObject::Create(name + "/Badge/Text", badge->transform());
  // Fills the badge, so the centred text sits in its middle.
  badgeText->AddComponent<RectTransform>()->StretchToParent();
  Words(badgeText, "AD", 22, engine::overlay::kAccent);

  // Without a banner there is no end card and the picture stays undimmed.
  if (!banner.empty()) {
    // The end card: the picture dimmed, the banner over it.
    Box(Shape(name + "/Dim", in, Rgb(0x1A1D24, kEndCardDim), kCorner), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, kBox);
    engine::GameObject* text = engine::GameObject::Create(name + "/Banner", in);
    Box(text, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -30.0f}, {760.0f, 80.0f});
    Words(text, banner, 56, engine::overlay::kAccent, 2.0f);
  }

  engine::GameObject* captionLine = engine::GameObject::Create(name + "/Caption", panel);
  Words(captionLine, caption, engine::overlay::kPanelLineFont, engine::overlay::kText);
  // The box's lower edge is at 40 - 190 = -150 from the panel's centre, which puts this line at
  // -184 and the track below at -222.
  Box(captionLine, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, kBoxY - kBox.y * 0.5f - 34.0f}, {kBox.x, 40.0f});

  engine::GameObject* track = Shape(name + "/Track", panel, engine::overlay::kSecondary, 5.0f);
  Box(track, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, kBoxY - kBox.y * 0.5f - 72.0f}, {kBarWidth, 10.0f});
  // Anchored and pivoted at the track's left end with no width yet, so the bar grows to the right
  // as Animate widens it.
  progress_ = Box(Shape(name + "/Progress", track->transform(), engine::overlay::kAccent, 5.0f), {0.0f, 0.5f},
                  {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 10.0f});
}

// Works from the total elapsed time rather than a step, so skipped or uneven frames do not make
// the parts drift apart.
void AdCreative::Animate(float seconds, float progress) {
  // Everything that streams past wraps round inside the box, never drawing outside it.
  for (Moving& m : moving_) {
    if (!m.rect) continue;
    // The first mark starts at 90; after 0.5 seconds the distance is 90 - 90 - 260 = -260. fmod
    // keeps the sign, so the span is added below: 460, drawn at 550.
    float offset = std::fmod(m.home.x - kWrapMargin - m.speed * seconds, m.span);
    if (offset < 0.0f) offset += m.span;
    m.rect->anchoredPosition = {kWrapMargin + offset, m.home.y};
  }
  if (bike_) {
    // Sways between 190 and 310, which keeps the 190 wide bike inside the box, with a quicker bob
    // of 3 up and down.
    bike_->anchoredPosition = {250.0f + 60.0f * std::sin(seconds * 0.9f), kBikeY + 3.0f * std::sin(seconds * 11.0f)};
  }
  if (sun_) {
    const float size = 96.0f + 8.0f * std::sin(seconds * 2.0f);
    sun_->sizeDelta = {size, size};
  }
  // Clamped so the bar never runs past its track; a progress of 0.5 gives 450 of 900.
  if (progress_) progress_->sizeDelta.x = kBarWidth * std::clamp(progress, 0.0f, 1.0f);
}

}  // namespace platform
