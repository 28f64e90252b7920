#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "Core/TypeName.h"
#include "Resources/IResourceImporter.h"
#include "Resources/ResourcePrefetch.h"
#include "Resources/TResource.h"

// Imports and caches textures, meshes and sounds by (type name, path). The first request imports the file
// with the importer registered for the type and the path's extension; later requests get the cached result,
// a failed import included (remembered as empty, never retried). Nothing is unloaded before exit.
class ResourceMgr {
 public:
  using ResourceMap = std::unordered_map<std::string, std::shared_ptr<IResource>>;
  using ImporterMap = std::unordered_map<std::string, std::shared_ptr<IResourceImporter>>;

  // The program's resource manager.
  static ResourceMgr& GetInstance();

  // An empty manager; the game uses GetInstance, tests may make their own.
  ResourceMgr();
  ResourceMgr(const ResourceMgr&) = delete;
  ResourceMgr& operator=(const ResourceMgr&) = delete;

  // Registers the sound (.mp3 .wav), texture (.png .PNG .bmp .jpg .JPG .tga) and mesh (.obj) importers.
  void RegisterImporters();
  // Stores importer under (type, extension); a null importer is ignored. A malformed extension (it must
  // start with its only dot) or a second importer for the same pair stops the program.
  void RegisterImporter(const std::string& typeName, const std::string& extension,
                        std::unique_ptr<IResourceImporter> importer);

  // Imports path unless (type, path) is already present. A type or extension without an importer is
  // refused (logged once) and nothing is stored.
  void LoadResource(const std::string& typeName, const std::string& path);
  // A non-owning handle to the resource, importing it first when needed; empty for a failed or refused import.
  std::weak_ptr<IResource> GetResource(const std::string& typeName, const std::string& path);
  // The payload of type T for path (imported on first use), or null.
  template <typename T>
  T* GetPayload(const std::string& path);

  // Whether an importer of the type is registered for the path's extension; the file is not looked at.
  bool IsSupported(const std::string& typeName, const std::string& path) const;

  // Imports every file under "data/music/" and "data/sfx/" as "Sound", "data/textures/" as "Texture" and
  // "data/meshes/" as "Mesh", in that order. The files are read and decoded on worker threads ahead of the
  // imports; GL uploads and everything else stay on the calling thread. A missing folder is logged and skipped.
  void PreloadAll();
  // The sound half of PreloadAll.
  void PreloadSounds();
  // Imports every file under folder as typeName.
  void PreloadFolder(const std::string& folder, const std::string& typeName);

  // Every resource of one type by path (empty when none of that type was ever requested).
  const ResourceMap& GetManager(const std::string& typeName) const;
  template <typename T>
  const ResourceMap& GetManager() const { return GetManager(GetCleanTypeName<T>()); }

  // Every resource by type name, then path.
  const std::unordered_map<std::string, ResourceMap>& GetResources() const { return m_resources; }
  // Every importer by type name, then extension.
  const std::unordered_map<std::string, ImporterMap>& GetImporters() const { return m_importers; }

  // The path's extension as std::filesystem gives it: from the last dot of the file name, "" when the name
  // has no dot or starts with its only dot.
  static std::string ExtensionOf(const std::string& path);

 private:
  // Declared first so that it is destroyed last: importers go before the resources.
  std::unordered_map<std::string, ResourceMap> m_resources;
  std::unordered_map<std::string, ImporterMap> m_importers;
  // (type, path) pairs already reported as refused, so each is logged once.
  std::set<std::pair<std::string, std::string>> m_refused;
  // The files of the resource folders being read ahead during PreloadAll; declared last so that its
  // workers, which use the importers, stop first.
  std::unique_ptr<ResourcePrefetch> m_prefetch;

  // Starts reading and decoding every file PreloadAll imports on worker threads.
  void StartPreload();
  // The importer for (type, path), or null.
  std::shared_ptr<IResourceImporter> FindImporter(const std::string& typeName, const std::string& path) const;
  // LoadResource with the file read ahead.
  void LoadPrepared(const std::string& typeName, const std::string& path, std::unique_ptr<PreparedFile> prepared);
};

template <typename T>
T* ResourceMgr::GetPayload(const std::string& path) {
  const std::shared_ptr<IResource> resource = GetResource(GetCleanTypeName<T>(), path).lock();
  const auto* typed = dynamic_cast<const TResource<T>*>(resource.get());
  return typed ? typed->Get() : nullptr;
}
