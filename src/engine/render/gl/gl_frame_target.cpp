/*
 * Chooses the framebuffers a frame passes through and copies its pixels between them with blits.
 * Begin settles the route from the sizes, sample count and scale, builds or frees buffers to match
 * and binds the first one; Resolve carries the 3D scene through the multisampled and small buffers
 * to the picture; Show puts the picture into the window. They must run in that order each frame,
 * because Resolve and Show act on the flags and rectangles Begin left behind. A refused buffer
 * sets a failure flag that is not cleared here, so later frames take the simpler route without
 * asking or logging again.
 */
#include "engine/render/gl/gl_frame_target.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace engine {

GlFrameTarget::GlFrameTarget(bool gles) : gles_(gles) {
  GLint samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &samples);
  maxSamples_ = std::max(samples, 0);
  // A multisample resolve must write the same colour format it reads (GLES), so the framebuffers
  // copy whether the window has alpha.
  GLint alpha = 0;
  // The query acts on the bound framebuffer, so the default one is bound first. Its colour buffer
  // is called GL_BACK in GLES and GL_BACK_LEFT in desktop GL.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, gles_ ? GL_BACK : GL_BACK_LEFT,
                                        GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
  backBufferHasAlpha_ = alpha > 0;
  glGetError();  // some drivers refuse the query on the default framebuffer; RGBA8 is then tried
}

GlFrameTarget::~GlFrameTarget() {
  multisampled_.Release();
  picture_.Release();
  small_.Release();
}

void GlFrameTarget::Buffers::Release() {
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (color) glDeleteRenderbuffers(1, &color);
  if (depth) glDeleteRenderbuffers(1, &depth);
  // A zero framebuffer makes Fits fail, so the next use rebuilds, and a second Release deletes
  // nothing.
  framebuffer = color = depth = 0;
  width = height = samples = 0;
}

// Zero samples gives plain single-sampled storage through the same call. Leaves the default
// framebuffer bound either way; on failure nothing stays allocated.
bool GlFrameTarget::Buffers::Build(Resolution size, int s, GLenum colorFormat) {
  Release();
  glGenFramebuffers(1, &framebuffer);
  glGenRenderbuffers(1, &color);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, colorFormat, size.width, size.height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, size.width, size.height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Release();
    return false;
  }
  width = size.width;
  height = size.height;
  samples = s;
  return true;
}

void GlFrameTarget::Begin(Resolution frame, Resolution window, int samples, float scale) {
  frame_ = frame;
  window_ = window;
  // Clamped before Fits compares it: asking for 8 where the device allows 4 builds once with 4 and
  // then matches on later frames.
  samples = std::min(samples, maxSamples_);

  scaled_ = (frame.width != window.width || frame.height != window.height) && !pictureFailed_;
  if (scaled_ && !picture_.Fits(frame, 0) && !picture_.Build(frame, 0, colorFormat())) {
    Log::Error("No offscreen picture of " + std::to_string(frame.width) + " x " + std::to_string(frame.height) +
               " could be made; drawing straight into the window");
    pictureFailed_ = true;
    scaled_ = false;
  }
  if (!scaled_) picture_.Release();

  // Without the offscreen picture the frame is drawn fitted into the back buffer itself, the
  // scissor keeping the frame's clears off the bars.
  fitted_ = !scaled_ && (frame.width != window.width || frame.height != window.height);
  // The resolve copies between equal rectangles, so a fitted frame needs a multisampled buffer as
  // large as the window, bars included, with the frame at the same place in both.
  const Resolution drawn = fitted_ ? window : frame;
  viewport_ = fitted_ ? FitPicture(frame, window) : ScreenRect{0, 0, frame.width, frame.height};

  // A side of 1080 at scale 0.5 becomes 540; a side of 1 at 0.25 rounds to 0 and is raised to 1,
  // since a framebuffer cannot have an empty side.
  const auto scaledSide = [scale](int side) { return std::max(1, static_cast<int>(std::lround(side * scale))); };
  const Resolution scene{scaledSide(viewport_.width), scaledSide(viewport_.height)};
  // Rounding can give the full size back (100 at 0.999 is 100 again), and then the extra buffer
  // and stretch are skipped.
  sceneScaled_ = scale < 1.0f && !smallFailed_ && (scene.width < viewport_.width || scene.height < viewport_.height);
  if (sceneScaled_ && !small_.Fits(scene, 0) && !small_.Build(scene, 0, colorFormat())) {
    Log::Error("No scene picture of " + std::to_string(scene.width) + " x " + std::to_string(scene.height) +
               " could be made; drawing the scene at full size");
    smallFailed_ = true;
    sceneScaled_ = false;
  }
  if (!sceneScaled_) small_.Release();

  const Resolution sampled = sceneScaled_ ? scene : drawn;
  multisampling_ = samples > 0 && !multisampleFailed_;
  if (multisampling_ && !multisampled_.Fits(sampled, samples) &&
      !multisampled_.Build(sampled, samples, colorFormat())) {
    Log::Error("Anti-aliasing with " + std::to_string(samples) + " samples is not available; drawing without it");
    multisampleFailed_ = true;
    multisampling_ = false;
  }
  if (!multisampling_) multisampled_.Release();
  glDisable(GL_SCISSOR_TEST);
  // Clears obey the scissor, so the bars are painted while it is off. Fitted implies not scaled,
  // so picture() is the back buffer here.
  if (fitted_) {
    glBindFramebuffer(GL_FRAMEBUFFER, picture());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, multisampling_ ? multisampled_.framebuffer
                                    : sceneScaled_ ? small_.framebuffer
                                                   : picture());
  // The scissor is in window coordinates and would cut a scene drawn from the origin of the small
  // buffer, so in that case Resolve sets it after the stretch.
  if (fitted_ && !sceneScaled_) ClipToFrame();
}

void GlFrameTarget::ClipToFrame() const {
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
}

// The order matters: samples are resolved at equal size first, and only the single-sampled result
// is stretched, because a multisampled blit cannot scale.
void GlFrameTarget::Resolve() {
  if (multisampling_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneScaled_ ? small_.framebuffer : picture());
    glBlitFramebuffer(0, 0, multisampled_.width, multisampled_.height, 0, 0, multisampled_.width, multisampled_.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (glGetError() != GL_NO_ERROR) {
      Log::Error("The anti-aliased frame could not be resolved; drawing without anti-aliasing");
      // Takes effect at the next Begin, which then frees the multisampled buffer.
      multisampleFailed_ = true;
    }
  }
  if (sceneScaled_) {
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, small_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, picture());
    glBlitFramebuffer(0, 0, small_.width, small_.height, viewport_.x, viewport_.y, viewport_.x + viewport_.width,
                      viewport_.y + viewport_.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Keeps the 2D pass that follows off the bars.
    if (fitted_) ClipToFrame();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, picture());
}

void GlFrameTarget::Show() {
  glDisable(GL_SCISSOR_TEST);
  // The frame is already in the back buffer, fitted or at full size.
  if (!scaled_) return;
  const ScreenRect to = FitPicture(frame_, window_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, window_.width, window_.height);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  // Clears the whole window, since the blit below covers only the rectangle between the bars.
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, picture_.framebuffer);
  glBlitFramebuffer(0, 0, frame_.width, frame_.height, to.x, to.y, to.x + to.width, to.y + to.height,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
