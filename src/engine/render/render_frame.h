#pragma once
// One frame as the renderer hands it to a backend: per camera, the culled and batched draws and
// the lights, plus the 2D list. Everything is plain data, built without a GPU.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/color.h"

namespace engine {

class Draw2D;
class Mesh;
struct Material;

// A camera pass holds at most this many point and spot lights; each draw is lit by at most
// kMaxLightsPerDraw of them, the nearest that reach it, so a fragment never walks every lamp.
inline constexpr int kMaxPassLights = 16;
inline constexpr int kMaxLightsPerDraw = 4;
inline constexpr uint8_t kNoLight = 0xFF;
using DrawLights = std::array<uint8_t, kMaxLightsPerDraw>;
inline constexpr DrawLights kUnlit{kNoLight, kNoLight, kNoLight, kNoLight};

// Per-instance data, uploaded as it is (84 bytes).
struct InstanceData {
  Matrix4x4 model;
  Color tint;
  // Indices into the pass's lights, nearest first; kNoLight ends the list.
  DrawLights lights = kUnlit;
};

// Instances [firstInstance, firstInstance + instanceCount) of RenderFrame::instances. The
// material belongs to the renderers drawn; it is valid for the frame being drawn.
struct DrawBatch {
  std::shared_ptr<Mesh> mesh;
  int subMesh = 0;
  const Material* material = nullptr;
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
};

struct PointLightData {
  Vector3 position{0.0f};
  float range = 1.0f;
  Vector3 color{0.0f};      // colour times intensity
  Vector3 direction{0.0f};  // spot lights: where the cone points
  float cosOuter = -2.0f;   // spot cone edge; below -1 for point lights
  float cosInner = -2.0f;
};

struct CameraPass {
  Matrix4x4 view{1.0f};
  Matrix4x4 projection{1.0f};
  Vector3 position{0.0f};
  CameraClear clear = CameraClear::SolidColor;
  Color background{0.0f};
  Color skyTop{0.0f};
  Color skyBottom{0.0f};

  Vector3 ambient{0.0f};
  Vector3 sunDirection{0.0f, 1.0f, 0.0f};  // towards the light
  Vector3 sunColor{0.0f};
  std::vector<PointLightData> lights;  // at most kMaxPassLights

  bool fog = false;
  Vector3 fogColor{0.0f};
  float fogStart = 0.0f;
  float fogEnd = 1.0f;

  std::vector<DrawBatch> opaque;
  std::vector<DrawBatch> transparent;  // far to near, one instance each
  uint32_t firstShadow = 0;            // contact shadow blobs, in RenderFrame::instances
  uint32_t shadowCount = 0;
};

struct RenderFrame {
  int width = 0;
  int height = 0;
  int antiAliasing = 0;
  // The 3D scene is drawn at this fraction of the frame's size and stretched over it; the 2D list
  // always gets the full size, so text stays sharp.
  float renderScale = 1.0f;
  float contactShadowStrength = 0.0f;
  std::vector<InstanceData> instances;
  std::vector<CameraPass> cameras;  // in drawing order
  const Draw2D* overlay = nullptr;
};

}  // namespace engine

namespace engine {

// What the last frame cost, for the benchmark and the tests.
struct RenderStats {
  int drawCalls = 0;  // issued by the backend (0 headless)
  int batches = 0;    // instanced mesh draws, over all cameras
  int instances = 0;  // mesh parts drawn, over all cameras
  int culled = 0;     // renderers outside a camera's view or draw distance
  int triangles = 0;
  int shadows = 0;         // contact shadow blobs
  int instanceLights = 0;  // point and spot lights lighting each mesh part, summed over the parts
};

}  // namespace engine
