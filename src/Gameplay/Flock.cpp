/*
 * Simulates a flock around one shared list, m_boids, whose length is the number of boids and whose
 * null entries are boids still to spawn. SpawnBoids fills those entries. Update then gathers the
 * neighbours of each boid, adds three separately limited steering forces to its RigidBody and
 * turns it toward its last velocity. FromJson sets only the length of the list, so it has to run
 * before Initialize for the loaded number to spawn. A new count from the editor panel destroys the
 * boids and fills the list again.
 */
#include "Gameplay/Flock.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <imgui.h>

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/EditorLevel.h"
#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Math/BezierCurveComp.h"
#include "Math/Interpolation.h"
#include "Math/RandomEngine.h"
#include "Physics/RigidBody/RigidBody.h"

namespace {
// Compared with squared lengths in the steering code, where it means a length of about 0.003, and
// with plain lengths in HeadingYaw and Separation.
constexpr float kTiny = 0.00001f;
constexpr const char* kArchetypeFolder = "data/archetypes/";

// v at length speed, or unchanged when it is too short to scale.
glm::vec3 AtSpeed(const glm::vec3& v, float speed) {
  const float squared = glm::dot(v, v);
  // For v = (3, 0, 4) and speed 10, squared is 25, the factor 10 / 5 = 2 and the result (6, 0, 8).
  return squared >= kTiny ? v * (speed / std::sqrt(squared)) : v;
}

glm::vec3 VelocityOf(const GameObject& boid) {
  const RigidBody* body = boid.GetComponent<RigidBody>();
  return body ? body->m_lastVelocity : glm::vec3(0.0f);
}

const BezierCurveComp* CurveOf(const GameObject* object) {
  const BezierCurveComp* curve = object ? object->GetComponent<BezierCurveComp>() : nullptr;
  // A curve without points counts as no curve, so callers may use front() and BezierPoint without
  // checking.
  return curve && !curve->controlPoints.empty() ? curve : nullptr;
}
}  // namespace

void Flock::Initialize() { SpawnBoids(); }

void Flock::SpawnBoids() {
  // In the editor the entries stay null, yet the list keeps its length, which is what ToJson
  // saves.
  if (!owner || !owner->space || m_boids.empty() || GameStateManager::GetInstance().CurrentIs<EditorLevel>()) return;
  glm::vec3 boxMin(-100.0f, 150.0f, -100.0f);
  glm::vec3 boxMax(100.0f, 250.0f, 100.0f);
  if (const BezierCurveComp* curve = CurveOf(owner)) {
    const glm::vec3 first = curve->controlPoints.front();
    // The box is 200 wide and deep and 100 high. A first point at (0, 200, 0) gives the same box
    // as the defaults above.
    boxMin = first - glm::vec3(100.0f, 50.0f, 100.0f);
    boxMax = first + glm::vec3(100.0f, 50.0f, 100.0f);
  }
  for (GameObject*& entry : m_boids) {
    // Filled entries are kept, so a repeated call adds only the boids that are missing.
    if (entry) continue;
    GameObject* boid = owner->space->CreateObject(m_archetypePath);
    // Boids are made at every start; the scene file keeps only their number.
    boid->savedWithScene = false;
    const glm::vec3 position = RandomPointInBox(boxMin, boxMax);
    if (Transform* transform = boid->GetComponent<Transform>()) transform->position = position;
    const glm::vec3 direction = RandomPointInBox(glm::vec3(-1.0f, 0.0f, -1.0f), glm::vec3(1.0f, 0.0f, 1.0f));
    const float speed = RandomFloat(20.0f, 30.0f);
    if (RigidBody* body = boid->GetComponent<RigidBody>()) {
      body->m_targetPosition = position;
      // The random direction has no y part, so boids start level. Normalizing a zero vector would
      // give NaN, hence the test.
      body->m_velocity = glm::dot(direction, direction) > 0.0f ? glm::normalize(direction) * speed : glm::vec3(0.0f);
    }
    entry = boid;
  }
}

float Flock::HeadingYaw(const glm::vec3& velocity, float fallback) {
  const float h = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
  // Written as a negated test so that a NaN length also takes the fallback.
  if (!(h > kTiny)) return fallback;
  // Rounding can push the ratio just past 1 or -1, where acos returns NaN; the clamp prevents
  // that.
  const float yaw = glm::degrees(std::acos(std::clamp(-velocity.z / h, -1.0f, 1.0f)));
  // acos covers only 0 to 180 degrees, so the sign of x picks the side: velocity (1, 0, 0) gives
  // -90, (-1, 0, 0) gives 90 and (0, 0, 1) gives 180.
  return velocity.x > 0.0f ? -yaw : yaw;
}

