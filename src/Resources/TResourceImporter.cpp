/*
 * Turns texture, mesh and sound files into resources in two steps: Prepare reads and decodes, and
 * ImportPrepared builds the payload from what Prepare left. Import passes no prepared file, which
 * makes PreparedOrFresh call Prepare on the spot, so both routes run the same code. A failed read
 * travels inside the prepared object as an empty image, a null scene or an empty sound with its
 * error text, and becomes a null resource in ImportPrepared.
 */
#include "Resources/TResourceImporter.h"

#include <GL/glew.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <optional>

#include "Audio/AudioManager.h"
#include "Core/Log.h"
#include "Graphics/CurrentContext.h"
#include "Model/Image.h"
#include "Model/TextureLoader.h"

namespace {
struct PreparedImage : PreparedFile {
  std::optional<Image> image;
};

struct PreparedSound : PreparedFile {
  std::optional<DecodedSound> decoded;
  std::string error;
};

// The Assimp importer owns the scene it read, so the two travel together; destroying the importer
// frees the scene.
struct PreparedScene : PreparedFile {
  Assimp::Importer importer;
  const aiScene* scene = nullptr;
};

// What Prepare made for this importer, or a fresh preparation when it made nothing of that kind.
template <typename Prepared, typename Importer>
std::unique_ptr<Prepared> PreparedOrFresh(const Importer& importer, const std::string& path,
                                          std::unique_ptr<PreparedFile> prepared) {
  // When the cast fails, prepared keeps its object and frees it on return; only a match is
  // released into the new owner.
  if (auto* own = dynamic_cast<Prepared*>(prepared.get())) {
    prepared.release();
    return std::unique_ptr<Prepared>(own);
  }
  // Each Prepare below returns the very type its ImportPrepared asks for, so this cast succeeds
  // and callers use the result without a null check.
  std::unique_ptr<PreparedFile> fresh = importer.Prepare(path);
  return std::unique_ptr<Prepared>(dynamic_cast<Prepared*>(fresh.release()));
}
}  // namespace

std::unique_ptr<IResource> TResourceImporter<Texture>::Import(const std::string& path) {
  return ImportPrepared(path, nullptr);
}

std::unique_ptr<PreparedFile> TResourceImporter<Texture>::Prepare(const std::string& path) const {
  auto prepared = std::make_unique<PreparedImage>();
  prepared->image = Image::Load(path);
  return prepared;
}

std::unique_ptr<IResource> TResourceImporter<Texture>::ImportPrepared(const std::string& path,
                                                                      std::unique_ptr<PreparedFile> prepared) {
  const bool withGl = HasCurrentGlContext();
  std::uint32_t name = 0;
  if (withGl) {
    // The name is made and recorded before the decode, so Release can delete it even when the
    // image turns out to be unreadable.
    glGenTextures(1, &name);
    m_lastTexture = name;
  }
  const std::unique_ptr<PreparedImage> decoded = PreparedOrFresh<PreparedImage>(*this, path, std::move(prepared));
  const std::optional<Image>& image = decoded->image;
  if (!image) {
    Log::CoreError("Texture \"" + path + "\" could not be opened or decoded");
    return nullptr;
  }
  if (image->channels == 2) Log::CoreWarn("Texture \"" + path + "\" has 2 channels; loaded as grey and alpha");
  if (withGl) {
    // The upload works on whichever texture is bound, so the bind has to come first.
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
  // The payload of the last import holds the same name, so its id must not be used after this.
  // Without a current context the name is only forgotten.
  if (m_lastTexture != 0 && HasCurrentGlContext()) glDeleteTextures(1, &m_lastTexture);
  m_lastTexture = 0;
}

std::unique_ptr<IResource> TResourceImporter<Mesh>::Import(const std::string& path) {
  return ImportPrepared(path, nullptr);
}

std::unique_ptr<PreparedFile> TResourceImporter<Mesh>::Prepare(const std::string& path) const {
  auto prepared = std::make_unique<PreparedScene>();
  prepared->scene = prepared->importer.ReadFile(path, aiProcess_Triangulate);
  return prepared;
}

std::unique_ptr<IResource> TResourceImporter<Mesh>::ImportPrepared(const std::string& path,
                                                                   std::unique_ptr<PreparedFile> prepared) {
  const std::unique_ptr<PreparedScene> read = PreparedOrFresh<PreparedScene>(*this, path, std::move(prepared));
  const aiScene* scene = read->scene;
  // Any incomplete scene is refused, whatever other flags Assimp set on it.
  if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0 || !scene->mRootNode) {
    Log::CoreError("Mesh \"" + path + "\" could not be read: " + read->importer.GetErrorString());
    return nullptr;
  }
  // The scene goes away with read at the end of this function, so a Mesh must not keep pointers
  // into it.
  auto mesh = std::make_unique<Mesh>(scene->mRootNode, scene);
  mesh->path = path;
  return std::make_unique<TResource<Mesh>>(std::move(mesh));
}

std::unique_ptr<IResource> TResourceImporter<Sound>::Import(const std::string& path) {
  return ImportPrepared(path, nullptr);
}

std::unique_ptr<PreparedFile> TResourceImporter<Sound>::Prepare(const std::string& path) const {
  auto prepared = std::make_unique<PreparedSound>();
  prepared->decoded = AudioManager::DecodeSound(path, prepared->error);
  return prepared;
}

std::unique_ptr<IResource> TResourceImporter<Sound>::ImportPrepared(const std::string& path,
                                                                    std::unique_ptr<PreparedFile> prepared) {
  AudioManager& audio = AudioManager::GetInstance();
  // Checked before PreparedOrFresh, so that without a sound system no file is decoded here just to
  // be thrown away.
  if (!audio.GetSystem()) return nullptr;
  std::unique_ptr<PreparedSound> read = PreparedOrFresh<PreparedSound>(*this, path, std::move(prepared));
  std::shared_ptr<AudioSound> decoded = audio.CreateDecodedSound(path, std::move(read->decoded), read->error);
  if (!decoded) return nullptr;  // the sound system reports broken files itself
  auto sound = std::make_unique<Sound>();
  sound->sound = std::move(decoded);
  sound->path = path;
  return std::make_unique<TResource<Sound>>(std::move(sound));
}
