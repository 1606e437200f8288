/*
 * Registers a light with the render service on enable; disabling skips removal when Find returns
 * null.
 */
#include "engine/render/light.h"

#include "engine/render/render_service.h"

namespace engine {

void Light::OnEnable() { RenderService::Get().Add(this); }

void Light::OnDisable() {
  if (RenderService* service = RenderService::Find()) service->Remove(this);
}

}  // namespace engine
