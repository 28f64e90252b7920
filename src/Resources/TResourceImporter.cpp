#include "Resources/TResourceImporter.h"

#include <GL/glew.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "Audio/AudioManager.h"
#include "Core/Log.h"
#include "Graphics/CurrentContext.h"
#include "Model/Image.h"
#include "Model/TextureLoader.h"

std::unique_ptr<IResource> TResourceImporter<Texture>::Import(const std::string& path) {
  const bool withGl = HasCurrentGlContext();
  std::uint32_t name = 0;
  if (withGl) {
    glGenTextures(1, &name);
    m_lastTexture = name;
  }
  const auto image = Image::Load(path);
  if (!image) {
    Log::CoreError("Texture \"" + path + "\" could not be opened or decoded");
    return nullptr;
  }
  if (image->channels == 2) Log::CoreWarn("Texture \"" + path + "\" has 2 channels; loaded as grey and alpha");
  if (withGl) {
    glBindTexture(GL_TEXTURE_2D, name);
    UploadBoundTexture2D(*image);
  }
  auto texture = std::make_unique<Texture>();
  texture->id = name;
  texture->path = path;
  texture->width = image->width;
  texture->height = image->height;
  texture->channels = image->channels;
  return std::make_unique<TResource<Texture>>(std::move(texture));
}

void TResourceImporter<Texture>::Release() {
  if (m_lastTexture != 0 && HasCurrentGlContext()) glDeleteTextures(1, &m_lastTexture);
  m_lastTexture = 0;
}

std::unique_ptr<IResource> TResourceImporter<Mesh>::Import(const std::string& path) {
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate);
  // Any incomplete scene is refused, whatever other flags Assimp set on it.
  if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0 || !scene->mRootNode) {
    Log::CoreError("Mesh \"" + path + "\" could not be read: " + importer.GetErrorString());
    return nullptr;
  }
  auto mesh = std::make_unique<Mesh>(scene->mRootNode, scene);
  mesh->path = path;
  return std::make_unique<TResource<Mesh>>(std::move(mesh));
}

std::unique_ptr<IResource> TResourceImporter<Sound>::Import(const std::string& path) {
  std::shared_ptr<AudioSound> decoded = AudioManager::GetInstance().CreateSound(path);
  if (!decoded) return nullptr;  // the sound system reports broken files itself
  auto sound = std::make_unique<Sound>();
  sound->sound = std::move(decoded);
  sound->path = path;
  return std::make_unique<TResource<Sound>>(std::move(sound));
}
