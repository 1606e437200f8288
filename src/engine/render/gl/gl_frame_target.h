#pragma once
// Where a frame is drawn. At the window's own size: straight into the back buffer, or, with
// anti-aliasing, into a multisampled framebuffer resolved into the back buffer before the 2D pass.
// At a render resolution of another size: into an offscreen picture of that size (the scene
// through the multisampled framebuffer when anti-aliased), which Show then scales into the
// window between black bars. Changing the sample count rebuilds the multisampled framebuffer,
// which is why it is the quality level's expensive change.
// Under a render scale below 1 the 3D scene goes into a smaller framebuffer of its own (through
// the multisampled one when anti-aliased) and is stretched over the frame before the 2D pass, so
// the interface keeps every pixel.

#include <epoxy/gl.h>

#include "engine/core/screen.h"

namespace engine {

class GlFrameTarget {
 public:
  explicit GlFrameTarget(bool gles);
  ~GlFrameTarget();
  GlFrameTarget(const GlFrameTarget&) = delete;
  GlFrameTarget& operator=(const GlFrameTarget&) = delete;

  int maxSamples() const { return maxSamples_; }
  // Binds the target for a frame of `frame` pixels shown on a window of `window` pixels; `samples`
  // 0 draws without anti-aliasing; the 3D scene is drawn at `scale` of the frame's size.
  void Begin(Resolution frame, Resolution window, int samples, float scale = 1.0f);
  // Where the frame goes in the bound framebuffer.
  ScreenRect viewport() const { return viewport_; }
  // Where the 3D scene goes, from Begin to Resolve.
  ScreenRect sceneViewport() const { return sceneScaled_ ? ScreenRect{0, 0, small_.width, small_.height} : viewport_; }
  // After the 3D scene: leaves the target of the 2D pass bound, with the scene in it.
  void Resolve();
  // After the 2D pass: leaves the back buffer bound with the frame in it as the window shows it.
  void Show();
  // The framebuffer holding the finished frame at its own size (0: the back buffer).
  GLuint picture() const { return scaled_ ? picture_.framebuffer : 0; }

 private:
  // A framebuffer with a colour and a depth renderbuffer.
  struct Buffers {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    int samples = 0;

    bool Fits(Resolution size, int s) const {
      return framebuffer && width == size.width && height == size.height && samples == s;
    }
    bool Build(Resolution size, int s, GLenum colorFormat);
    void Release();
  };

  GLenum colorFormat() const { return backBufferHasAlpha_ ? GL_RGBA8 : GL_RGB8; }
  // Keeps drawing inside the frame when it is fitted into the back buffer between bars.
  void ClipToFrame() const;

  bool gles_;
  int maxSamples_ = 0;
  bool backBufferHasAlpha_ = true;
  bool multisampleFailed_ = false;  // the device refused: draw without anti-aliasing
  bool pictureFailed_ = false;      // the device refused: draw fitted into the back buffer
  bool smallFailed_ = false;        // the device refused: draw the scene at full size
  Buffers multisampled_;
  Buffers picture_;
  Buffers small_;  // the scene under a render scale
  Resolution frame_;
  Resolution window_;
  ScreenRect viewport_;
  bool multisampling_ = false;
  bool scaled_ = false;
  bool fitted_ = false;
  bool sceneScaled_ = false;
};

}  // namespace engine
