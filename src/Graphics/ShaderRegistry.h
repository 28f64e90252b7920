#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "Graphics/Shader.h"

// The two files of one program found in the shader folder.
struct ShaderFilePair {
  std::string name;
  std::string vertexPath;
  std::string fragmentPath;
};

// The programs the game draws with, by short name ("light" from light.vert and light.frag). The Renderer
// owns one; it is filled once at start-up and programs are never deleted.
class ShaderRegistry {
 public:
  // Pairs "<stem>.vert" with "<stem>.frag" among fileNames (entries of folder, folder spelt with its
  // trailing slash), in ascending name order. Anything else (a stray file, a stem with one of its two
  // files) is returned in ignored.
  static std::vector<ShaderFilePair> PairShaderFiles(const std::string& folder, std::vector<std::string> fileNames,
                                                     std::vector<std::string>& ignored);

  // Builds every program of folder into the registry; a name that comes again replaces the earlier one.
  // Ignored files, a missing folder and programs that fail to build are logged. Needs a current GL context.
  void LoadShaders(const std::string& folder = "src/Shaders/");

  // The program of that name, or null when it is not registered.
  Shader* GetShader(const std::string& name);
  // The program of that name; a name never loaded is added as an empty entry (handle 0, which draws
  // nothing) and logged once.
  Shader& FindOrAdd(const std::string& name);
  // Adds or replaces one entry.
  void Register(const std::string& name, Shader shader) { m_shaders[name] = std::move(shader); }

  // Every registered program by name (the editor lists them).
  const std::unordered_map<std::string, Shader>& GetShaders() const { return m_shaders; }

 private:
  std::unordered_map<std::string, Shader> m_shaders;
};
