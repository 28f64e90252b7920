/*
 * Checks that a wake's particle vectors are turned about the vertical axis to match a ship's yaw.
 * The tests build a ship by hand, call Initialize, change the yaw on the Transform and then call
 * Update, which rewrites the ParticleSystem in place. The turner remembers the yaw it last applied
 * in m_lastYaw, so the vectors carry the sum of earlier turns.
 */
#include "Gameplay/BoatParticles.h"

#include <gtest/gtest.h>

#include "Composition/Transform.h"
#include "Graphics/ParticleSystem.h"
#include "support/ObjectModelFixture.h"
#include "support/VectorExpect.h"

namespace {
using BoatParticlesTest = ObjectModelTest;

struct Wake {
  Transform* ship;
  ParticleSystem* particles;
  BoatParticles* turner;
};

// A positive yaw takes +x towards -z, so at 90 the offset (2, 1, 0) becomes (0, 1, -2). The spawn
// box corners need sorting after the turn: low (-1, 0, -2) lands on (-2, 0, 1) and high on (2, 0,
// -1), yet the expected low is (-2, 0, -1), the smaller value on each axis.
TEST_F(BoatParticlesTest, TurnsTheWakeVectorsWithTheShipsHeading) {
  struct Case {
    const char* name;
    bool onAChild;  // the wake on a child follows the parent ship's heading
    float yaw;
    glm::vec3 velocity;
    glm::vec3 offset;
    glm::vec3 boxLow;
    glm::vec3 boxHigh;
  };
  const Case cases[] = {
      {"heading 90 on the ship itself", false, 90, {0, 0, -1}, {0, 1, -2}, {-2, 0, -1}, {2, 0, 1}},
      {"heading 90 on a child", true, 90, {0, 0, -1}, {0, 1, -2}, {-2, 0, -1}, {2, 0, 1}},
      {"heading 180", false, 180, {-1, 0, 0}, {-2, 1, 0}, {-1, 0, -2}, {1, 0, 2}},
      {"heading 0 leaves them", false, 0, {1, 0, 0}, {2, 1, 0}, {-1, 0, -2}, {1, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Space* space = MakeSpace();
    GameObject* ship = MakeObject("Player0", space);
    auto* shipTransform = Attach<Transform>(ship, "Transform");
    GameObject* holder = ship;
    if (c.onAChild) {
      holder = MakeObject("Wake", space);
      Attach<Transform>(holder, "Transform");
      ship->AddChild(holder);
    }
    auto* particles = Attach<ParticleSystem>(holder, "ParticleSystem");
    particles->Velocity = {1, 0, 0};
    particles->PositionOffset = {2, 1, 0};
    particles->SpawnerOffsetL = {-1, 0, -2};
    particles->SpawnerOffsetH = {1, 0, 2};
    auto* turner = Attach<BoatParticles>(holder, "BoatParticles");
    turner->Initialize();
    shipTransform->rotation.y = c.yaw;
    turner->Update();
    ExpectNear(particles->Velocity, c.velocity);
    ExpectNear(particles->PositionOffset, c.offset);
    ExpectNear(particles->SpawnerOffsetL, c.boxLow);
    ExpectNear(particles->SpawnerOffsetH, c.boxHigh);
    EXPECT_FLOAT_EQ(turner->m_lastYaw, c.yaw);
    Scene::GetInstance().DestroySpaces();
  }
}

// Three steps of 30 degrees must add up to 90. Applying the full yaw at each update would give 30
// + 60 + 90 = 180 instead.
TEST_F(BoatParticlesTest, TurnsOnlyByTheChangeSinceTheLastTurn) {
  Space* space = MakeSpace();
  GameObject* ship = MakeObject("Player0", space);
  auto* transform = Attach<Transform>(ship, "Transform");
  auto* particles = Attach<ParticleSystem>(ship, "ParticleSystem");
  particles->Velocity = {1, 0, 0};
  auto* turner = Attach<BoatParticles>(ship, "BoatParticles");
  turner->Initialize();
  for (float yaw : {30.0f, 60.0f, 90.0f}) {
    transform->rotation.y = yaw;
    turner->Update();
  }
  ExpectNear(particles->Velocity, {0, 0, -1});
  // The ship turns back: so does the wake.
  transform->rotation.y = 0.0f;
  turner->Update();
  ExpectNear(particles->Velocity, {1, 0, 0});
}

TEST_F(BoatParticlesTest, AnObjectWithoutAnEffectIsLeftAlone) {
  GameObject* ship = MakeObject("Player0", MakeSpace());
  Attach<Transform>(ship, "Transform")->rotation.y = 45.0f;
  auto* turner = Attach<BoatParticles>(ship, "BoatParticles");
  turner->Initialize();
  turner->Update();
  // With no ParticleSystem attached, Update must leave m_lastYaw at 0 although the ship's yaw is
  // 45.
  EXPECT_EQ(turner->m_particles, nullptr);
  EXPECT_FLOAT_EQ(turner->m_lastYaw, 0.0f);
}
}  // namespace
