#include "Physics/BoundingVolume.h"

// No volume kind has a mesh fit yet, so there is nothing to refit.
void RecomputeBoundingVolume(BoundingVolume&) {}
