#pragma once

#include <cstdint>

#include "Audio/Sound.h"
#include "Model/Mesh.h"
#include "Model/Texture.h"
#include "Resources/IResourceImporter.h"
#include "Resources/TResource.h"

// The importer of one payload type.
template <typename T>
class TResourceImporter;

// Decodes an image and uploads it as a mipmapped 2D texture. Without a current GL context (tools, headless
// tests) the image is only decoded and the payload's id stays 0.
template <>
class TResourceImporter<Texture> : public IResourceImporter {
 public:
  std::unique_ptr<IResource> Import(const std::string& path) override;
  // Decodes the image.
  std::unique_ptr<PreparedFile> Prepare(const std::string& path) const override;
  // Uploads the decoded image.
  std::unique_ptr<IResource> ImportPrepared(const std::string& path, std::unique_ptr<PreparedFile> prepared) override;
  // Deletes the GL texture made by the last import.
  void Release() override;

 private:
  std::uint32_t m_lastTexture = 0;
};

// Reads a mesh file through Assimp (triangulated) into a Mesh; needs no GL context.
template <>
class TResourceImporter<Mesh> : public IResourceImporter {
 public:
  std::unique_ptr<IResource> Import(const std::string& path) override;
  // Reads the file into an Assimp scene.
  std::unique_ptr<PreparedFile> Prepare(const std::string& path) const override;
  // Builds the Mesh from the scene read ahead (its material textures come through the ResourceMgr).
  std::unique_ptr<IResource> ImportPrepared(const std::string& path, std::unique_ptr<PreparedFile> prepared) override;
  void Release() override {}
};

// Decodes a sound file whole into memory on the AudioManager's sound system; without a system (audio did not
// start) nothing can be imported.
template <>
class TResourceImporter<Sound> : public IResourceImporter {
 public:
  std::unique_ptr<IResource> Import(const std::string& path) override;
  // Decodes the file.
  std::unique_ptr<PreparedFile> Prepare(const std::string& path) const override;
  // Hands the decoded samples to the sound system.
  std::unique_ptr<IResource> ImportPrepared(const std::string& path, std::unique_ptr<PreparedFile> prepared) override;
  void Release() override {}
};
