#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "Composition/IComp.h"

// Whether the physics moves a body. Stored files hold the number.
enum class RigidBodyState : int32_t {
  // Never integrated; filed with the static objects.
  Static = 0,
  // Stored and shown only: behaves as Static.
  Kinematic = 1,
  // Integrated every step; filed with the dynamic objects.
  Dynamic = 2,
};

// The gravity every body, the buoyancy and the editor share.
extern glm::vec3 g_gravity;

// Gives its owner motion: mass, velocity, forces, damping and restitution. Every living body is listed
// in the PhysicsWorld, which steps it.
class RigidBody final : public IComp {
 public:
  // Lists the body at the end of the PhysicsWorld's list.
  RigidBody();
  // Takes the body off the PhysicsWorld's list.
  ~RigidBody() override;
  RigidBody(const RigidBody&) = delete;
  RigidBody& operator=(const RigidBody&) = delete;

  // Starts the target at the owner's Transform position, when there is one.
  void Initialize() override;

  // The editor panel: gravity flag, mass (a mass below FLT_EPSILON becomes 0.01 kg), drag, restitution, the
  // shared gravity and the state.
  void Edit() override;

  // Reads "restitution", "ignoregravity", "rbstate", "drag" and "invmass"; a missing key keeps its field.
  // "rbstate" takes an integer, or a float cut toward zero; anything else is type error 302.
  void FromJson(nlohmann::json& value) override;
  // Writes the five keys, the state as an integer.
  void ToJson(nlohmann::json& value) override;

  // One fixed step of dt seconds (scaled by the owner's name). Only a Dynamic body with a positive inverse
  // mass and an owner Transform moves. A body holding a value that is not a finite number is reported
  // once, its velocity and accelerations are zeroed, and it is not moved while the fault remains.
  void Integrate(float dt);
  // Adds a velocity change (a collision impulse); a change that is not finite is reported and stops the
  // body instead of reaching its velocity.
  void ApplyVelocityChange(const glm::vec3& deltaVelocity);

  // The factor the owner's name gives the step: 5 for "CannonBall" or "TurretBullet", 2.5 for "Mortar",
  // 6 for "Firework" or "Frigate", later matches winning; 1 otherwise.
  float GetTimeScale() const;

  float m_invMass = 1.0f;
  float m_drag = 0.0001f;
  glm::vec3 m_lastVelocity{0.0f};
  glm::vec3 m_prevAcceleration{0.0f};
  glm::vec3 m_force{0.0f};
  glm::vec3 m_targetPosition{0.0f};
  glm::vec3 m_velocity{0.0f};
  glm::vec3 m_acceleration{0.0f};
  float m_restitution = 0.9f;
  bool m_ignoreGravity = false;
  RigidBodyState m_state = RigidBodyState::Static;
  bool m_inWater = false;
  bool m_firstSubStep = true;

 private:
  // Zeroes the motion so nothing downstream reads the bad value, and reports it once per fault.
  void StopForNonFinite(const char* what);

  bool m_nonFiniteReported = false;
};
