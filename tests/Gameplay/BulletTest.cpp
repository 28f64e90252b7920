/*
 * Covers what happens to a cannon ball when it touches a ship, another object or the sea, and when
 * it touches nothing at all. The tests spawn balls through the game's own spawn functions, report
 * contacts with Touch, where a null partner stands for the sea, and look up the resulting particle
 * effects by name. A spent ball is marked dead at once but stays in the space until the next
 * frame, so further contacts can still reach it.
 */
#include "Gameplay/Bullet.h"

#include <gtest/gtest.h>

#include "Composition/CollisionListener.h"
#include "Gameplay/Explotion.h"
#include "Gameplay/Projectiles.h"
#include "Graphics/ParticleSystem.h"
#include "Graphics/RenderSettings.h"
#include "support/VectorExpect.h"
#include "support/WeaponFixture.h"

namespace {
class BulletTest : public WeaponTest {
 protected:
  // Spawned at height 10 with 60 damage; the tests below count on both numbers.
  GameObject* Ball(const std::string& ballName, const glm::vec3& velocity = {10.0f, 0.0f, 0.0f}) {
    return SpawnCannonBall(m_settings, glm::vec3(50.0f, 10.0f, 0.0f), velocity, ballName, *m_space, 60.0f);
  }
  RenderSettings m_settings;
};

// A ball named CannonBallPlayer01 belongs to Player0, so it passes through that ship and hits
// Player1. Most of the other partners are told apart by the component they carry; a named object
// with none of these components, such as the rock, stops the ball with a burst but takes no
// damage.
TEST_F(BulletTest, WhatABallDoesToWhatItTouches) {
  struct Case {
    const char* name;
    const char* other;
    std::vector<std::string> components;
    bool ship;
    bool damaged;
    bool ballFliesOn;
    bool burst;
  };
  const Case cases[] = {
      {"its own ship", "Player0", {}, true, false, true, false},
      {"another ship", "Player1", {}, true, true, false, true},
      {"a pusher", "Stream", {"Pusher"}, false, false, true, false},
      {"a coral reef", "Reef", {"CoralReef"}, false, false, true, false},
      {"a turret's zone", "Turret0", {"Guardian"}, false, false, true, false},
      {"a flame range", "FlameRange", {"Flamethrower"}, false, false, true, false},
      {"a firework blast", "Blast", {"FireworkExplosion"}, false, false, true, false},
      {"another ball", "CannonBallPlayer13", {"Bullet"}, false, false, true, false},
      {"a chalice or a rock", "Rock", {}, false, false, false, true},
      {"an object without a name", "", {}, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* other = c.ship ? MakeShip(c.other, "", 1) : MakeThing(c.other, c.components);
    GameObject* ball = Ball("CannonBallPlayer01");
    Touch(ball, other);
    if (c.ship) {
      const BoatStats* stats = other->GetComponent<BoatStats>();
      EXPECT_EQ(stats->m_health, c.damaged ? stats->m_maxHealth - 60.0f : stats->m_maxHealth);
    }
    EXPECT_EQ(ball->alive, c.ballFliesOn);
    // A spent ball loses its listener together with its life, before the frame that removes it.
    EXPECT_EQ(ball->GetComponent<CollisionListener>() != nullptr, c.ballFliesOn);
    EXPECT_EQ(Named("BulletBoatImpactParticle").size(), c.burst ? 1u : 0u);
    Frame();
    Scene::GetInstance().DestroySpaces();
    GameManager::GetInstance().ClearPlayers();
    // The old space went with DestroySpaces, so the next case needs a new one to spawn into.
    m_space = MakeSpace("level");
  }
}

TEST_F(BulletTest, OnlyASpentBlastLetsABallThrough) {
  GameObject* blast = MakeThing("MortarExplotion", {"Explotion"});
  auto* explotion = blast->GetComponent<Explotion>();
  GameObject* early = Ball("CannonBallPlayer01");
  Touch(early, blast);
  EXPECT_FALSE(early->alive);
  // Moves the blast just past its active time without running frames. The first ball met it while
  // still active and was stopped.
  explotion->m_timer = explotion->m_activeTime + 0.1f;
  GameObject* late = Ball("CannonBallPlayer02");
  Touch(late, blast);
  EXPECT_TRUE(late->alive);
}

TEST_F(BulletTest, TheSeaGivesASplashAboveTheBallFlyingBackAgainstIt) {
  GameObject* ball = Ball("CannonBallPlayer01");
  ball->GetComponent<RigidBody>()->m_lastVelocity = glm::vec3(0.0f, -3.0f, 4.0f);
  Touch(ball, nullptr);
  EXPECT_FALSE(ball->alive);
  const std::vector<GameObject*> splashes = Named("BulletWaterParticle");
  ASSERT_EQ(splashes.size(), 1u);
  ExpectNear(PositionOf(splashes[0]), glm::vec3(50.0f, 15.0f, 0.0f), 1e-5f);
  // The last velocity (0, -3, 4) has length 5. Reversed and scaled to a speed of 8 it gives (0,
  // 4.8, -6.4). The spawn velocity along x plays no part, because m_lastVelocity is what counts.
  ExpectNear(splashes[0]->GetComponent<ParticleSystem>()->Velocity, glm::vec3(0.0f, 4.8f, -6.4f), 1e-5f);

  // A ball at rest has no direction of flight: its splash rises.
  GameObject* resting = Ball("CannonBallPlayer02", glm::vec3(0.0f));
  Touch(resting, nullptr);
  // The first splash is still in the space, so the newest one is taken from the back. It has the
  // same speed of 8, pointed straight up.
  ExpectNear(Named("BulletWaterParticle").back()->GetComponent<ParticleSystem>()->Velocity,
                 glm::vec3(0.0f, 8.0f, 0.0f), 1e-5f);
}

TEST_F(BulletTest, AShipAndTheSeaInOneFrameAreHandledOnce) {
  GameObject* target = MakeShip("Player1", "", 1);
  GameObject* ball = Ball("CannonBallPlayer01");
  // The first contact decides. The sea and the repeated ship contact come before the ball is
  // removed, and must add neither damage nor a splash.
  Touch(ball, target);
  Touch(ball, nullptr);
  Touch(ball, target);
  EXPECT_EQ(target->GetComponent<BoatStats>()->m_health, target->GetComponent<BoatStats>()->m_maxHealth - 60.0f);
  EXPECT_EQ(Named("BulletBoatImpactParticle").size(), 1u);
  EXPECT_TRUE(Named("BulletWaterParticle").empty());
  Frame();
  EXPECT_TRUE(Named("CannonBall").empty());
}

TEST_F(BulletTest, BallsThatNeverLandExpire) {
  GameObject* straight = SpawnTurretBullet(m_settings, glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(100.0f, 0.0f, 0.0f),
                                           "AITurret0", *m_space, 100.0f);
  GameObject* sinking = Ball("CannonBallPlayer01");
  Frames(4);
  EXPECT_TRUE(straight->alive);
  // One unit under the kill height is enough to remove this ball on the next frame, long before
  // its lifetime ends.
  sinking->GetComponent<Transform>()->position.y = ProjectileExpiry::kKillHeight - 1.0f;
  Frame();
  EXPECT_EQ(Names(Named("")), std::vector<std::string>{"AITurret0"});
  // The turret's bullet is already five frames old, so a full lifetime more takes it past its
  // limit.
  Seconds(ProjectileExpiry::kLifetime);
  EXPECT_TRUE(Named("AITurret0").empty());
}
}  // namespace
