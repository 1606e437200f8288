/*
 * Compiles and links a shader pair on demand and owns the resulting GL program. Build does the
 * work once, adapting each source to the context, and reports a failure through the log and a zero
 * id. Moving transfers the id, so one object at a time deletes it.
 */
#include "engine/render/gl/gl_program.h"

#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

std::string ForContext(const char* source, bool gles) {
  std::string text(source);
  const std::string es = "#version 300 es";
  // Replaces the version line only when the text starts with it, as GLSL wants it first; other
  // sources pass unchanged.
  if (!gles && text.rfind(es, 0) == 0) text.replace(0, es.size(), "#version 330 core");
  return text;
}

// Returns 0 on failure, after logging and deleting the shader, so the caller has only successes to
// clean up.
GLuint Compile(GLenum stage, const std::string& source, const char* name) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  char log[2048] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  Log::Error(std::string("The ") + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
             " shader did not compile: " + log);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::GlProgram(const char* name, const char* vertexSource, const char* fragmentSource, bool gles)
    : name_(name), vertexSource_(vertexSource), fragmentSource_(fragmentSource), gles_(gles) {}

bool GlProgram::Build() {
  if (tried_) return ok();
  // Set before anything can fail, so a broken program is not compiled and logged again each frame.
  tried_ = true;
  if (!vertexSource_ || !fragmentSource_) return false;
  const GLuint vs = Compile(GL_VERTEX_SHADER, ForContext(vertexSource_, gles_), name_);
  // Skipped when the vertex stage failed, which keeps it to one error line.
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, ForContext(fragmentSource_, gles_), name_) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // An attached shader is only marked for deletion here and goes when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[2048] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    Log::Error(std::string("The ") + name_ + " shaders did not link: " + log);
    glDeleteProgram(id_);
    id_ = 0;
  }
  return ok();
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : name_(other.name_),
      vertexSource_(other.vertexSource_),
      fragmentSource_(other.fragmentSource_),
      gles_(other.gles_),
      tried_(other.tried_),
      id_(std::exchange(other.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  // Without this check, self-assignment would delete the program and then keep its dead id.
  if (this != &other) {
    if (id_) glDeleteProgram(id_);
    name_ = other.name_;
    vertexSource_ = other.vertexSource_;
    fragmentSource_ = other.fragmentSource_;
    gles_ = other.gles_;
    tried_ = other.tried_;
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

}  // namespace engine
