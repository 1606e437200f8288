#include "engine/render/gl/gl_frame_target.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {

GlFrameTarget::GlFrameTarget(bool gles) : gles_(gles) {
  GLint samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &samples);
  maxSamples_ = std::max(samples, 0);
  // A multisample resolve must write the same colour format it reads (GLES), so the framebuffer
  // copies whether the window has alpha.
  GLint alpha = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, gles_ ? GL_BACK : GL_BACK_LEFT,
                                        GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
  backBufferHasAlpha_ = alpha > 0;
  glGetError();  // some drivers refuse the query on the default framebuffer; RGBA8 is then tried
}

GlFrameTarget::~GlFrameTarget() { Release(); }

void GlFrameTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  width_ = height_ = samples_ = 0;
}

bool GlFrameTarget::Build(int width, int height, int samples) {
  Release();
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, backBufferHasAlpha_ ? GL_RGBA8 : GL_RGB8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("Anti-aliasing with " + std::to_string(samples) + " samples is not available; drawing without it");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Release();
    return false;
  }
  width_ = width;
  height_ = height;
  samples_ = samples;
  return true;
}

void GlFrameTarget::Begin(int width, int height, int samples) {
  samples = std::min(samples, maxSamples_);
  active_ = samples > 0 && !failed_;
  if (active_ && (width != width_ || height != height_ || samples != samples_)) {
    active_ = Build(width, height, samples);
    failed_ = !active_;
  }
  if (!active_ && framebuffer_) Release();
  glBindFramebuffer(GL_FRAMEBUFFER, active_ ? framebuffer_ : 0);
}

void GlFrameTarget::Resolve() {
  if (!active_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  if (glGetError() != GL_NO_ERROR) {
    Log::Error("The anti-aliased frame could not be copied to the window; drawing without anti-aliasing");
    failed_ = true;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
