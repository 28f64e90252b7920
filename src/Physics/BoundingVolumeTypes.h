#pragma once

// Registers the volume classes with the VolumeRegistry under the names files store them by: "Sphere",
// "AABB", "OBB" and "ConvexPolygon".
void RegisterBoundingVolumeTypes();
