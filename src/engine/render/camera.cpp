/*
 * Converts between world space, camera space and screen pixels, and keeps enabled cameras
 * registered with the RenderService. worldToCameraMatrix and ProjectionWithFar are the two
 * building blocks: WorldToScreenPoint applies them in turn, and ScreenPointToRay inverts their
 * product. Both use the aspect from aspect(), so an override set by SetAspect changes drawing and
 * picking together.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/render/render_service.h"

namespace engine {

Camera* Camera::main() {
  RenderService* service = RenderService::Find();
  if (!service) return nullptr;
  for (Camera* c : service->cameras()) {
    if (c->CompareTag(kMainCameraTag)) return c;
  }
  return nullptr;
}

float Camera::aspect() const {
  if (aspect_ > 0.0f) return aspect_;
  // A window without height, which would divide by zero, counts as square.
  return Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) : 1.0f;
}

void Camera::SetAspect(float aspect) {
  // Negating the comparison makes NaN fail along with zero and negative values; 0 is reserved for
  // following the window.
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) {
    Log::Error("A camera aspect ratio of " + std::to_string(aspect) + " was ignored");
    return;
  }
  aspect_ = aspect;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Position and rotation only: a scaled camera object must not scale the world.
  const Matrix4x4 cameraToWorld =
      glm::translate(Matrix4x4(1.0f), transform()->position()) * glm::mat4_cast(transform()->rotation());
  // The flip comes after the inverse, so a point 5 in front of the camera ends at z -5.
  return glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Matrix4x4 Camera::ProjectionWithFar(float farPlane) const {
  // These clamps keep the matrix finite and invertible for odd field values: near stays above 0,
  // far stays beyond near, and the angle stays short of 180 degrees.
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  farPlane = std::max(farPlane, nearPlane * 1.001f);
  const float fov = Mathf::Clamp(fieldOfView, 1e-2f, 179.0f) * Mathf::Deg2Rad;
  return glm::perspective(fov, aspect(), nearPlane, farPlane);
}

Matrix4x4 Camera::projectionMatrix() const { return ProjectionWithFar(farClipPlane); }

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
  const Vector4 clip = projectionMatrix() * view;
  // Behind the camera w is negative; the division still mirrors the point, as players expect of
  // markers that point back at something behind them, and z says which side it is on.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  // Maps -1..1 to 0..width: 0.5 on a window 1920 wide gives 1440.
  const float x = (clip.x / w * 0.5f + 0.5f) * static_cast<float>(Screen::width());
  const float y = (clip.y / w * 0.5f + 0.5f) * static_cast<float>(Screen::height());
  return {x, y, -view.z};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  const float nx = screen.x / static_cast<float>(std::max(Screen::width(), 1)) * 2.0f - 1.0f;
  const float ny = screen.y / static_cast<float>(std::max(Screen::height(), 1)) * 2.0f - 1.0f;
  const Matrix4x4 clipToWorld = glm::inverse(projectionMatrix() * worldToCameraMatrix());
  // Unprojects the pixel at both ends of the clip depth range. Each result needs its own divide by
  // w before the two points can be subtracted.
  const Vector4 nearPoint = clipToWorld * Vector4(nx, ny, -1.0f, 1.0f);
  const Vector4 farPoint = clipToWorld * Vector4(nx, ny, 1.0f, 1.0f);
  const Vector3 a = Vector3(nearPoint) / nearPoint.w, b = Vector3(farPoint) / farPoint.w;
  return {a, glm::normalize(b - a)};
}

void Camera::OnEnable() { RenderService::Get().Add(this); }

void Camera::OnDisable() {
  if (RenderService* service = RenderService::Find()) service->Remove(this);
}

}  // namespace engine
