#pragma once

#include "Composition/IBase.h"

// A cached resource of the ResourceMgr; TResource<T> holds its payload.
class IResource : public IBase {
 public:
  ~IResource() override = default;
};
