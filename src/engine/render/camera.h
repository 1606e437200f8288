#pragma once
// A perspective camera. It looks along its object's forward (+z) with +x to the right of the
// picture and +y up. Cameras draw in order of `depth` (lowest first) into the whole window; a
// later camera that clears only depth draws on top of the earlier ones.
//
// Screen points are pixels with the origin at the bottom-left corner (see Screen); a screen
// point's z is the distance in front of the camera along its forward.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/color.h"

namespace engine {

enum class CameraClear {
  SolidColor,   // backgroundColor
  SkyGradient,  // skyBottomColor at the horizon and below, blending to skyTopColor overhead
  DepthOnly,    // keeps what earlier cameras drew
  Nothing,
};

struct Ray {
  Vector3 origin{0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  // Vertical, in degrees.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  CameraClear clearFlags = CameraClear::SkyGradient;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  Color skyTopColor{0.30f, 0.52f, 0.85f, 1.0f};
  Color skyBottomColor{0.78f, 0.85f, 0.92f, 1.0f};

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main();

  // Width over height: the window's unless code set one (the garage and settings fix 16:9).
  float aspect() const;
  void SetAspect(float aspect);
  void ResetAspect() { aspect_ = 0.0f; }

  // World to camera space in GL's convention (looking down -z); the engine's +z is flipped here.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;
  // Perspective for a given far plane (the renderer shortens it with the draw distance).
  Matrix4x4 ProjectionWithFar(float farPlane) const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // The ray from the camera through a screen pixel (z ignored), starting on the near plane.
  Ray ScreenPointToRay(const Vector3& screen) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float aspect_ = 0.0f;  // 0: follow the window
};

}  // namespace engine
