#pragma once
// Turns the enabled cameras, lights and renderers into a RenderFrame: per camera, cull by bounds
// against the view (with the quality level's draw distance), choose the lights of the pass and, for
// each draw, the few nearest of them that reach it, and group what is visible by mesh, part and
// material into instanced batches, the solid ones nearest first. No GPU is involved, so headless
// runs and tests see the same batches and counts as a window.

#include <vector>

#include "engine/render/frustum.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_settings.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;

class FrameBuilder {
 public:
  // `cameras` in drawing order. Fills everything of `frame` except its size, anti-aliasing and 2D list.
  void Build(const std::vector<Camera*>& cameras, const std::vector<Light*>& lights,
             const std::vector<MeshRenderer*>& renderers, const QualityLevel& quality, const RenderSettings& settings,
             RenderFrame& frame, RenderStats& stats);

 private:
  struct Item {
    const Mesh* mesh;
    int subMesh;
    const Material* material;
    uint32_t renderer;  // index into visible_
    float distance;     // from the camera, for transparent parts
  };
  struct Visible {
    MeshRenderer* renderer;
    Matrix4x4 model;
    Bounds bounds;
    DrawLights lights;
  };
  struct NearBatch {
    float distance;  // of its nearest instance
    uint32_t batch;
  };
  struct NearLight {
    float distance;  // from the camera to the light's reach
    const Light* light;
  };

  void BuildPass(Camera& camera, CameraPass& pass, const std::vector<Light*>& lights,
                 const std::vector<MeshRenderer*>& renderers, const QualityLevel& quality,
                 const RenderSettings& settings, RenderFrame& frame, RenderStats& stats);
  // The sun, and the `maxLights` point and spot lights in view nearest the camera.
  void ChooseLights(const std::vector<Light*>& lights, const Frustum& frustum, int maxLights, CameraPass& pass);
  // The nearest (at most `maxLights`) of the pass's lights whose range reaches `bounds`.
  static DrawLights LightsFor(const Bounds& bounds, const CameraPass& pass, int maxLights);
  void AddShadow(const Visible& v, RenderFrame& frame);

  // Kept between frames so a steady frame reuses their storage.
  std::vector<NearLight> nearLights_;
  std::vector<NearBatch> nearest_;
  std::vector<DrawBatch> sorted_;
  std::vector<Visible> visible_;
  std::vector<Item> opaque_;
  std::vector<Item> transparent_;
};

}  // namespace engine
