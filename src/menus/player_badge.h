#pragma once
// Names the player where the garage greets them: the name stored by the last social login
// ("Player" for a guest) and, after a first-network login, the profile picture (a grey disc
// stands in for it otherwise). The picture may
// arrive while the screen is open (it downloads after the login), so the badge watches for it.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace menus {

class PlayerBadge : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> nameText;
  engine::Ref<engine::ui::Image> picture;

  void OnEnable() override;
  void Update() override;

 private:
  void ShowPicture();

  std::shared_ptr<engine::Texture> shown_;
};

}  // namespace menus
