/*
 * Turns a RenderFrame into GL calls and can read the drawn picture back. Draw uploads the instance
 * data of the whole frame into one shared buffer, runs DrawPass for each camera, resolves the
 * frame target, adds the 2D list and shows the result. Mesh batches and shadow blobs find their
 * rows in that buffer by their first instance. The Use functions build a program and fetch its
 * uniform locations, so they must run before anything sets those uniforms. GL state carries over
 * from step to step, so a step that turns off depth writes or culling turns them back on.
 */
#include "engine/render/gl/gl_render_backend.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/render/draw_2d.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {

// Half a second in at 60 frames a second: the title menu is up and answering by then.
constexpr long long kWarmUpAfterFrames = 30;

void Uniform(GLint location, const Vector3& v) { glUniform3f(location, v.x, v.y, v.z); }
void Uniform(GLint location, const Color& c) { glUniform4f(location, c.r, c.g, c.b, c.a); }
// No transpose: glm stores matrices column by column, which is the layout GL reads.
void Uniform(GLint location, const Matrix4x4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, &m[0][0]); }

// Sends the start and the reciprocal of the length, so the shader multiplies instead of dividing.
// A fog from 50 to 150 becomes (50, 0.01), and a point 100 away gets (100 - 50) * 0.01 = 0.5. An
// empty or reversed range counts as 0.001 long, which gives a hard edge at the start instead of a
// division by zero.
void FogRange(GLint location, const CameraPass& pass) {
  glUniform2f(location, pass.fogStart, 1.0f / std::max(pass.fogEnd - pass.fogStart, 1e-3f));
}

}  // namespace

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(std::shared_ptr<GlSurface> surface) {
  if (!surface) return nullptr;
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(surface)));
}

// Needs the surface's context to be current, since it creates GL objects straight away. The
// programs only receive their sources here; compiling waits for the Use functions or BuildOneMore.
GlRenderBackend::GlRenderBackend(std::shared_ptr<GlSurface> surface) : surface_(std::move(surface)) {
  const bool gles = surface_->isGles();
  glGenBuffers(1, &instanceBuffer_);
  // A core profile refuses to draw with no vertex array bound. The sky needs no attributes, so it
  // draws with this empty one.
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &shadowVao_);
  glGenBuffers(1, &shadowCorners_);
  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, shadowCorners_);
  // Wound for the mirrored view, so the blob's front faces up like the road's.
  const float corners[] = {-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f, 0.5f};
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // The vertex array remembers the buffer bound at this moment, so shadowCorners_ has to be bound
  // before this call.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  // Locations 4 to 7 are the four columns of the model matrix, and a divisor of 1 moves them on
  // once per blob instead of once per corner. Their pointers are set in DrawShadows, because the
  // offset differs from pass to pass.
  for (GLuint a = 4; a <= 7; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);

  scene_ = GlProgram("scene", shaders::kSceneVertex, shaders::kSceneFragment, gles);
  shadow_ = GlProgram("contact shadow", shaders::kShadowVertex, shaders::kShadowFragment, gles);
  sky_ = GlProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment, gles);

  // glGetString may return null, which a std::string must not be built from.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string name = renderer ? renderer : "";
  software_ = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
              name.find("SwiftShader") != std::string::npos || name.find("Software Rasterizer") != std::string::npos;
  Log::Debug("GL renderer: " + (name.empty() ? std::string("unknown") : name) +
             (software_ ? " (software rasteriser)" : ""));

  textures_.emplace();
  // Takes the buffer's name by now, so instanceBuffer_ has to be generated before this.
  meshes_.emplace(instanceBuffer_);
  target_.emplace(gles);
  overlay_.emplace(gles);
}

