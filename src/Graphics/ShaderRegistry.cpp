/*
 * Turns a folder of shader sources into named programs and hands them out by name. LoadShaders
 * lists the folder, lets PairShaderFiles match the stages by stem, and builds one map entry per
 * pair. Later lookups read that same map: GetShader answers null for an unknown name, while
 * FindOrAdd leaves a placeholder behind.
 */
#include "Graphics/ShaderRegistry.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "Core/Log.h"

std::vector<ShaderFilePair> ShaderRegistry::PairShaderFiles(const std::string& folder,
                                                            std::vector<std::string> fileNames,
                                                            std::vector<std::string>& ignored) {
  // A directory listing has no promised order; sorting makes the ignored list come out the same
  // for the same files.
  std::sort(fileNames.begin(), fileNames.end());
  struct Stages {
    std::string vertex, fragment;
  };
  std::map<std::string, Stages> stems;
  for (const std::string& fileName : fileNames) {
    const std::filesystem::path path(fileName);
    const std::string extension = path.extension().string();
    const std::string stem = path.stem().string();
    if (!stem.empty() && extension == ".vert") stems[stem].vertex = fileName;
    else if (!stem.empty() && extension == ".frag") stems[stem].fragment = fileName;
    else ignored.push_back(folder + fileName);
  }
  std::vector<ShaderFilePair> pairs;
  for (const auto& [stem, stages] : stems) {
    // An entry exists because one stage was stored in it, so at most one of the two is empty here.
    // With "light.vert" alone, the fragment is empty and the vertex file is the one reported.
    if (stages.vertex.empty() || stages.fragment.empty()) {
      ignored.push_back(folder + (stages.vertex.empty() ? stages.fragment : stages.vertex));
      continue;
    }
    pairs.push_back({stem, folder + stages.vertex, folder + stages.fragment});
  }
  return pairs;
}

void ShaderRegistry::LoadShaders(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> fileNames;
  std::error_code error;
  // The error_code overloads report failure without throwing, and the loop stops at the first
  // error. A listing that breaks off halfway therefore loads nothing, not half the programs.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    fileNames.push_back(entry->path().filename().string());
  if (error) {
    Log::CoreError("Shader folder \"" + folder + "\" cannot be listed from \"" + fs::current_path(error).string() +
                   "\"; no shaders are loaded");
    return;
  }
  std::vector<std::string> ignored;
  const std::vector<ShaderFilePair> pairs = PairShaderFiles(folder, std::move(fileNames), ignored);
  for (const std::string& path : ignored)
    Log::CoreWarn("Shader folder: \"" + path + "\" is not one of a .vert and .frag pair; ignored");
  for (const ShaderFilePair& pair : pairs) m_shaders[pair.name] = Shader::Build(pair.vertexPath, pair.fragmentPath);
}

Shader* ShaderRegistry::GetShader(const std::string& name) {
  const auto found = m_shaders.find(name);
  // The address stays good when other names are added later, since an unordered_map does not move
  // its elements on rehashing.
  return found != m_shaders.end() ? &found->second : nullptr;
}

Shader& ShaderRegistry::FindOrAdd(const std::string& name) {
  const auto found = m_shaders.find(name);
  if (found != m_shaders.end()) return found->second;
  Log::CoreError("Shader \"" + name + "\" is not loaded; it draws nothing");
  // Storing the placeholder is what keeps the log to one line: the next call with this name finds
  // it above and returns early.
  Shader& added = m_shaders[name];
  added.m_shaderProgramHandle = 0;
  return added;
}
