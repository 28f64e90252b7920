/*
 * Turns variable frame time into fixed sub-steps for the listed bodies. Step integrates each
 * enabled body once per sub-step, then clears the force and water state that callers gather for a
 * frame.
 */
#include "Physics/RigidBody/PhysicsWorld.h"

#include <algorithm>

#include "Physics/RigidBody/RigidBody.h"

PhysicsWorld& PhysicsWorld::GetInstance() {
  static PhysicsWorld* instance = new PhysicsWorld();  // pooled bodies may unlist themselves at exit
  return *instance;
}

void PhysicsWorld::Step(float rawDt) {
  const float step = 1.0f / static_cast<float>(m_stepsPerSecond);
  // With 1/60 s steps, a 0.04 s frame runs two and carries about 0.0067 s into the next call.
  m_accumulator += std::min(1.0f, rawDt);
  while (m_accumulator >= step) {
    for (RigidBody* body : m_bodies) {
      if (!body->enabled) continue;
      body->Integrate(step);
      // Integrate adds gravity to m_force only while this flag is set; left set, gravity would
      // pile up with each sub-step of the frame.
      body->m_firstSubStep = false;
    }
    m_accumulator -= step;
  }
  for (RigidBody* body : m_bodies) {
    if (!body->enabled) continue;
    body->m_firstSubStep = true;
    body->m_inWater = false;
    body->m_force = glm::vec3(0.0f);
  }
}

void PhysicsWorld::AddBody(RigidBody* body) {
  RemoveBody(body);
  m_bodies.push_back(body);
}

void PhysicsWorld::RemoveBody(const RigidBody* body) {
  m_bodies.erase(std::remove(m_bodies.begin(), m_bodies.end(), body), m_bodies.end());
}
