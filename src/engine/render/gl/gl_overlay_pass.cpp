/*
 * Expands the quads of a 2D list into triangles on the CPU, uploads them together and draws them
 * blended over whatever framebuffer and viewport the caller has bound. The constructor records the
 * vertex layout once, so Draw only refills the buffer. Depth testing and face culling are left off
 * afterwards, so a pass that needs them must enable them again.
 */
#include "engine/render/gl/gl_overlay_pass.h"

#include <cstddef>

#include "engine/render/gl/gl_shaders.h"
#include "engine/render/gl/gl_texture_cache.h"

namespace engine {
namespace {

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

GlOverlayPass::GlOverlayPass(bool gles)
    : program_("interface", shaders::kOverlayVertex, shaders::kOverlayFragment, gles) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const struct {
    GLuint location;
    GLint size;
    size_t offset;
  } attributes[] = {{0, 2, offsetof(Vertex, position)},
                    {1, 2, offsetof(Vertex, uv)},
                    {2, 4, offsetof(Vertex, color)},
                    {3, 2, offsetof(Vertex, local)},
                    {4, 3, offsetof(Vertex, box)}};
  for (const auto& a : attributes) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(a.offset));
  }
  glBindVertexArray(0);
}

GlOverlayPass::~GlOverlayPass() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

int GlOverlayPass::Draw(const Draw2D& list, int width, int height, GlTextureCache& textures) {
  const auto& quads = list.quads();
  // An empty list returns before Build, so a frame without 2D content does not compile the
  // program.
  if (quads.empty() || !program_.Build()) return 0;
  if (screen_ < 0) screen_ = program_.Uniform("u_screen");
  vertices_.clear();
  vertices_.reserve(quads.size() * 6);
  for (const Draw2D::Quad& q : quads) {
    const Vector2 half = q.rect.size * 0.5f;
    const Vector2 centre = q.rect.min + half;
    // Two triangles sharing a diagonal, in units of half the quad's size.
    const Vector2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const Vector2& c : corners) {
      // For a 100 x 20 quad at (10, 10), half is (50, 10) and the centre (60, 20), so corner (-1,
      // -1) has local (-50, -10) and lands on (10, 10). The uv line maps -1..1 to 0..1 across the
      // quad's uv rectangle.
      const Vector2 local = c * half;
      const Vector2 p = centre + local;
      const Vector2 uv = q.uv.min + (c * 0.5f + 0.5f) * q.uv.size;
      vertices_.push_back({{p.x, p.y},
                           {uv.x, uv.y},
                           {q.color.r, q.color.g, q.color.b, q.color.a},
                           {local.x, local.y},
                           {half.x, half.y, q.cornerRadius}});
    }
  }

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor so that an opaque target stays opaque: 0.5 over 1 gives 0.5 +
  // 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);

  int calls = 0;
  size_t first = 0;
  while (first < quads.size()) {
    // Only neighbours merge, which keeps overlapping quads in order: textures A A B A take three
    // calls.
    size_t end = first + 1;
    while (end < quads.size() && quads[end].texture == quads[first].texture) ++end;
    glBindTexture(GL_TEXTURE_2D, textures.Get(quads[first].texture));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6), static_cast<GLsizei>((end - first) * 6));
    ++calls;
    first = end;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  return calls;
}

}  // namespace engine
