#pragma once

#include <cstdint>
#include <vector>

class RigidBody;

// The registry of every rigid body and the fixed-step clock that advances them.
class PhysicsWorld {
 public:
  // The single world, made on first use.
  static PhysicsWorld& GetInstance();

  // Runs as many fixed steps of 1/60 s as the frame time (at most 1 s of it) allows, then opens every
  // enabled body for the next frame's forces. rawDt is the measured, unclamped frame time.
  void Step(float rawDt);

  // Appends body, first removing any entry of it.
  void AddBody(RigidBody* body);
  // Removes every entry of body.
  void RemoveBody(const RigidBody* body);

  // Every living body, in creation order; not owned.
  std::vector<RigidBody*> m_bodies;
  // Seconds of frame time not yet stepped.
  float m_accumulator = 0.0f;
  int32_t m_stepsPerSecond = 60;

 private:
  PhysicsWorld() = default;
};
