#pragma once
// A picture with words in it shown in the world: a flat mesh whose material carries the picture, one
// material per language in the resource's column order.

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "menus/localization/observer.h"

namespace menus {

class SpriteeObserver : public Observer {
 public:
  engine::Ref<engine::MeshRenderer> targetImg;
  std::vector<std::shared_ptr<engine::Material>> sourceSprites;

  void OnLanguageChanged(const std::string& value) override;
};

}  // namespace menus
