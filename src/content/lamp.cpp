/*
 * Creates an object under the given parent, adds a Light and copies the spec into it; position and
 * angles are local, so the lamp follows its parent.
 */
#include "content/lamp.h"

namespace content {

engine::Light* AddLamp(const std::string& name, engine::Transform* parent, const LampSpec& lamp) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(lamp.at);
  go->transform()->SetLocalEulerAngles(lamp.aim);
  auto* light = go->AddComponent<engine::Light>();
  light->type = lamp.type;
  light->color = lamp.color;
  light->intensity = lamp.intensity;
  light->range = lamp.range;
  light->spotAngle = lamp.spotAngle;
  return light;
}

}  // namespace content
