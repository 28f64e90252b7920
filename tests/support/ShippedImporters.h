#pragma once

#include "Resources/ResourceMgr.h"

// The game's importers (sounds, textures, meshes), registered once per test process: while an importer of
// type is there, the registered ones stay, including any a test put in on purpose.
inline void RegisterShippedImporters(const char* type = "Mesh") {
  ResourceMgr& resources = ResourceMgr::GetInstance();
  if (resources.GetImporters().count(type) == 0) resources.RegisterImporters();
}