void Flock::Update() {
  const float radiusSquared = m_awarenessRadius * m_awarenessRadius;
  std::vector<GameObject*> neighbours;
  // The loop writes forces and rotations but no positions or velocities, so the order of the boids
  // does not change what later ones see. The cost grows with the square of the count: 500 boids
  // make 249,500 distance tests a frame.
  for (size_t i = 0; i < m_boids.size(); ++i) {
    GameObject* boid = m_boids[i];
    if (!boid) continue;
    RigidBody* body = boid->GetComponent<RigidBody>();
    Transform* transform = boid->GetComponent<Transform>();
    if (!body || !transform) continue;
    neighbours.clear();
    for (GameObject* other : m_boids) {
      if (!other || other == boid) continue;
      const Transform* otherTransform = other->GetComponent<Transform>();
      // Cohesion and Separation use the Transform of each neighbour unchecked, so an object
      // without one must not enter the list.
      if (!otherTransform) continue;
      const glm::vec3 gap = otherTransform->position - transform->position;
      // Squares are compared to save a root: a radius of 100 admits gaps up to 10,000, the edge
      // included.
      if (glm::dot(gap, gap) <= radiusSquared) neighbours.push_back(other);
    }
    const glm::vec3 alignment = Alignment(*boid, neighbours);
    const glm::vec3 cohesion = Cohesion(*boid, neighbours);
    const glm::vec3 separation = Separation(*boid, neighbours);
    if (body->m_firstSubStep) {
      // Each term is limited on its own, not the sum: with weights of 1 and a largest force of 20,
      // the three together can reach 60.
      body->m_force += m_alignmentWeight * alignment;
      body->m_force += m_cohesionWeight * cohesion;
      body->m_force += m_separationWeight * separation;
    }
    // The boid keeps its pitch (x) and roll (z) and turns its yaw toward its travel.
    const glm::vec3 rotation = transform->rotation;
    transform->SetRotation(glm::vec3(rotation.x, HeadingYaw(body->m_lastVelocity, rotation.y), rotation.z));
  }
  // The time moves on after the loop, so in one frame all boids seek the same curve point. Past
  // the end it restarts at zero and drops the overshoot.
  m_curveTime += FrameTimer::GetInstance().dt();
  if (m_curveTime > m_curveDuration) m_curveTime = 0.0f;
}

glm::vec3 Flock::Limited(glm::vec3 v) const {
  const float squared = glm::dot(v, v);
  // With a limit of 20, (30, 0, 40) has length 50, is scaled by 0.4 and becomes (12, 0, 16). The
  // direction is kept.
  if (squared >= kTiny && squared > m_maxForce * m_maxForce) v *= m_maxForce / std::sqrt(squared);
  return v;
}

glm::vec3 Flock::Alignment(GameObject& boid, const std::vector<GameObject*>& neighbours) const {
  const glm::vec3 velocity = VelocityOf(boid);
  // With a curve the neighbours play no part here, so a lone boid follows it too.
  if (const BezierCurveComp* curve = CurveOf(owner)) {
    const glm::vec3 point =
        BezierPoint(curve->controlPoints, std::clamp(m_curveTime, 0.0f, m_curveDuration), m_curveDuration);
    const Transform* transform = boid.GetComponent<Transform>();
    const glm::vec3 toPoint = point - (transform ? transform->position : glm::vec3(0.0f));
    if (glm::dot(toPoint, toPoint) < kTiny) return toPoint;
    // Steering is the wanted velocity minus the current one. For a wanted (800, 0, 0) and a
    // current (20, 0, 0) the difference of 780 is cut to the largest force.
    return Limited(AtSpeed(toPoint, m_alignmentSpeed) - velocity);
  }
  if (neighbours.empty()) return glm::vec3(0.0f);
  glm::vec3 mean(0.0f);
  for (const GameObject* other : neighbours) mean += VelocityOf(*other);
  mean /= static_cast<float>(neighbours.size());
  return Limited(AtSpeed(mean, m_alignmentSpeed) - velocity);
}

glm::vec3 Flock::Cohesion(GameObject& boid, const std::vector<GameObject*>& neighbours) const {
  // Without this return the mean would be divided by zero.
  if (neighbours.empty()) return glm::vec3(0.0f);
  glm::vec3 mean(0.0f);
  for (const GameObject* other : neighbours) mean += other->GetComponent<Transform>()->position;
  mean /= static_cast<float>(neighbours.size());
  const glm::vec3 toMean = mean - boid.GetComponent<Transform>()->position;
  return Limited(AtSpeed(toMean, m_cohesionSpeed) - VelocityOf(boid));
}

