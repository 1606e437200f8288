#pragma once
// Where the 3D scene is drawn: straight into the window's back buffer, or, with anti-aliasing,
// into a multisampled framebuffer that is resolved into the back buffer before the 2D pass.
// Changing the sample count rebuilds the framebuffer, which is why it is the quality level's
// expensive change.

#include <epoxy/gl.h>

namespace engine {

class GlFrameTarget {
 public:
  explicit GlFrameTarget(bool gles);
  ~GlFrameTarget();
  GlFrameTarget(const GlFrameTarget&) = delete;
  GlFrameTarget& operator=(const GlFrameTarget&) = delete;

  int maxSamples() const { return maxSamples_; }
  // Binds the target for a frame of this size; `samples` 0 draws into the back buffer.
  void Begin(int width, int height, int samples);
  // Leaves the back buffer bound with the scene in it.
  void Resolve();

 private:
  void Release();
  bool Build(int width, int height, int samples);

  bool gles_;
  int maxSamples_ = 0;
  bool backBufferHasAlpha_ = true;
  bool failed_ = false;  // the device refused: stay on the back buffer
  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
  bool active_ = false;
};

}  // namespace engine
