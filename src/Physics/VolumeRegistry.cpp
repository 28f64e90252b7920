/*
 * Creates bounding volumes from their registered names, by looking up a maker and then assigning
 * the owner.
 */
#include "Physics/VolumeRegistry.h"

VolumeRegistry& VolumeRegistry::GetInstance() {
  static VolumeRegistry* instance = new VolumeRegistry();
  return *instance;
}

bool VolumeRegistry::Has(const std::string& kindName) const { return m_makers.count(kindName) != 0; }

std::shared_ptr<BoundingVolume> VolumeRegistry::Create(const std::string& kindName, GameObject* owner) const {
  const auto found = m_makers.find(kindName);
  if (found == m_makers.end()) return nullptr;
  std::shared_ptr<BoundingVolume> volume = found->second();
  // Makers take no arguments, so the owner can only be set after construction.
  volume->owner = owner;
  return volume;
}
