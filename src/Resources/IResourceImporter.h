#pragma once

#include <memory>
#include <string>

#include "Resources/IResource.h"
#include "Resources/PreparedFile.h"

// Turns one file into a resource; registered with the ResourceMgr per type name and extension.
class IResourceImporter {
 public:
  virtual ~IResourceImporter() = default;
  // Reads path; nothing when the file is missing or broken.
  virtual std::unique_ptr<IResource> Import(const std::string& path) = 0;
  // Reads and decodes path without GL or any shared state, so that it may run on a worker thread while the
  // main thread does other work; nothing when this importer has nothing to do ahead (the default).
  virtual std::unique_ptr<PreparedFile> Prepare(const std::string& /*path*/) const { return nullptr; }
  // Import of path, finishing on the calling thread what Prepare made for it; without it, a plain Import.
  virtual std::unique_ptr<IResource> ImportPrepared(const std::string& path, std::unique_ptr<PreparedFile> prepared) {
    (void)prepared;
    return Import(path);
  }
  // Frees what the importer made last.
  virtual void Release() = 0;
};