glm::vec3 Flock::Separation(GameObject& boid, const std::vector<GameObject*>& neighbours) const {
  const glm::vec3 position = boid.GetComponent<Transform>()->position;
  glm::vec3 sum(0.0f);
  for (const GameObject* other : neighbours) {
    const glm::vec3 away = position - other->GetComponent<Transform>()->position;
    const float distance = glm::length(away);
    // Dividing by the squared distance leaves a push of length 1 / distance, so a neighbour at 2
    // counts 0.5 and one at 10 only 0.1. Coinciding boids have no direction to part in and are
    // skipped.
    if (distance >= kTiny) sum += away / (distance * distance);
  }
  // With no neighbours the sum stays zero, AtSpeed leaves it so, and what remains is the boid's
  // own velocity reversed.
  glm::vec3 result = AtSpeed(sum, m_separationSpeed) - VelocityOf(boid);
  const float squared = glm::dot(result, result);
  if (squared > m_maxForce * m_maxForce) result *= m_maxForce / std::sqrt(squared);
  return result;
}

void Flock::Resize(int count) {
  // All boids are remade, whatever the new count, so they also take on a newly chosen archetype.
  // The entries must be nulled because SpawnBoids skips filled ones.
  for (GameObject*& boid : m_boids) {
    if (boid) boid->Destroy();
    boid = nullptr;
  }
  m_boids.resize(static_cast<size_t>(std::clamp(count, 0, m_maxBoids)));
  SpawnBoids();
}

void Flock::EditArchetype() {
  if (!ImGui::BeginCombo("Boid archetype", m_archetypePath.c_str())) return;
  std::error_code error;
  // The error_code forms make a missing or unreadable folder end the list instead of throwing.
  for (std::filesystem::recursive_directory_iterator entry(kArchetypeFolder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string path = entry->path().generic_string();
    if (ImGui::Selectable(path.c_str(), path == m_archetypePath)) m_archetypePath = path;
  }
  ImGui::EndCombo();
}

void Flock::Edit() {
  EditArchetype();
  int count = static_cast<int>(m_boids.size());
  if (ImGui::InputInt("Number of boids", &count, 0, 0)) Resize(count);
  ImGui::InputFloat("Awareness radius", &m_awarenessRadius, 1.0f, 5.0f, "%.3f");
  // The slider also accepts typed values beyond its ends, so each weight is clamped again after a
  // change.
  for (auto [label, weight] : {std::pair{"Alignment weight", &m_alignmentWeight},
                               std::pair{"Cohesion weight", &m_cohesionWeight},
                               std::pair{"Separation weight", &m_separationWeight}})
    if (ImGui::SliderFloat(label, weight, 0.0f, 1.0f, "%.3f")) *weight = std::clamp(*weight, 0.0f, 1.0f);
}

void Flock::FromJson(nlohmann::json& value) {
  const nlohmann::json& number = value["Boid number"];
  size_t count = 0;
  if (number.is_number_float()) {
    const double read = std::isfinite(number.get<double>()) ? number.get<double>() : 0.0;
    // The clamp comes before the cast because converting a negative or too large double to size_t
    // is undefined. 12.7 becomes 12.
    count = static_cast<size_t>(std::clamp(read, 0.0, static_cast<double>(m_maxBoids)));
  } else if (!number.is_null()) {
    // Read as signed, so a negative number becomes 0 instead of a huge count. A missing key leaves
    // the count at 0.
    count = static_cast<size_t>(std::clamp<long long>(number.get<long long>(), 0, m_maxBoids));
  }
  m_boids.assign(count, nullptr);
  ReadString(value["Archetype name"], m_archetypePath);
  ReadFloat(value["Awareness radius"], m_awarenessRadius);
  ReadFloat(value["Alignment weight"], m_alignmentWeight);
  ReadFloat(value["Cohesion weight"], m_cohesionWeight);
  ReadFloat(value["Separation weight"], m_separationWeight);
}

void Flock::ToJson(nlohmann::json& value) {
  value["Boid number"] = static_cast<uint32_t>(m_boids.size());
  value["Archetype name"] = m_archetypePath;
  value["Awareness radius"] = m_awarenessRadius;
  value["Alignment weight"] = m_alignmentWeight;
  value["Cohesion weight"] = m_cohesionWeight;
  value["Separation weight"] = m_separationWeight;
}
