/*
 * Compiles a vertex and a fragment shader and links them into one GL program owned by the Shader
 * object. A GL context must be current for these calls, including the destructor.
 */
#include "engine/render/gl/shader.h"

#include "engine/render/gl/gl_api.h"

namespace bl::gl {

namespace {
// Returns 0 on failure, which is never a valid shader name, with the stage and driver log in
// error.
GLuint Compile(GLenum kind, const char* source, const char* name, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

Shader::~Shader() {
  if (program_) glDeleteProgram(program_);
}

bool Shader::Build(const char* name, const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, name, error);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; GL frees it along with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string(name) + " program: " + log;
    glDeleteProgram(p);
    return false;
  }
  // The old program is replaced only after the new one links, so a failed Build leaves it usable.
  // Uniform locations must be looked up again after a successful rebuild.
  if (program_) glDeleteProgram(program_);
  program_ = p;
  return true;
}

void Shader::Use() const { glUseProgram(program_); }

int Shader::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace bl::gl
