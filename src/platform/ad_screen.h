#pragma once
// A sandbox ad on screen: a full-screen overlay panel over the game with the moving creative, the
// game's sound muted behind it, a countdown in the corner and the network's controls.
//
// - Interstitial: the countdown runs to the skip point, then SKIP appears (ends as Skipped).
// - Rewarded video: the countdown runs the video's length; CLOSE is there from the start and gives
//   up the reward (ends as ClosedEarly before the skip point, Skipped after it).
// - At the video's end an end card replaces the video; its CLOSE ends as Completed.
//
// With a player at a window the player presses; without a window a scripted viewer presses the
// same buttons, through the interface's routing, as the network's settings say. While an ad shows
// the game behind it stands still and takes no input, the back key included, as a phone pauses the
// game behind an ad's own screen: its scaled time (a ride's clock, its traffic) waits, and only the
// ad's buttons answer.

#include <memory>
#include <optional>
#include <string>

#include "platform/ad_creative.h"
#include "platform/ad_sandbox_settings.h"
#include "platform/ad_script.h"

namespace platform {

class AdScreen {
 public:
  AdScreen(AdNetwork network, AdKind kind, const AdNetworkBehaviour& behaviour, bool player);
  AdScreen(const AdScreen&) = delete;
  AdScreen& operator=(const AdScreen&) = delete;

  // Once a frame, at the start of it, with the real time.
  void Tick(double now);
  // How the ad ended; empty while it is still on screen.
  std::optional<AdViewEnd> end() const { return end_; }
  // Takes the panel off and gives the game its sound back.
  void Close();

  AdNetwork network() const { return network_; }
  // The overlay panel on screen, and whether it is the end card.
  int panel() const { return panel_; }
  bool endCard() const { return endCard_; }

 private:
  void Open(bool endCard);
  void Pressed(const std::string& button);
  void View(double seconds);

  AdNetwork network_;
  AdKind kind_;
  double length_ = 0.0;
  double skipAt_ = 0.0;
  bool player_ = false;
  RewardedOutcome outcome_;
  InterstitialViewer viewer_;
  double start_ = 0.0;
  int panel_ = 0;
  bool endCard_ = false;
  std::unique_ptr<AdCreative> creative_;
  std::optional<AdViewEnd> end_;
  float volumeBefore_ = 1.0f;
  bool holding_ = false;
  // Lets a button pressed after the screen went do nothing.
  std::shared_ptr<AdScreen*> self_;
};

}  // namespace platform
