/*
 * Shows one full-screen ad on an overlay panel, from its video to its end card. The constructor
 * mutes the sound, holds the input and suspends time, and Close undoes this. Tick moves the
 * picture and swaps in the end card when the video is over; without a player it also presses the
 * buttons as the settings say. A press only records how the ad ended, and the owner then closes
 * the screen.
 */
#include "platform/ad_screen.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input_service.h"
#include "engine/overlay/overlay.h"

namespace platform {
namespace {

double Now() {
  engine::Engine* engine = engine::Engine::Current();
  return engine ? engine->time().realtime : 0.0;
}

std::string Title(AdNetwork network, AdKind kind) {
  return std::string(AdNetworkName(network)) + " \xC2\xB7 " + (kind == AdKind::Interstitial ? "Ad" : "Rewarded video");
}

}  // namespace

AdScreen::AdScreen(AdNetwork network, AdKind kind, const AdNetworkBehaviour& behaviour, bool player)
    : network_(network),
      kind_(kind),
      length_(kind == AdKind::Interstitial ? behaviour.interstitialSeconds : behaviour.rewardedSeconds),
      player_(player),
      outcome_(behaviour.rewardedOutcome),
      viewer_(behaviour.viewer),
      start_(Now()),
      self_(std::make_shared<AdScreen*>(this)) {
  // Capped at the video's length: a skip time of 20 seconds in a 6-second ad becomes 6.
  skipAt_ = std::min(behaviour.skipAfterSeconds, length_);
  volumeBefore_ = engine::AudioListener::volume();
  engine::AudioListener::SetVolume(0.0f);
  engine::InputService::Get().Hold();
  engine::Time::Suspend();
  holding_ = true;
  Open(false);
}

void AdScreen::Open(bool endCard) {
  engine::Overlay& overlay = engine::Overlay::Get();
  if (panel_) overlay.ClosePanel(panel_);
  endCard_ = endCard;
  const bool interstitial = kind_ == AdKind::Interstitial;
  engine::PanelSpec page;
  page.title = Title(network_, kind_);
  std::string caption, banner;
  if (endCard) {
    page.buttons = {{"CLOSE", "close", false}};
    banner = interstitial ? "THANKS FOR WATCHING" : "REWARD EARNED";
    caption = interstitial ? "Close to go back to the game" : "Close to collect your reward";
  } else if (interstitial) {
    page.countdownSeconds = static_cast<float>(skipAt_);
    page.buttons = {{"SKIP", "skip", true}};
    caption = skipAt_ > 0.0 ? "You can skip this ad in a moment" : "You can skip this ad";
  } else {
    page.countdownSeconds = static_cast<float>(length_);
    page.buttons = {{"CLOSE", "close-early", false}};
    caption = "Watch to the end for your reward \xC2\xB7 closing now gives it up";
  }
  // The handler holds only a weak pointer to a cell with this screen's address, so a press that
  // arrives after the screen is gone does nothing.
  panel_ = overlay.ShowPanel(page, [self = std::weak_ptr<AdScreen*>(self_)](const std::string& button) {
    if (const auto screen = self.lock()) (*screen)->Pressed(button);
  });
  creative_.reset();
  // Without a panel root there is no picture; creative_ stays null and Tick runs on without it.
  if (engine::Transform* root = overlay.PanelRoot(panel_)) {
    creative_ = std::make_unique<AdCreative>(root, network_, kind_, caption, banner);
    creative_->Animate(static_cast<float>(endCard ? length_ : 0.0), endCard ? 1.0f : 0.0f);
  }
}

void AdScreen::Tick(double now) {
  if (end_) return;
  const double seconds = now - start_;
  // Open sets endCard_, so this happens once and the video's animation below stops from the same
  // tick on.
  if (!endCard_ && seconds >= length_ - engine::kClockSlack) Open(true);
  if (!endCard_ && creative_) creative_->Animate(static_cast<float>(seconds), static_cast<float>(seconds / length_));
  if (!player_) View(seconds);
}

// The scripted viewer of headless runs.
void AdScreen::View(double seconds) {
  engine::Overlay& overlay = engine::Overlay::Get();
  const bool skipping = seconds >= skipAt_ - engine::kClockSlack;
  if (endCard_) {
    overlay.Press(panel_, "close");
  } else if (kind_ == AdKind::Interstitial) {
    if (viewer_ == InterstitialViewer::Skip && skipping) overlay.Press(panel_, "skip");
  } else if (outcome_ == RewardedOutcome::CloseEarly || (outcome_ == RewardedOutcome::Skip && skipping)) {
    overlay.Press(panel_, "close-early");
  }
}

void AdScreen::Pressed(const std::string& button) {
  if (end_) return;
  if (button == "close") {
    end_ = AdViewEnd::Completed;
  } else if (button == "skip") {
    end_ = AdViewEnd::Skipped;
  } else if (button == "close-early") {
    // With skipping from 3 seconds, closing at 2 counts as closed early and closing at 5 as
    // skipped.
    end_ = Now() - start_ >= skipAt_ - engine::kClockSlack ? AdViewEnd::Skipped : AdViewEnd::ClosedEarly;
  }
}

void AdScreen::Close() {
  if (panel_) engine::Overlay::Get().ClosePanel(panel_);
  panel_ = 0;
  creative_.reset();
  // The flag pairs the release with the constructor's hold, so a repeated Close doesn't release
  // the input or time twice.
  if (holding_) {
    engine::InputService::Get().Release();
    engine::Time::Unsuspend();
  }
  holding_ = false;
  // Unless someone set a volume of their own meanwhile.
  if (engine::AudioListener::volume() == 0.0f) engine::AudioListener::SetVolume(volumeBefore_);
}

}  // namespace platform
