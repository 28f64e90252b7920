#include "Physics/BoundingVolumeTypes.h"

#include "Core/TypeName.h"
#include "Physics/AABBVolume.h"
#include "Physics/ConvexPolygonVolume.h"
#include "Physics/OBBVolume.h"
#include "Physics/SphereVolume.h"

void RegisterBoundingVolumeTypes() {
  RegisterTypeName<SphereVolume>("Sphere");
  RegisterTypeName<AABBVolume>("AABB");
  RegisterTypeName<OBBVolume>("OBB");
  RegisterTypeName<ConvexPolygonVolume>("ConvexPolygon");
}
