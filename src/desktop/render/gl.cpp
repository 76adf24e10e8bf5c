/*
 * Compiles and links shader pairs into programs, passing the driver's log back on failure, and
 * holds the vertex shader shared by full-screen passes.
 */
#include "desktop/render/gl.h"

#include <vector>

namespace desktop::gl {

// Vertices 0, 1 and 2 get p = (0,0), (2,0) and (0,2), so the corners land at (-1,-1), (3,-1) and
// (-1,3) and the triangle covers the view with vUv 0..1 inside it.
const char* const kFullScreenTriangleVs = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
namespace {

GLuint Compile(GLenum type, const char* source, std::string* error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The extra zero keeps the log a terminated string even when its length is 0.
    std::vector<char> log(static_cast<std::size_t>(len) + 1, '\0');
    glGetShaderInfoLog(s, len, nullptr, log.data());
    if (error)
      *error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
               log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint CompileProgram(const char* vs, const char* fs, std::string* error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are only marked here; GL frees them along with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<std::size_t>(len) + 1, '\0');
    glGetProgramInfoLog(p, len, nullptr, log.data());
    if (error) *error = std::string("link: ") + log.data();
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::Build(const char* vs, const char* fs, std::string* error) {
  // The old program goes first, so a failed build leaves id_ at 0.
  if (id_) glDeleteProgram(id_);
  id_ = CompileProgram(vs, fs, error);
  return id_ != 0;
}

}  // namespace desktop::gl
