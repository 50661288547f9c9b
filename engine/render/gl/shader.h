// Shader programs: compiled from GLSL 330 source, uniforms looked up once.
#pragma once

#include <string>

namespace bl::gl {

class Shader {
 public:
  Shader() = default;
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // Compiles and links; on failure returns false with the driver's log in `error`.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const;
  // -1 when the program has no such (active) uniform.
  int Uniform(const char* name) const;
  unsigned Id() const { return program_; }

 private:
  unsigned program_ = 0;
};

}  // namespace bl::gl
