#pragma once

#include <GL/glew.h>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <unordered_map>

// A linked GL program built from a vertex and a fragment file; uniforms are set by name.
class Shader {
 public:
  // The handle of a program that failed to build.
  static constexpr unsigned int kInvalidHandle = 0xFFFFFFFFu;

  // Compiles the whole text of path as a shader object of stage. A file that cannot be read or a source
  // that does not compile is logged with the file name and GL's info log; the object is returned anyway.
  static GLuint Compile(GLenum stage, const std::string& path);
  // Compiles both files and links them. On any failure (logged with the file names and info logs) the
  // handle is kInvalidHandle; m_vertexPath is vertexPath either way.
  static Shader Build(const std::string& vertexPath, const std::string& fragmentPath);

  // Whether the program built and linked.
  bool IsValid() const { return m_shaderProgramHandle != kInvalidHandle; }
  // Makes the program current; an invalid handle stops the program (callers check IsValid first).
  void Use() const;

  // Each sets the uniform called name of this program; a name the program does not have is skipped.
  void SetUniform(const std::string& name, const glm::mat4& value) const;
  void SetUniform(const std::string& name, const glm::vec4& value) const;
  void SetUniform(const std::string& name, const glm::vec3& value) const;
  void SetUniform(const std::string& name, float value) const;
  void SetUniform(const std::string& name, int value) const;
  void SetUniform(const std::string& name, unsigned int value) const { SetUniform(name, static_cast<int>(value)); }
  void SetUniform(const std::string& name, bool value) const { SetUniform(name, value ? 1 : 0); }
  // The uniform's location in the program, -1 when it has none of that name; each name is asked of GL once
  // per program.
  GLint GetUniformLocation(const std::string& name) const;

  unsigned int m_shaderProgramHandle = kInvalidHandle;
  // The vertex file the program was built from, such as "src/Shaders/light.vert".
  std::string m_vertexPath;

 private:
  // Locations found so far in program m_locationsProgram: GL's lookup by name costs a software driver about
  // as much as a small draw, and every draw sets some twenty uniforms.
  mutable std::unordered_map<std::string, GLint> m_locations;
  mutable unsigned int m_locationsProgram = kInvalidHandle;
};
