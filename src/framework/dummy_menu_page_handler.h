#pragma once
// The framework's sample menu page ("MenuScene"): a page with one button per framework call a game
// makes from its menus, so a developer can try the ads, shares, prompts and sign-in without the
// game around them.

#include "engine/core/component.h"

namespace framework {

class Dummy_MenuPageHandler : public engine::Component {
 public:
  // When the page starts: a rewarded video is prepared, the page is reported, the games service
  // signs in quietly.
  void Start() override;

  void Play();
  void OnRewardedVideoClick();
  void Share();
  void SharePopup();
  void RatePopup();
  void FacebookShare();
  void MoreGames();
};

}  // namespace framework
