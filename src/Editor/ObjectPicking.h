#pragma once

#include <cfloat>
#include <vector>

#include "Physics/Ray.h"

class GameObject;
class Space;

// What a picking ray hit: the object and the ray parameter where it entered the object's box.
struct PickedObject {
  // Null when nothing was hit.
  GameObject* object = nullptr;
  // 0 when the ray starts inside the box; FLT_MAX when nothing was hit.
  float distance = FLT_MAX;
};

// The object whose model box the ray enters first, over every Space in order and every object of its list in
// order, each before its children. An object's box is the axis-aligned box of every vertex of its model's mesh
// moved by its Transform's model matrix; objects without a Transform or a Model with a mesh are never hit. Of
// boxes entered at the same distance the earlier object wins.
PickedObject PickNearestObject(const std::vector<Space*>& spaces, const Ray& ray);
