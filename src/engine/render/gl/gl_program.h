#pragma once
// A linked GL shader program. Sources are GLSL ES 3.00; on a desktop core context their first
// line becomes "#version 330 core" (precision qualifiers are accepted and ignored there).

#include <epoxy/gl.h>

#include <string>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  // Compiles and links; on failure the program is empty and the compiler's log is in one error line.
  GlProgram(const char* name, const char* vertexSource, const char* fragmentSource, bool gles);
  ~GlProgram();
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool ok() const { return id_ != 0; }
  GLuint id() const { return id_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace engine
