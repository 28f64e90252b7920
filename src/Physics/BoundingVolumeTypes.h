#pragma once

// Gives the volume classes the names files store them under: "Sphere", "AABB", "OBB", "ConvexPolygon".
void RegisterBoundingVolumeTypes();
