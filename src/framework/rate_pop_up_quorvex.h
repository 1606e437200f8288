#pragma once
// The star-rating panel: five star buttons, then a rate button for 4 or 5 stars (which also opens
// the store page) or a thank-you button for 1 to 3. Either button records that the player rated,
// so no level-triggered rate prompt follows. Every showing starts with no star lit.

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "framework/handler_instance.h"

namespace framework {

class RatePopUp_Quorvex : public HandlerInstance<RatePopUp_Quorvex> {
 public:
  int selectedStars = 0;
  // The five star buttons in order; the first child of each is its lit-star image.
  std::vector<engine::Ref<engine::Transform>> Stars;
  engine::Ref<engine::GameObject> RateButton;
  engine::Ref<engine::GameObject> ThankYouButton;

  void EnableThankYou();
  void EnableRate();
  // A star with zero-based index `index` was pressed; a choice can only be raised while open.
  void SelectStar(int index);
  // `obj`: the panel's object, closed by either button.
  void RateButtonClicked(engine::GameObject* obj);
  void ThankYouButtonClicked(engine::GameObject* obj);

  void OnEnable() override;

 private:
  void LightStars(int count);
  static void Rated();
};

}  // namespace framework
