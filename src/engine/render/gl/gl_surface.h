#pragma once
// Where the GL backend draws: a window whose GL context is current on the main thread.

#include "engine/core/screen.h"

namespace engine {

class GlSurface {
 public:
  virtual ~GlSurface() = default;
  // True for an OpenGL ES context, false for desktop GL core.
  virtual bool isGles() const = 0;
  virtual void SwapBuffers() = 0;
  // The back buffer's size in pixels.
  virtual Resolution drawableSize() const = 0;
};

}  // namespace engine
