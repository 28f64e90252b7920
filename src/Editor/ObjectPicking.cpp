/*
 * Walks the object trees depth first, tests the ray against a freshly built world box for each
 * object with a mesh, and carries the nearest hit along in one PickedObject.
 */
#include "Editor/ObjectPicking.h"

#include "Composition/GameObject.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Model/Mesh.h"
#include "Model/Model.h"
#include "Physics/AABB.h"
#include "Physics/CollisionTests.h"

namespace {
void Visit(GameObject& object, const Ray& ray, PickedObject& best) {
  const Transform* transform = object.GetComponent<Transform>();
  const Model* model = object.GetComponent<Model>();
  if (transform && model && model->mesh) {
    std::vector<glm::vec3> positions;
    for (const SubMesh& subMesh : model->mesh->subMeshes)
      for (const Vertex& vertex : subMesh.vertices) positions.push_back(vertex.position);
    // A mesh without vertices has no box to enter.
    const float distance =
        positions.empty() ? -1.0f : RayVsAABB(ray, AABB(positions, transform->GetModelMatrix()));
    // A distance of -1 means a miss. The strict comparison keeps the earlier of equal hits:
    // distances 5, 3 and 3 leave the second object.
    if (distance != -1.0f && distance < best.distance) best = PickedObject{&object, distance};
  }
  // Children are visited even when their parent has no box or was missed.
  for (GameObject* child : object.children) Visit(*child, ray, best);
}
}  // namespace

PickedObject PickNearestObject(const std::vector<Space*>& spaces, const Ray& ray) {
  PickedObject best;
  for (const Space* space : spaces)
    for (GameObject* object : space->objects) Visit(*object, ray, best);
  return best;
}
