/*
 * Builds the star-rating panel and hands its parts to the component that runs it. Star presses go
 * through a handler on each star, while the two lower buttons call the panel's component directly.
 * The panel is left hidden, and a separate object holds the reference used to show it.
 */
#include "content/rate_panel.h"

#include <string>

#include "content/ui_controls.h"
#include "content/ui_kit.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "framework/on_click_rate.h"
#include "framework/rate_pop_handler.h"
#include "framework/rate_pop_up_quorvex.h"

namespace content {
namespace {

using engine::GameObject;
using namespace kit;
namespace ui = engine::ui;

const engine::Color kUnlit{0.3f, 0.31f, 0.36f, 1.0f};
constexpr float kStarSize = 72.0f;
constexpr float kStarGap = 92.0f;

}  // namespace

void BuildRatePanel(engine::Transform* canvas) {
  GameObject* panel = Plate("RatePopUp", canvas, {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 340.0f}, kPanel, 20.0f);
  engine::Transform* root = panel->transform();
  Translate(Label("RateTitle", root, {0.5f, 1.0f}, {0.0f, -55.0f}, {560.0f, 56.0f}, "ENJOYING THE RIDE?", 38,
                  ui::TextAnchor::MiddleCenter, kAmber),
            "RATE_TITLE");
  auto* stars = panel->AddComponent<framework::RatePopUp_Quorvex>();
  // Centred on the third star: offsets run -184, -92, 0, 92, 184, and 72-wide stars leave gaps of
  // 20.
  for (int i = 0; i < 5; ++i) {
    // The star's index is its name: the press handler reads it back.
    ui::Button* star = MakeButton(std::to_string(i), root, {0.5f, 0.5f}, {(i - 2) * kStarGap, 10.0f},
                                  {kStarSize, kStarSize}, "", kUnlit, 20);
    // The lit plate is 58 wide on a 72-wide star, so a 7-wide unlit rim stays visible around it
    // when shown.
    Plate("Lit", star->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {kStarSize - 14.0f, kStarSize - 14.0f}, kAmber, 8.0f)
        ->SetActive(false);
    star->gameObject()->AddComponent<framework::OnClickRate>();
    stars->Stars.push_back(star->transform());
  }
  // The listeners capture Refs, and popUp is tested at each click before it is used.
  engine::Ref<framework::RatePopUp_Quorvex> popUp = stars;
  engine::Ref<GameObject> self = panel;
  ui::Button* rate = MakeButton("RateButton", root, {0.5f, 0.0f}, {0.0f, 60.0f}, {260.0f, 64.0f}, "RATE NOW", kAmber);
  TranslateCaption(rate->gameObject(), "RATE_NOW");
  rate->onClick.AddListener([popUp, self] {
    if (popUp) popUp->RateButtonClicked(self.get());
  });
  // Takes exactly the same place as the rate button, so only one of the two may be active at a
  // time.
  ui::Button* thanks = MakeButton("ThankYouButton", root, {0.5f, 0.0f}, {0.0f, 60.0f}, {260.0f, 64.0f}, "THANK YOU");
  TranslateCaption(thanks->gameObject(), "THANK_YOU");
  thanks->onClick.AddListener([popUp, self] {
    if (popUp) popUp->ThankYouButtonClicked(self.get());
  });
  // Neither until a star is chosen.
  rate->gameObject()->SetActive(false);
  thanks->gameObject()->SetActive(false);
  stars->RateButton = rate->gameObject();
  stars->ThankYouButton = thanks->gameObject();
  panel->SetActive(false);

  // The handler sits on its own object because the panel is inactive; placed on the panel, it
  // would be inactive too.
  GameObject::Create("RatePopHandler")->AddComponent<framework::RatePopHandler>()->RatePopObj = panel;
}

}  // namespace content
