#pragma once
// The GPU backend: draws RenderFrames with OpenGL ES 3.0 (or desktop GL 3.3 core) into a window.
//
// Per camera: the opaque batches (one glDrawElementsInstanced each), the sky where they left the
// view empty, the contact shadow blobs (one instanced call), then the transparent parts far to
// near. Then the 2D list. A frame of another size than the window is drawn offscreen and shown
// scaled to fit (gl_frame_target.h).
// Each program is compiled when a frame first needs it; once the start is over, the ones not yet
// needed are compiled one a frame.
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
  // Null without a surface. A program that does not build on this context is logged once, and
  // what it draws is left out.
  static std::unique_ptr<GlRenderBackend> Create(std::shared_ptr<GlSurface> surface);
  ~GlRenderBackend() override;

  std::string_view name() const override { return "gl"; }
  int maxAntiAliasing() const override { return target_->maxSamples(); }
  bool softwareRasterizer() const override { return software_; }
  int Draw(const RenderFrame& frame) override;
  bool ReadPixels(FrameImage& image) override;
  bool ReadWindowPixels(FrameImage& image) override;
  void Present() override { surface_->SwapBuffers(); }
  // How many of the four programs (scene, sky, contact shadow, interface) are compiled so far.
  int builtPrograms() const;

 private:
  struct SceneUniforms {
    GLint viewProjection, vertexColors, tinted, color, emission, unlit, textured, ambient, sunDirection, sunColor;
    GLint finish, lightPosition, lightColor, lightSpot, cameraPosition, fog, fogColor, fogRange;
  };
  struct ShadowUniforms {
    GLint viewProjection, strength, cameraPosition, fog, fogRange;
  };

  explicit GlRenderBackend(std::shared_ptr<GlSurface> surface);
  // Build the program on first use (and look up its uniforms) and make it current; false when it
  // does not build.
  bool UseScene();
  bool UseShadow();
  bool UseSky();
  // Compiles one program no frame has needed yet; false once all are built.
  bool BuildOneMore();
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
  bool software_ = false;
  long long framesDrawn_ = 0;
};

}  // namespace engine
