#include "menus/player_badge.h"

#include "accounts/facebook_handler_quorvex.h"
#include "accounts/login_handler.h"

namespace menus {

using accounts::LoginHandler;

void PlayerBadge::OnEnable() {
  if (nameText) nameText->text = LoginHandler::Instance ? LoginHandler::Instance->GetName() : "Player";
  shown_ = nullptr;
  ShowPicture();
}

void PlayerBadge::Update() {
  // Only a new picture is worth asking the login handler again.
  const auto* facebook = accounts::FacebookHandler_Quorvex::Instance.get();
  if (facebook && facebook->PlayerProfilePic != shown_) ShowPicture();
}

void PlayerBadge::ShowPicture() {
  const auto* facebook = accounts::FacebookHandler_Quorvex::Instance.get();
  shown_ = facebook ? facebook->PlayerProfilePic : nullptr;
  if (!picture) return;
  const auto sprite = LoginHandler::Instance ? LoginHandler::Instance->getProfilePicture() : std::nullopt;
  picture->sprite = sprite.value_or(engine::ui::Sprite{});
  picture->gameObject()->SetActive(sprite.has_value());
}

}  // namespace menus
