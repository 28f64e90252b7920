/*
 * Links each stored type name to its class in the shared VolumeRegistry, so looking a volume up by
 * name depends on this having run.
 */
#include "Physics/BoundingVolumeTypes.h"

#include "Physics/AABBVolume.h"
#include "Physics/ConvexPolygonVolume.h"
#include "Physics/OBBVolume.h"
#include "Physics/SphereVolume.h"
#include "Physics/VolumeRegistry.h"

void RegisterBoundingVolumeTypes() {
  VolumeRegistry& registry = VolumeRegistry::GetInstance();
  registry.Register<SphereVolume>("Sphere");
  registry.Register<AABBVolume>("AABB");
  registry.Register<OBBVolume>("OBB");
  registry.Register<ConvexPolygonVolume>("ConvexPolygon");
}
