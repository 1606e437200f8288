#pragma once
// The moving picture of a sandbox ad: a box in the network's colour with a bike riding a road
// whose lane marks stream past, the network's name and the ad's kind, a caption under it and a
// bar filling with the video's time. The end card freezes it under a banner. Built from plain
// widgets on the ad's overlay panel; none catches pointers, so the panel's buttons keep theirs.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "platform/ad_sandbox_settings.h"

namespace platform {

class AdCreative {
 public:
  // `banner`: the end card's text over the frozen picture; empty while the video plays.
  AdCreative(engine::Transform* panel, AdNetwork network, AdKind kind, const std::string& caption,
             const std::string& banner);

  // `seconds` into the video; `progress` 0..1 of it.
  void Animate(float seconds, float progress);

 private:
  struct Moving {
    engine::Ref<engine::ui::RectTransform> rect;
    engine::Vector2 home;
    float speed = 0.0f;  // reference pixels per second to the left; 0: bobs in place
    float span = 0.0f;   // wraps after this far
  };

  std::vector<Moving> moving_;
  engine::Ref<engine::ui::RectTransform> bike_;
  engine::Ref<engine::ui::RectTransform> sun_;
  engine::Ref<engine::ui::RectTransform> progress_;
};

}  // namespace platform
