#pragma once
// Draws the frame's 2D list into the back buffer: one streamed vertex buffer, one draw call per
// run of quads that share a texture, in submission order.

#include <epoxy/gl.h>

#include <vector>

#include "engine/render/draw_2d.h"
#include "engine/render/gl/gl_program.h"

namespace engine {

class GlTextureCache;

class GlOverlayPass {
 public:
  explicit GlOverlayPass(bool gles);
  ~GlOverlayPass();
  GlOverlayPass(const GlOverlayPass&) = delete;
  GlOverlayPass& operator=(const GlOverlayPass&) = delete;

  // The program is built on the first frame with a 2D list, or here.
  GlProgram& program() { return program_; }
  const GlProgram& program() const { return program_; }
  // Returns the draw calls issued.
  int Draw(const Draw2D& list, int width, int height, GlTextureCache& textures);

 private:
  struct Vertex {
    float position[2];
    float uv[2];
    float color[4];
    float local[2];
    float box[3];
  };

  GlProgram program_;
  GLint screen_ = -1;
  GLuint vao_ = 0;
  GLuint buffer_ = 0;
  std::vector<Vertex> vertices_;
};

}  // namespace engine
