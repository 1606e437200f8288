#include "menus/player_badge.h"

#include "accounts/facebook_handler_quorvex.h"
#include "accounts/login_handler.h"
#include "engine/render/color.h"

namespace menus {

using accounts::LoginHandler;

namespace {

const engine::Color kPlaceholder{0.45f, 0.47f, 0.52f, 1.0f};

}  // namespace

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
  // Without a picture the round slot stays as a plain grey placeholder.
  picture->color = sprite ? engine::ui::Colors::white : kPlaceholder;
}

}  // namespace menus