// The helpers that own GL objects go first, then the raw names. The programs are destroyed as
// members after this body, and surface_ last of all.
GlRenderBackend::~GlRenderBackend() {
  overlay_.reset();
  target_.reset();
  meshes_.reset();
  textures_.reset();
  glDeleteBuffers(1, &shadowCorners_);
  glDeleteVertexArrays(1, &shadowVao_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteBuffers(1, &instanceBuffer_);
}

bool GlRenderBackend::UseScene() {
  if (!scene_.built()) {
    if (!scene_.Build()) return false;
    // Locations exist only once the program is linked, so they are looked up once, right after the
    // build. Nothing here sets u_texture: a sampler starts at 0, which is why DrawBatches works on
    // texture unit 0.
    const auto at = [this](const char* name) { return scene_.Uniform(name); };
    SceneUniforms& u = sceneUniforms_;
    u.viewProjection = at("u_viewProjection");
    u.vertexColors = at("u_vertexColors");
    u.tinted = at("u_tinted");
    u.color = at("u_color");
    u.emission = at("u_emission");
    u.finish = at("u_finish");
    u.unlit = at("u_unlit");
    u.textured = at("u_textured");
    u.ambient = at("u_ambient");
    u.sunDirection = at("u_sunDirection");
    u.sunColor = at("u_sunColor");
    u.lightPosition = at("u_lightPosition");
    u.lightColor = at("u_lightColor");
    u.lightSpot = at("u_lightSpot");
    u.cameraPosition = at("u_cameraPosition");
    u.fog = at("u_fog");
    u.fogColor = at("u_fogColor");
    u.fogRange = at("u_fogRange");
  }
  // Later calls skip the block above, so this check is what turns them away when there is no
  // usable program.
  if (!scene_.ok()) return false;
  glUseProgram(scene_.id());
  return true;
}

bool GlRenderBackend::UseShadow() {
  if (!shadow_.built()) {
    if (!shadow_.Build()) return false;
    // Filled by position, so this order must match the fields of ShadowUniforms. All of them are
    // GLint, and a swapped pair would still compile.
    shadowUniforms_ = {shadow_.Uniform("u_viewProjection"), shadow_.Uniform("u_strength"),
                       shadow_.Uniform("u_cameraPosition"), shadow_.Uniform("u_fog"), shadow_.Uniform("u_fogRange")};
  }
  if (!shadow_.ok()) return false;
  glUseProgram(shadow_.id());
  return true;
}

bool GlRenderBackend::UseSky() {
  if (!sky_.built()) {
    if (!sky_.Build()) return false;
    skyClipToDirection_ = sky_.Uniform("u_clipToDirection");
    skyTop_ = sky_.Uniform("u_top");
    skyBottom_ = sky_.Uniform("u_bottom");
  }
  if (!sky_.ok()) return false;
  glUseProgram(sky_.id());
  return true;
}

int GlRenderBackend::builtPrograms() const {
  return static_cast<int>(scene_.built()) + static_cast<int>(sky_.built()) + static_cast<int>(shadow_.built()) +
         static_cast<int>(overlay_->program().built());
}

// Goes through the Use functions rather than calling Build directly, because a program that is
// already built skips the uniform lookup. With the scene and interface programs in use since the
// start, frame 31 builds the sky, frame 32 the contact shadow, and from frame 33 on this does
// nothing.
bool GlRenderBackend::BuildOneMore() {
  if (!scene_.built()) {
    UseScene();
  } else if (!sky_.built()) {
    UseSky();
  } else if (!shadow_.built()) {
    UseShadow();
  } else if (!overlay_->program().built()) {
    overlay_->program().Build();
  } else {
    return false;
  }
  return true;
}

// Returns the number of draw calls issued. The stored size also tells the read-back methods that a
// frame exists.
int GlRenderBackend::Draw(const RenderFrame& frame) {
  width_ = frame.width;
  height_ = frame.height;
  // Sweeping before anything is drawn frees the copies of textures that went away since the last
  // frame.
  meshes_->Sweep();
  textures_->Sweep();

  target_->Begin({frame.width, frame.height}, surface_->drawableSize(), frame.antiAliasing, frame.renderScale);
  const ScreenRect scene = target_->sceneViewport();
  glViewport(scene.x, scene.y, scene.width, scene.height);
  // glClear leaves the depth buffer alone while depth writes are off, so they are switched on
  // first.
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Orphaning last frame's storage lets the driver keep drawing from it while this one uploads.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.instances.size() * sizeof(InstanceData)),
               frame.instances.data(), GL_STREAM_DRAW);

  int calls = 0;
  // Cameras draw in list order into the same picture. Each pass's clear mode decides how much of
  // the earlier ones remains.
  for (const CameraPass& pass : frame.cameras) calls += DrawPass(frame, pass);
  target_->Resolve();
  const ScreenRect viewport = target_->viewport();
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  if (frame.overlay) calls += overlay_->Draw(*frame.overlay, frame.width, frame.height, *textures_);
  target_->Show();
  // Once the start is over, the programs no frame has needed yet, one a frame, so a later scene
  // does not stall on them.
  if (++framesDrawn_ > kWarmUpAfterFrames) BuildOneMore();
  return calls;
}

