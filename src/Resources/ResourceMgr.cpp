/*
 * Finds importers by type name and file extension, and caches what they produce by type name and
 * path. Single requests and folder preloads both end in LoadPrepared, the one place that adds to
 * the cache. PreloadAll first queues the files for worker threads, then imports them in order on
 * the calling thread. Importers must be registered before anything is requested, since a request
 * without one is refused.
 */
#include "Resources/ResourceMgr.h"

#include <algorithm>
#include <filesystem>
#include <thread>

#include "Audio/Sound.h"
#include "Core/Log.h"
#include "Model/Mesh.h"
#include "Model/Texture.h"
#include "Resources/ListFilesRecursive.h"
#include "Resources/TResourceImporter.h"

ResourceMgr& ResourceMgr::GetInstance() {
  static ResourceMgr instance;
  return instance;
}

ResourceMgr::ResourceMgr() {
  // GetPayload and GetManager look up the clean type name of T, so these names must match the
  // strings used for the importers and preload folders.
  RegisterTypeName<Texture>("Texture");
  RegisterTypeName<Mesh>("Mesh");
  RegisterTypeName<Sound>("Sound");
}

void ResourceMgr::RegisterImporters() {
  RegisterImporter("Sound", ".mp3", std::make_unique<TResourceImporter<Sound>>());
  RegisterImporter("Sound", ".wav", std::make_unique<TResourceImporter<Sound>>());
  // Extensions are compared with case, hence the doubled entries; a file ending in ".Png" finds no
  // importer.
  const char* textureExtensions[] = {".png", ".PNG", ".bmp", ".jpg", ".JPG", ".tga"};
  for (const char* extension : textureExtensions)
    RegisterImporter("Texture", extension, std::make_unique<TResourceImporter<Texture>>());
  RegisterImporter("Mesh", ".obj", std::make_unique<TResourceImporter<Mesh>>());
}

void ResourceMgr::RegisterImporter(const std::string& typeName, const std::string& extension,
                                   std::unique_ptr<IResourceImporter> importer) {
  if (!importer) return;
  // ExtensionOf yields only the part from the last dot, so an importer stored under ".tar.gz"
  // could never be found.
  if (extension.empty() || extension.rfind('.') != 0)
    Log::Fatal("ResourceMgr: malformed extension \"" + extension + "\" for type \"" + typeName + "\"");
  ImporterMap& importers = m_importers[typeName];
  if (importers.count(extension) != 0)
    Log::Fatal("ResourceMgr: a second importer for \"" + extension + "\" of type \"" + typeName + "\"");
  importers[extension] = std::move(importer);
}

std::string ResourceMgr::ExtensionOf(const std::string& path) {
  return std::filesystem::path(path).extension().string();
}

std::shared_ptr<IResourceImporter> ResourceMgr::FindImporter(const std::string& typeName,
                                                             const std::string& path) const {
  const auto importers = m_importers.find(typeName);
  if (importers == m_importers.end()) return nullptr;
  // The lookup uses find, not indexing, so asking for an unknown extension adds no empty entry.
  const auto found = importers->second.find(ExtensionOf(path));
  return found != importers->second.end() ? found->second : nullptr;
}

void ResourceMgr::LoadResource(const std::string& typeName, const std::string& path) {
  LoadPrepared(typeName, path, nullptr);
}

void ResourceMgr::LoadPrepared(const std::string& typeName, const std::string& path,
                               std::unique_ptr<PreparedFile> prepared) {
  const std::shared_ptr<IResourceImporter> importer = FindImporter(typeName, path);
  if (!importer) {
    // The insert succeeds only the first time for a pair, which limits the warning to one.
    if (m_refused.insert({typeName, path}).second)
      Log::CoreWarn("No " + typeName + " importer for \"" + path + "\"; it is not loaded");
    return;
  }
  ResourceMap& resources = m_resources[typeName];
  // The first import wins; data prepared for a path that is already cached is dropped.
  if (resources.count(path) != 0) return;
  // A failed import stores a null pointer. The key then exists, so the check above stops further
  // tries.
  resources[path] = std::shared_ptr<IResource>(importer->ImportPrepared(path, std::move(prepared)));
}

