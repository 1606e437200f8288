#pragma once
// Turns the enabled cameras, lights and renderers into a RenderFrame: per camera, cull by
// bounds against the view (with the quality level's draw distance), choose the lights, and group
// what is visible by mesh, part and material into instanced batches. No GPU is involved, so
// headless runs and tests see the same batches and counts as a window.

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
  };

  void BuildPass(Camera& camera, const std::vector<Light*>& lights, const std::vector<MeshRenderer*>& renderers,
                 const QualityLevel& quality, const RenderSettings& settings, RenderFrame& frame, RenderStats& stats);
  void ChooseLights(const std::vector<Light*>& lights, const Frustum& frustum, int maxLights, CameraPass& pass);
  void AddShadow(const Visible& v, RenderFrame& frame);

  std::vector<Visible> visible_;
  std::vector<Item> opaque_;
  std::vector<Item> transparent_;
};

}  // namespace engine
