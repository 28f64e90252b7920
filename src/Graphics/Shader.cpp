/*
 * Turns a vertex and a fragment file into a linked GL program and sets its uniforms by name. Build
 * calls Compile for each stage, links only when both compiled, and stores the handle only when
 * linking succeeded. Afterwards Use makes the program current, and the SetUniform overloads find
 * their location through the cache in GetUniformLocation.
 */
#include "Graphics/Shader.h"

#include <glm/gtc/type_ptr.hpp>

#include <fstream>
#include <sstream>
#include <vector>

#include "Core/Log.h"

namespace {
std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL counts the terminating null in the length, so 1 means an empty log.
  if (length <= 1) return "(no info log)";
  std::vector<char> text(static_cast<size_t>(length));
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

bool CompiledOk(GLuint shader) {
  GLint status = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
  return status == GL_TRUE;
}
}  // namespace

GLuint Shader::Compile(GLenum stage, const std::string& path) {
  std::string source;
  std::ifstream file(path);
  if (file) {
    std::stringstream text;
    text << file.rdbuf();
    source = text.str();
  } else {
    // Goes on with an empty source, so the caller gets a shader object to delete in this case too.
    Log::CoreError("Shader file \"" + path + "\" cannot be read");
  }
  const GLuint shader = glCreateShader(stage);
  const char* sourceText = source.c_str();
  glShaderSource(shader, 1, &sourceText, nullptr);
  glCompileShader(shader);
  if (!CompiledOk(shader)) Log::CoreError("Shader \"" + path + "\" does not compile:\n" + InfoLog(shader, false));
  return shader;
}

Shader Shader::Build(const std::string& vertexPath, const std::string& fragmentPath) {
  Shader shader;
  shader.m_vertexPath = vertexPath;
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexPath);
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentPath);
  const bool compiled = CompiledOk(vertex) && CompiledOk(fragment);
  const GLuint program = glCreateProgram();
  if (program == kInvalidHandle) Log::Fatal("assertion failed: program != -1 (Graphics/Shader)");
  if (compiled) {
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // A shader still attached to a program is only marked by glDeleteShader; detaching first lets
    // the deletes below free both at once.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
  }
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  // Stays GL_FALSE when a stage failed, which leads to the failure branch without a link message,
  // as Compile has already logged the cause.
  if (compiled) glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked == GL_TRUE) {
    shader.m_shaderProgramHandle = program;
  } else {
    if (compiled)
      Log::CoreError("Shader program \"" + vertexPath + "\" + \"" + fragmentPath + "\" does not link:\n" +
                     InfoLog(program, true));
    // Comes after InfoLog, which still needs the program to read its log.
    glDeleteProgram(program);
  }
  return shader;
}

void Shader::Use() const {
  if (m_shaderProgramHandle == kInvalidHandle)
    Log::Fatal("assertion failed: m_shaderProgramHandle != -1 (Graphics/Shader)");
  glUseProgram(m_shaderProgramHandle);
}

GLint Shader::GetUniformLocation(const std::string& name) const {
  if (!IsValid() || m_shaderProgramHandle == 0) return -1;
  // The handle is a public member and can be replaced; locations belong to one program, so a
  // changed handle empties the cache.
  if (m_locationsProgram != m_shaderProgramHandle) {
    m_locations.clear();
    m_locationsProgram = m_shaderProgramHandle;
  }
  const auto found = m_locations.find(name);
  if (found != m_locations.end()) return found->second;
  const GLint location = glGetUniformLocation(m_shaderProgramHandle, name.c_str());
  // A result of -1 is stored too, so names the program lacks are not asked of GL again on each
  // draw.
  m_locations.emplace(name, location);
  return location;
}

// The glUniform calls write to the program in use, while the location comes from this one, so Use
// has to be called first. GL_FALSE means no transposing, since glm already stores matrices by
// column as GL expects.
void Shader::SetUniform(const std::string& name, const glm::mat4& value) const {
  const GLint location = GetUniformLocation(name);
  if (location != -1) glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

void Shader::SetUniform(const std::string& name, const glm::vec4& value) const {
  const GLint location = GetUniformLocation(name);
  if (location != -1) glUniform4fv(location, 1, glm::value_ptr(value));
}

void Shader::SetUniform(const std::string& name, const glm::vec3& value) const {
  const GLint location = GetUniformLocation(name);
  if (location != -1) glUniform3fv(location, 1, glm::value_ptr(value));
}

// The argument's C++ type picks the overload: 1.0f comes here, while a plain 1 goes to
// glUniform1i, which GL rejects for a float uniform.
void Shader::SetUniform(const std::string& name, float value) const {
  const GLint location = GetUniformLocation(name);
  if (location != -1) glUniform1f(location, value);
}

// Also serves sampler uniforms, whose value is the texture unit number, and the unsigned and bool
// overloads.
void Shader::SetUniform(const std::string& name, int value) const {
  const GLint location = GetUniformLocation(name);
  if (location != -1) glUniform1i(location, value);
}
