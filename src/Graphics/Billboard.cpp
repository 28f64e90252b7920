/*
 * Keeps the matrices that turn a model towards whichever camera is about to draw it. The
 * constructor and destructor maintain a shared list of live billboards, through which other code
 * can reach them. Initialize must find the Transform first; FaceCamera then builds the matrices
 * from its position, and life bars get an extra shift from the LifeBarGeometry on their parent.
 */
#include "Graphics/Billboard.h"

#include <imgui.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Transform.h"
#include "Graphics/Camera.h"
#include "Graphics/LifeBarGeometry.h"

namespace {
// Only the two bar objects, picked by name, qualify, and the geometry is sought on the direct
// parent alone; null makes FaceCamera treat the owner as an ordinary marker.
const LifeBarGeometry* LifeBarOf(const GameObject& owner) {
  if (owner.name != "LifeBarCurrent" && owner.name != "LifeBarMax") return nullptr;
  if (!owner.parent) return nullptr;
  for (IComp* component : owner.parent->components)
    if (const auto* geometry = dynamic_cast<const LifeBarGeometry*>(component)) return geometry;
  return nullptr;
}
}  // namespace

Billboard::LiveList& Billboard::List() {
  // Built on first use, so a billboard constructed during static initialisation finds it ready.
  static LiveList list;
  return list;
}

const Billboard::LiveList& Billboard::GetAll() { return List(); }

Billboard::Billboard() {
  List().remove(this);
  List().push_back(this);
}

Billboard::~Billboard() { List().remove(this); }

void Billboard::Initialize() { transform = owner ? owner->GetComponent<Transform>() : nullptr; }

void Billboard::FaceCamera(const Camera& camera) {
  if (!transform || !owner) return;
  const LifeBarGeometry* lifeBar = LifeBarOf(*owner);
  glm::vec3 position = transform->position;
  if (lifeBar) position.z += owner->name == "LifeBarCurrent" ? lifeBar->BarSize() : -lifeBar->BarSize();
  // Sums the ancestors' positions alone; their rotation and scale play no part.
  if (owner->HasComponentNamed("IAmOkayWithParenting"))
    for (const GameObject* ancestor = owner->parent; ancestor; ancestor = ancestor->parent)
      if (const Transform* ancestorTransform = ancestor->GetComponent<Transform>())
        position += ancestorTransform->position;

  const glm::vec3 towardsCamera = camera.position - position;
  const glm::vec3 direction =
      glm::length(towardsCamera) > 0.0f ? glm::normalize(towardsCamera) : glm::vec3(0.0f, 0.0f, 1.0f);
  // This is world up crossed with direction: a camera along +z gives right (1, 0, 0) and up (0, 1,
  // 0).
  glm::vec3 rightVector(direction.z, 0.0f, -direction.x);
  // Straight above or below there is no horizontal right vector; world x keeps the matrix finite.
  rightVector = glm::length(rightVector) > 1e-6f ? glm::normalize(rightVector) : glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec3 upVector = glm::normalize(glm::cross(direction, rightVector));
  facingMatrix = glm::mat4(glm::vec4(rightVector, 0.0f), glm::vec4(upVector, 0.0f), glm::vec4(direction, 0.0f),
                           glm::vec4(position, 1.0f));
  scaleMatrix = glm::mat4(1.0f);
  scaleMatrix[0][0] = Scale.x;
  scaleMatrix[1][1] = Scale.y;
  scaleMatrix[2][2] = Scale.z;
  if (lifeBar) {
    // Besides this sideways shift, the current bar moves towards the camera and the maximum bar
    // away from it, which puts the current one in front.
    offset = -lifeBar->BarWidth() * rightVector;
    if (owner->name == "LifeBarCurrent")
      offset += lifeBar->BarSize() * direction;
    else
      offset -= lifeBar->BarSize() * direction;
  }
}

void Billboard::SetScale(const glm::vec3& scale) {
  Scale = scale;
  scaleMatrix = glm::mat4(1.0f);
  scaleMatrix[0][0] = scale.x;
  scaleMatrix[1][1] = scale.y;
  scaleMatrix[2][2] = scale.z;
}

void Billboard::Edit() { ImGui::InputFloat3("Scale", &Scale.x, "%.3f"); }

void Billboard::FromJson(nlohmann::json& value) { ReadVec3(value["Scale"], Scale); }

void Billboard::ToJson(nlohmann::json& value) { WriteVec3(value["Scale"], Scale); }