// Draws one camera and returns its number of draw calls. A program that cannot be used drops only
// its own part; the rest of the pass still runs.
int GlRenderBackend::DrawPass(const RenderFrame& frame, const CameraPass& pass) {
  int calls = 0;
  glDepthMask(GL_TRUE);
  switch (pass.clear) {
    // glClear ignores the viewport, so this wipes the whole target, including what earlier cameras
    // drew.
    case CameraClear::SolidColor:
      glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::SkyGradient:  // the sky fills in after the solid geometry
    case CameraClear::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    // Depth stays as well, so geometry of earlier cameras can still hide this one's.
    case CameraClear::Nothing:
      break;
  }

  glEnable(GL_DEPTH_TEST);
  // Less-or-equal, because the sky lies at depth 1.0 exactly and must pass against a cleared value
  // of 1.0.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  // UseScene comes last in the condition, so a pass without batches does not trigger the compile.
  const bool scene = (!pass.opaque.empty() || !pass.transparent.empty()) && UseScene();
  if (scene) {
    SetPassUniforms(pass);
    calls += DrawBatches(pass.opaque);
  }
  if (pass.clear == CameraClear::SkyGradient && UseSky()) {
    DrawSky(pass);
    ++calls;
  }

  if (pass.shadowCount > 0 && UseShadow()) calls += DrawShadows(frame, pass);

  if (scene && !pass.transparent.empty()) {
    glEnable(GL_BLEND);
    // Colour blends by source alpha, while alpha adds up as coverage: 0.5 over an opaque 1.0 gives
    // 0.5 + 1.0 * 0.5 = 1.0. Using the colour factors for alpha too would give 0.75 and leave a
    // hole in the target's alpha.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent parts are still hidden by solid ones but do not hide each other, so their
    // far-to-near order decides the result.
    glDepthMask(GL_FALSE);
    // The sky or the shadows may have made another program current. Uniform values stay with their
    // program, so SetPassUniforms need not run again.
    glUseProgram(scene_.id());
    calls += DrawBatches(pass.transparent);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  return calls;
}

void GlRenderBackend::DrawSky(const CameraPass& pass) {
  // The fourth column holds the view's translation. Without it the sky depends on where the camera
  // looks and not on where it stands.
  Matrix4x4 rotation = pass.view;
  rotation[3] = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
  // At the far plane: drawn only where the depth buffer still holds its cleared value.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  // The triangle runs counter-clockwise on screen, which counts as a back face here, so culling
  // would remove it.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  Uniform(skyClipToDirection_, glm::inverse(pass.projection * rotation));
  Uniform(skyTop_, Vector3(pass.skyTop));
  Uniform(skyBottom_, Vector3(pass.skyBottom));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

// The scene program must be current, since glUniform calls write to whichever program is.
void GlRenderBackend::SetPassUniforms(const CameraPass& pass) {
  const SceneUniforms& u = sceneUniforms_;
  Uniform(u.viewProjection, pass.projection * pass.view);
  Uniform(u.ambient, pass.ambient);
  // The shader uses this vector in dot products without normalising it. It must not be zero, which
  // has no direction.
  Uniform(u.sunDirection, glm::normalize(pass.sunDirection));
  Uniform(u.sunColor, pass.sunColor);
  Uniform(u.cameraPosition, pass.position);
  glUniform1i(u.fog, pass.fog ? 1 : 0);
  Uniform(u.fogColor, pass.fogColor);
  FogRange(u.fogRange, pass);

  // Lights past the sixteenth are dropped. The light indices of an instance point into this array,
  // so the order must stay that of pass.lights.
  const int count = std::min(static_cast<int>(pass.lights.size()), shaders::kMaxLights);
  Vector4 position[shaders::kMaxLights], color[shaders::kMaxLights], spot[shaders::kMaxLights];
  for (int i = 0; i < count; ++i) {
    const PointLightData& l = pass.lights[static_cast<size_t>(i)];
    position[i] = Vector4(l.position, l.range);
    color[i] = Vector4(l.color, l.cosInner);
    spot[i] = Vector4(l.direction, l.cosOuter);
  }
  if (count > 0) {
    glUniform4fv(u.lightPosition, count, &position[0][0]);
    glUniform4fv(u.lightColor, count, &color[0][0]);
    glUniform4fv(u.lightSpot, count, &spot[0][0]);
  }
}

// Expects the scene program to be current with the pass uniforms set. Material uniforms keep their
// value from one batch to the next, so each batch sets them all.
int GlRenderBackend::DrawBatches(const std::vector<DrawBatch>& batches) {
  const SceneUniforms& u = sceneUniforms_;
  glActiveTexture(GL_TEXTURE0);
  int calls = 0;
  for (const DrawBatch& batch : batches) {
    const SubMesh part = batch.mesh->subMesh(batch.subMesh);
    if (part.indexCount == 0 || batch.instanceCount == 0) continue;
    const Material& m = *batch.material;
    Uniform(u.color, m.color);
    Uniform(u.emission, Vector3(m.emissionColor));
    glUniform2f(u.finish, m.metallic, m.roughness);
    glUniform1f(u.vertexColors, m.vertexColors ? 1.0f : 0.0f);
    glUniform1f(u.tinted, m.tinted ? 1.0f : 0.0f);
    glUniform1i(u.unlit, m.unlit ? 1 : 0);
    glUniform1i(u.textured, m.mainTexture ? 1 : 0);
    if (m.mainTexture) glBindTexture(GL_TEXTURE_2D, textures_->Get(m.mainTexture));
    // Skips a part that reaches past the index count Bind returns: one starting at 300 with 60
    // indices needs at least 360. Bind also receives the first instance, because ES 3.0 and GL 3.3
    // have no draw call that takes a base instance.
    if (meshes_->Bind(batch.mesh, batch.firstInstance) < part.firstIndex + part.indexCount) continue;
    // The offset is in bytes: first index 300 becomes 300 * 4 = 1200.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<size_t>(part.firstIndex) * sizeof(uint32_t)),
                            static_cast<GLsizei>(batch.instanceCount));
    ++calls;
  }
  return calls;
}

int GlRenderBackend::DrawShadows(const RenderFrame& frame, const CameraPass& pass) {
  const ShadowUniforms& u = shadowUniforms_;
  Uniform(u.viewProjection, pass.projection * pass.view);
  glUniform1f(u.strength, frame.contactShadowStrength);
  Uniform(u.cameraPosition, pass.position);
  glUniform1i(u.fog, pass.fog ? 1 : 0);
  FogRange(u.fogRange, pass);
  glEnable(GL_BLEND);
  // The source is black, so a blob of strength 0.6 leaves 0.4 of the ground's colour at its
  // middle. The factors zero and one keep the target's alpha as it was.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  // Pulled towards the camera so the blob wins against the ground it lies on.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  glBindVertexArray(shadowVao_);
  // Attribute pointers take the buffer bound when they are set, so this must come before
  // PointInstanceAttributes.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  PointInstanceAttributes(pass.firstShadow, false);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(pass.shadowCount));
  // Left on, the offset would also shift the transparent parts drawn next.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return 1;
}

bool GlRenderBackend::ReadPixels(FrameImage& image) {
  if (width_ <= 0 || height_ <= 0) {
    Log::Error("No frame can be read back: none has been drawn yet");
    return false;
  }
  return Read(target_->picture(), target_->viewport(), image);
}

// Reads the window's back buffer. Its contents are generally undefined after a swap, so call this
// between Draw and Present.
bool GlRenderBackend::ReadWindowPixels(FrameImage& image) {
  if (width_ <= 0 || height_ <= 0) {
    Log::Error("No frame can be read back: none has been drawn yet");
    return false;
  }
  const Resolution window = surface_->drawableSize();
  return Read(0, {0, 0, window.width, window.height}, image);
}

// Fills the image with the bottom row first, as GL delivers it and as WritePng expects it.
// Framebuffer 0 is bound afterwards, and on failure the image keeps its new size.
bool GlRenderBackend::Read(GLuint framebuffer, const ScreenRect& rect, FrameImage& image) {
  image.width = rect.width;
  image.height = rect.height;
  image.rgba.assign(static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height) * 4, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (glGetError() != GL_NO_ERROR) {
    Log::Error("The drawn frame could not be read back from the GPU");
    return false;
  }
  // A window without alpha reads back whatever; pictures of the screen are opaque.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return true;
}

}  // namespace engine
