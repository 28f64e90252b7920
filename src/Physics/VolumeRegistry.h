#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Core/TypeName.h"
#include "Physics/BoundingVolume.h"

// The bounding-volume kinds that files may name under "Rtti Type" ("AABB", "OBB", "Sphere",
// "ConvexPolygon"), each with the maker of a default volume of that kind.
class VolumeRegistry {
 public:
  // Makes a default volume of one kind.
  using Maker = std::function<std::shared_ptr<BoundingVolume>()>;

  // The single registry, made on first use and never destroyed.
  static VolumeRegistry& GetInstance();

  // Registers T under name, which also becomes T's clean type name; a name registered again is replaced.
  template <typename T>
  void Register(const std::string& name);
  // True when a kind of this name is registered.
  bool Has(const std::string& kindName) const;
  // A default volume of the named kind owned by owner; null when no such kind is registered.
  std::shared_ptr<BoundingVolume> Create(const std::string& kindName, GameObject* owner) const;

 private:
  VolumeRegistry() = default;
  std::map<std::string, Maker> m_makers;
};

template <typename T>
void VolumeRegistry::Register(const std::string& name) {
  RegisterTypeName<T>(name);
  m_makers[name] = [] { return std::make_shared<T>(); };
}
