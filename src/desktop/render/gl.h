#pragma once
// OpenGL through epoxy, and the few helpers every pass uses.
#include <epoxy/gl.h>

#include <string>

namespace desktop::gl {

// Compiles and links a program; 0 with the compiler's log in `error` on failure.
GLuint CompileProgram(const char* vertexSource, const char* fragmentSource, std::string* error);

// The vertex shader of a pass over the whole viewport: one triangle that covers it, drawn
// with glDrawArrays(GL_TRIANGLES, 0, 3) and no vertex data, its `vUv` 0..1 across the view.
extern const char* const kFullScreenTriangleVs;

// A uniform's location looked up once a program (locations are per program).
class Program {
 public:
  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();
  bool Build(const char* vs, const char* fs, std::string* error);
  GLuint id() const { return id_; }
  GLint operator[](const char* name) const { return glGetUniformLocation(id_, name); }
  void Use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
};

}  // namespace desktop::gl