std::weak_ptr<IResource> ResourceMgr::GetResource(const std::string& typeName, const std::string& path) {
  // The first pass loads on a miss and the second picks up the result. If the load was refused,
  // the second pass finds nothing either and the loop ends.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto type = m_resources.find(typeName);
    if (type != m_resources.end()) {
      const auto found = type->second.find(path);
      // For a remembered failure this is a handle to null, which locks to null just like the empty
      // one returned below.
      if (found != type->second.end()) return found->second;
    }
    if (attempt == 0) LoadResource(typeName, path);
  }
  return {};
}

bool ResourceMgr::IsSupported(const std::string& typeName, const std::string& path) const {
  const auto importers = m_importers.find(typeName);
  return importers != m_importers.end() && importers->second.count(ExtensionOf(path)) != 0;
}

namespace {
// The resource folders in preload order, with the type each one's files are imported as.
const std::pair<const char*, const char*> kPreloadFolders[] = {
    {"data/music/", "Sound"}, {"data/sfx/", "Sound"}, {"data/textures/", "Texture"}, {"data/meshes/", "Mesh"}};

// Resource folders also hold companion files (an OBJ's material library): those are read by their mesh's
// importer, not preloaded on their own.
void LogSkipped(const std::string& typeName, const std::string& path) {
  Log::CoreTrace("Preload skips \"" + path + "\": no " + typeName + " importer for its extension");
}
}  // namespace

void ResourceMgr::PreloadFolder(const std::string& folder, const std::string& typeName) {
  for (const std::string& path : ListFilesRecursive(folder)) {
    // Asking first keeps companion files out of LoadResource, which would warn about them and
    // record them as refused.
    if (IsSupported(typeName, path))
      LoadResource(typeName, path);
    else
      LogSkipped(typeName, path);
  }
}

void ResourceMgr::PreloadSounds() {
  PreloadFolder("data/music/", "Sound");
  PreloadFolder("data/sfx/", "Sound");
}

void ResourceMgr::StartPreload() {
  std::vector<ResourcePrefetch::Job> jobs;
  for (const auto& [folder, typeName] : kPreloadFolders)
    for (std::string& path : ListFilesRecursive(folder)) {
      // The importer must be looked up before the next line moves path away. A null one is kept in
      // the job, and PreloadAll reports it as skipped.
      std::shared_ptr<IResourceImporter> importer = FindImporter(typeName, path);
      jobs.push_back({typeName, std::move(path), std::move(importer)});
    }
  // A few workers: enough to read ahead of the main thread without crowding out the software renderer's.
  const unsigned workers = std::min(4u, std::max(1u, std::thread::hardware_concurrency() / 2));
  // The worker count is half the hardware threads, held between 1 and 4: 6 threads give 3, 16 give
  // 4, and an unknown count, reported as 0, gives 1.
  m_prefetch = std::make_unique<ResourcePrefetch>(std::move(jobs), workers);
}

void ResourceMgr::PreloadAll() {
  StartPreload();
  // Taking the prefetch into a local ends it when this function returns, also when an import
  // throws.
  const std::unique_ptr<ResourcePrefetch> prefetch = std::move(m_prefetch);
  const std::vector<ResourcePrefetch::Job>& jobs = prefetch->Jobs();
  for (size_t index = 0; index < jobs.size(); ++index) {
    const ResourcePrefetch::Job& job = jobs[index];
    if (!job.importer) {
      LogSkipped(job.typeName, job.path);
      continue;
    }
    // Imports follow the job order whichever worker finishes first, so the folder order of the
    // preload is kept.
    LoadPrepared(job.typeName, job.path, prefetch->Take(index));
  }
}

const ResourceMgr::ResourceMap& ResourceMgr::GetManager(const std::string& typeName) const {
  // A shared empty map gives the returned reference something lasting to refer to, without adding
  // an entry for the unknown type.
  static const ResourceMap none;
  const auto found = m_resources.find(typeName);
  return found != m_resources.end() ? found->second : none;
}
