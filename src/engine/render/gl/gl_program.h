#pragma once
// A GL shader program, compiled and linked the first time it is used: compiling costs tens of
// milliseconds on a software rasteriser, so a start-up pays only for what its first frame draws.
// Sources are GLSL ES 3.00; on a desktop core context their first line becomes "#version 330 core"
// (precision qualifiers are accepted and ignored there).

#include <epoxy/gl.h>

#include <string>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  // Keeps the sources (which must outlive the program); nothing is compiled yet.
  GlProgram(const char* name, const char* vertexSource, const char* fragmentSource, bool gles);
  ~GlProgram();
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links on the first call; false when that failed (the compiler's log is in one
  // error line, once).
  bool Build();
  bool built() const { return tried_; }
  bool ok() const { return id_ != 0; }
  // 0 before Build or after a failure.
  GLuint id() const { return id_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  const char* name_ = "";
  const char* vertexSource_ = nullptr;
  const char* fragmentSource_ = nullptr;
  bool gles_ = true;
  bool tried_ = false;
  GLuint id_ = 0;
};

}  // namespace engine
