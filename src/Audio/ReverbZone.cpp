/*
 * Passes each call on to the system together with the handle itself, which identifies the zone; a
 * default-constructed handle has no system and does nothing.
 */
#include "Audio/ReverbZone.h"

#include "Audio/AudioSystem.h"

void ReverbZone::SetProperties(const ReverbProperties& properties) const {
  if (m_system) m_system->SetZoneProperties(*this, properties);
}

void ReverbZone::Set3DAttributes(const glm::vec3& position, float minDistance, float maxDistance) const {
  if (m_system) m_system->SetZone3DAttributes(*this, position, minDistance, maxDistance);
}

void ReverbZone::Release() const {
  if (m_system) m_system->ReleaseZone(*this);
}
