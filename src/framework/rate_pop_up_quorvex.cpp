/*
 * Keeps the star choice of one showing and swaps the two confirm buttons to match it. SelectStar
 * raises the choice, picks the button and redraws the stars; either button then hides the panel
 * and records the rating.
 */
#include "framework/rate_pop_up_quorvex.h"

#include "accounts/game_data_handler.h"
#include "framework/plugin_manager.h"

namespace framework {

void RatePopUp_Quorvex::OnEnable() {
  LightStars(0);
  selectedStars = 0;
}

void RatePopUp_Quorvex::EnableThankYou() {
  if (RateButton) RateButton->SetActive(false);
  if (ThankYouButton) ThankYouButton->SetActive(true);
}

void RatePopUp_Quorvex::EnableRate() {
  if (ThankYouButton) ThankYouButton->SetActive(false);
  if (RateButton) RateButton->SetActive(true);
}

void RatePopUp_Quorvex::SelectStar(int index) {
  // Index 2 gives three stars and the thank-you button; index 3 then raises it to four and swaps
  // in the rate button, after which index 1 changes nothing.
  if (index + 1 <= selectedStars) return;
  selectedStars = index + 1;
  if (selectedStars >= 4) {
    EnableRate();
  } else {
    EnableThankYou();
  }
  LightStars(selectedStars);
}

void RatePopUp_Quorvex::LightStars(int count) {
  for (size_t i = 0; i < Stars.size(); ++i) {
    engine::Transform* star = Stars[i].get();
    if (!star || star->childCount() == 0) continue;
    star->GetChild(0)->gameObject()->SetActive(static_cast<int>(i) < count);
  }
}

void RatePopUp_Quorvex::Rated() {
  auto* handler = accounts::GameDataHandler::Instance.get();
  if (handler && handler->GameData) handler->GameData->isRated = true;
  if (PluginManager::Instance) PluginManager::Instance->SetReachedPage("Star_Rating");
}

void RatePopUp_Quorvex::RateButtonClicked(engine::GameObject* obj) {
  if (obj) obj->SetActive(false);
  // Recorded before the store page is requested, so the rating does not depend on what RateUS
  // does.
  Rated();
  if (PluginManager::Instance) PluginManager::Instance->RateUS();
}

void RatePopUp_Quorvex::ThankYouButtonClicked(engine::GameObject* obj) {
  if (obj) obj->SetActive(false);
  Rated();
}

}  // namespace framework
