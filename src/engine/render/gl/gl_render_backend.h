#pragma once
// The GPU backend: draws RenderFrames with OpenGL ES 3.0 (or desktop GL 3.3 core) into a window.
//
// Per camera: the opaque batches (one glDrawElementsInstanced each), the sky where they left the
// view empty, the contact shadow blobs (one instanced call), then the transparent parts far to
// near. Then the 2D list. A frame of another size than the window is drawn offscreen and shown
// scaled to fit (gl_frame_target.h).
// The engine's +z forward is mirrored into GL's -z by the view matrix, which turns triangle
// winding around on screen: front faces are the clockwise ones here.

#include <epoxy/gl.h>

#include <memory>
#include <optional>

#include "engine/render/gl/gl_frame_target.h"
#include "engine/render/gl/gl_mesh_cache.h"
#include "engine/render/gl/gl_overlay_pass.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_surface.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/render/render_backend.h"

namespace engine {

class GlRenderBackend : public RenderBackend {
 public:
  // Null (and one error line) when the shaders do not build on this context.
  static std::unique_ptr<GlRenderBackend> Create(std::shared_ptr<GlSurface> surface);
  ~GlRenderBackend() override;

  std::string_view name() const override { return "gl"; }
  int maxAntiAliasing() const override { return target_->maxSamples(); }
  int Draw(const RenderFrame& frame) override;
  bool ReadPixels(FrameImage& image) override;
  bool ReadWindowPixels(FrameImage& image) override;
  void Present() override { surface_->SwapBuffers(); }

 private:
  struct SceneUniforms {
    GLint viewProjection, vertexColors, tinted, color, emission, unlit, textured, ambient, sunDirection, sunColor;
    GLint finish, lightCount, lightPosition, lightColor, lightSpot, cameraPosition, fog, fogColor, fogRange;
  };
  struct ShadowUniforms {
    GLint viewProjection, strength, cameraPosition, fog, fogRange;
  };

  explicit GlRenderBackend(std::shared_ptr<GlSurface> surface);
  bool ok() const;
  int DrawPass(const RenderFrame& frame, const CameraPass& pass);
  void DrawSky(const CameraPass& pass);
  void SetPassUniforms(const CameraPass& pass);
  int DrawBatches(const std::vector<DrawBatch>& batches);
  int DrawShadows(const RenderFrame& frame, const CameraPass& pass);
  bool Read(GLuint framebuffer, const ScreenRect& rect, FrameImage& image);

  // The surface outlives every GL object below (members are destroyed in reverse order).
  std::shared_ptr<GlSurface> surface_;
  GLuint instanceBuffer_ = 0;
  GLuint emptyVao_ = 0;
  GLuint shadowVao_ = 0;
  GLuint shadowCorners_ = 0;
  GlProgram scene_;
  GlProgram shadow_;
  GlProgram sky_;
  SceneUniforms sceneUniforms_{};
  ShadowUniforms shadowUniforms_{};
  GLint skyClipToDirection_ = -1, skyTop_ = -1, skyBottom_ = -1;
  std::optional<GlTextureCache> textures_;
  std::optional<GlMeshCache> meshes_;
  std::optional<GlFrameTarget> target_;
  std::optional<GlOverlayPass> overlay_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
