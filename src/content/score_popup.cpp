/*
 * Hands out a factory for the floating score text: each run of the returned function makes a fresh
 * object with its look, its rise and its timed removal attached. It captures nothing, so it can
 * outlive this call.
 */
#include "content/score_popup.h"

#include "engine/text/text_mesh.h"
#include "ride/score_animation.h"
#include "traffic/timed_object_destroyer.h"

namespace content {

engine::Prefab ScorePopupPrefab() {
  return [] {
    engine::GameObject* popup = engine::GameObject::Create("ScorePopup");
    auto* text = popup->AddComponent<engine::TextMesh>();
    text->characterSize = 0.5f;
    text->anchor = engine::ui::TextAnchor::MiddleCenter;
    text->alignment = engine::TextAlignment::Center;
    text->color = engine::Color(1.0f, 0.85f, 0.2f, 1.0f);
    // Rises about a bike length above the rider before it goes.
    popup->AddComponent<ride::ScoreAnimation>()->value = 1.5f;
    popup->AddComponent<traffic::TimedObjectDestroyer>()->lifeTime = 1.5f;
    return popup;
  };
}

}  // namespace content
