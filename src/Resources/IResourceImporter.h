#pragma once

#include <memory>
#include <string>

#include "Resources/IResource.h"

// Turns one file into a resource; registered with the ResourceMgr per type name and extension.
class IResourceImporter {
 public:
  virtual ~IResourceImporter() = default;
  // Reads path; nothing when the file is missing or broken.
  virtual std::unique_ptr<IResource> Import(const std::string& path) = 0;
  // Frees what the importer made last.
  virtual void Release() = 0;
};
