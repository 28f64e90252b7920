/*
 * Integrates the motion of a game object and writes the result to its Transform. Forces gathered
 * in m_force become an acceleration, then a velocity, then a target position, each held in a field
 * between sub-steps. PhysicsWorld::Step drives Integrate and resets the per-frame fields
 * afterwards, while Initialize has to set the target before the first moving step. Values that are
 * not finite are caught at the start of a step, before they can reach the Transform.
 */
#include "Physics/RigidBody/RigidBody.h"

#include <imgui.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Transform.h"
#include "Core/Log.h"
#include "Physics/RigidBody/PhysicsWorld.h"

// An acceleration, not a force; Integrate multiplies it by the mass.
glm::vec3 g_gravity(0.0f, -9.8f, 0.0f);

namespace {
// Factor applied to the velocity in each sub-step in water: after 60 of them about 19% of the
// speed is left.
constexpr float kWaterDamping = 0.9725f;

bool IsFinite(const glm::vec3& vector) {
  return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

// An integer is taken as it is and a float is cut toward zero; a boolean, string or container is
// refused with the library's own error, so a broken file is reported like any other wrong type.
void ReadState(const nlohmann::json& value, RigidBodyState& target) {
  // A missing key arrives here as null and leaves the state as it was.
  if (value.is_null()) return;
  if (!value.is_number())
    throw nlohmann::json::type_error::create(302, std::string("type must be number, but is ") + value.type_name(),
                                             &value);
  int32_t state = static_cast<int32_t>(target);
  ReadInt(value, state);
  if (state < 0 || state > 2)
    Log::CoreWarn("RigidBody: \"rbstate\" " + std::to_string(state) +
                  " is not 0, 1 or 2; the body moves as a dynamic one but is filed as static");
  target = static_cast<RigidBodyState>(state);
}
}  // namespace

RigidBody::RigidBody() { PhysicsWorld::GetInstance().AddBody(this); }

RigidBody::~RigidBody() { PhysicsWorld::GetInstance().RemoveBody(this); }

void RigidBody::Initialize() {
  if (!owner) return;
  // Integrate overwrites the Transform with the target, so without this the first moving step
  // would put the object at the origin.
  if (const Transform* transform = owner->GetComponent<Transform>()) m_targetPosition = transform->position;
}

void RigidBody::Edit() {
  ImGui::Checkbox("Ignore gravity", &m_ignoreGravity);
  float mass = 1.0f / m_invMass;
  // Only the inverse is stored: 2 kg gives 0.5, and an entry of 0 gives 100 instead of a division
  // by zero.
  if (ImGui::InputFloat("Mass(kg)", &mass, 0.0f, 0.0f, "%.3f", ImGuiInputTextFlags_CharsScientific))
    m_invMass = mass >= FLT_EPSILON ? 1.0f / mass : 1.0f / 0.01f;
  ImGui::SliderFloat("Drag coefficient", &m_drag, 0.0f, 1.0f, "%.3f");
  ImGui::SliderFloat("Restitution coefficient", &m_restitution, 0.0f, 1.0f, "%.3f");
  glm::vec3 gravity = g_gravity;
  // The value is global, so an edit in one body's panel changes gravity for all of them.
  if (ImGui::InputFloat3("Gravity", &gravity.x, "%.3f")) g_gravity = gravity;
  const char* const stateNames[] = {"Static", "Kinematic", "Dynamic"};
  const int current = static_cast<int>(m_state);
  // A loaded state can lie outside 0 to 2; the range check keeps it from indexing past the names
  // and shows an empty label.
  if (ImGui::BeginCombo("Rigid body state", current >= 0 && current < 3 ? stateNames[current] : "")) {
    for (int state = 0; state < 3; ++state)
      if (ImGui::Selectable(stateNames[state], state == current)) m_state = static_cast<RigidBodyState>(state);
    ImGui::EndCombo();
  }
}

void RigidBody::FromJson(nlohmann::json& value) {
  // Indexing a non-const JSON object with a missing key inserts a null there, so reading can add
  // keys to value.
  ReadFloat(value["restitution"], m_restitution);
  ReadBool(value["ignoregravity"], m_ignoreGravity);
  ReadState(value["rbstate"], m_state);
  ReadFloat(value["drag"], m_drag);
  ReadFloat(value["invmass"], m_invMass);
}

void RigidBody::ToJson(nlohmann::json& value) {
  value["restitution"] = m_restitution;
  value["ignoregravity"] = m_ignoreGravity;
  value["rbstate"] = static_cast<int32_t>(m_state);
  value["drag"] = m_drag;
  value["invmass"] = m_invMass;
}

float RigidBody::GetTimeScale() const {
  if (!owner) return 1.0f;
  const std::string& name = owner->name;
  const auto contains = [&name](const char* part) { return name.find(part) != std::string::npos; };
  float factor = 1.0f;
  // The tests are separate ifs, not a chain: a name holding both "TurretBullet" and "Mortar" ends
  // with 2.5.
  if (contains("CannonBall") || contains("TurretBullet")) factor = 5.0f;
  if (contains("Mortar")) factor = 2.5f;
  if (contains("Firework") || contains("Frigate")) factor = 6.0f;
  return factor;
}

void RigidBody::Integrate(float dt) {
  // Any stored state above Kinematic moves, as stored files expect; only Dynamic is filed as dynamic.
  if (static_cast<uint32_t>(m_state) <= 1u || !(m_invMass > 0.0f) || !owner) return;
  Transform* transform = owner->GetComponent<Transform>();
  if (!transform) return;

  // Weight is gravity times mass, so the later product with m_invMass gives the same fall for any
  // mass: 2 kg gives -19.6, and times 0.5 that is -9.8 again.
  if (!m_ignoreGravity && m_firstSubStep) m_force += g_gravity * (1.0f / m_invMass);
  const float scaledDt = dt * GetTimeScale();

  // These checks precede every write below. A bad force is not tested itself, but it makes
  // m_acceleration bad and is caught there in the next sub-step.
  if (!IsFinite(m_targetPosition)) return StopForNonFinite("target position");
  if (!IsFinite(m_velocity)) return StopForNonFinite("velocity");
  if (!IsFinite(m_acceleration)) return StopForNonFinite("acceleration");
  // All three values are finite again, so a later fault gets its own report.
  m_nonFiniteReported = false;

  // The velocity follows the force one step late, and the shown position is the previous step's target.
  m_prevAcceleration = m_acceleration;
  m_acceleration = m_force * m_invMass;
  m_velocity += scaledDt * m_prevAcceleration;
  // Damping is applied per sub-step and is not scaled by dt, so changing the step rate changes how
  // fast bodies slow down. Water replaces m_drag instead of adding to it.
  m_velocity *= m_inWater ? kWaterDamping : 1.0f - m_drag;
  m_lastVelocity = m_velocity;
  // A position written to the Transform from outside is lost here; moving a simulated body by hand
  // means setting m_targetPosition too.
  transform->position = m_targetPosition;
  m_targetPosition = transform->position + scaledDt * m_lastVelocity;
}

void RigidBody::ApplyVelocityChange(const glm::vec3& deltaVelocity) {
  if (!IsFinite(deltaVelocity)) return StopForNonFinite("velocity change");
  m_velocity += deltaVelocity;
}

void RigidBody::StopForNonFinite(const char* what) {
  // The target position is left alone, so a bad target keeps the body halted until something sets
  // a finite one.
  m_velocity = glm::vec3(0.0f);
  m_lastVelocity = glm::vec3(0.0f);
  m_acceleration = glm::vec3(0.0f);
  m_prevAcceleration = glm::vec3(0.0f);
  if (m_nonFiniteReported) return;
  m_nonFiniteReported = true;
  Log::CoreError("RigidBody of \"" + (owner ? owner->name : std::string("(no owner)")) + "\": the " + what +
                 " is not a finite number; the body is stopped");
}
