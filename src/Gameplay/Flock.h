#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Composition/LogicComp.h"

class GameObject;
class RigidBody;

// A flock of boids made from one archetype above the sea, steered each frame by alignment, cohesion and
// separation among the boids within the awareness radius, and turned to face their travel. With a
// BezierCurveComp on the flock's object the boids start around its first point and alignment becomes
// seeking a point that loops along the curve.
class Flock : public LogicComp {
 public:
  // Spawns the boids.
  void Initialize() override;
  // Editor panel: the boid archetype, the number of boids, the radius and the three weights.
  void Edit() override;
  // Steers every boid once, then moves the curve point on.
  void Update() override;
  // Reads "Boid number" (the list's length), "Archetype name", "Awareness radius" and the three weights.
  void FromJson(nlohmann::json& value) override;
  // Writes the keys FromJson reads, in the same order.
  void ToJson(nlohmann::json& value) override;

  // One boid per empty entry of the list, in the spawn box with a random horizontal velocity; nothing in the
  // editor.
  void SpawnBoids();
  // Steering toward the neighbours' mean velocity (or toward the curve point), limited to the largest force.
  glm::vec3 Alignment(GameObject& boid, const std::vector<GameObject*>& neighbours) const;
  // Steering toward the neighbours' mean position, limited.
  glm::vec3 Cohesion(GameObject& boid, const std::vector<GameObject*>& neighbours) const;
  // Steering away from close neighbours (a lone boid is braked), limited.
  glm::vec3 Separation(GameObject& boid, const std::vector<GameObject*>& neighbours) const;
  // Yaw in degrees facing a horizontal velocity (0 along -z, 90 along -x); fallback when it has none.
  static float HeadingYaw(const glm::vec3& velocity, float fallback);

  std::vector<GameObject*> m_boids;
  std::string m_archetypePath = "data/archetypes/DefaultBoid.json";
  float m_awarenessRadius = 100.0f;
  float m_alignmentWeight = 1.0f;
  float m_cohesionWeight = 1.0f;
  float m_separationWeight = 1.0f;
  float m_maxForce = 20.0f;
  float m_alignmentSpeed = 800.0f;
  float m_cohesionSpeed = 800.0f;
  float m_separationSpeed = 800.0f;
  int m_maxBoids = 500;
  float m_curveTime = 0.0f;
  float m_curveDuration = 25.0f;

 private:
  glm::vec3 Limited(glm::vec3 v) const;
  void Resize(int count);
  void EditArchetype();
};
