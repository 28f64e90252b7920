/*
 * Follows an explosion through its life: while active it damages ships on contact, then it stops
 * colliding and emitting, and one second later it is removed. Time moves in steps of 1/64 s, so
 * the limits can be checked frame by frame.
 */
#include "Gameplay/Explotion.h"

#include <gtest/gtest.h>

#include "Composition/CollisionListener.h"
#include "Graphics/ParticleSystem.h"
#include "support/WeaponFixture.h"

namespace {
using ExplotionTest = WeaponTest;

TEST_F(ExplotionTest, HurtsEveryShipItsNameDoesNotContainWhileActive) {
  GameObject* shooter = MakeShip("Player0", "", 0);
  GameObject* other = MakeShip("Player1", "", 1);
  // The name contains "Player1", which is how the blast spares that ship.
  GameObject* blast = MakeThing("ExplosionPlayer1", {"CollisionListener", "Explotion", "ParticleSystem"});
  blast->GetComponent<Explotion>()->m_damage = 100.0f;
  Touch(blast, shooter);
  Touch(blast, other);
  const BoatStats& hurt = *shooter->GetComponent<BoatStats>();
  const BoatStats& spared = *other->GetComponent<BoatStats>();
  EXPECT_EQ(hurt.m_health, hurt.m_maxHealth - 100.0f);
  EXPECT_EQ(spared.m_health, spared.m_maxHealth);
}

TEST_F(ExplotionTest, StopsCollidingAfterItsActiveTimeAndGoesASecondLater) {
  GameObject* ship = MakeShip("Player1", "", 1);
  GameObject* blast = MakeThing("MortarExplotion", {"CollisionListener", "Explotion", "ParticleSystem"});
  // Exactly 160 frames, so the blast is at its 2.5 s limit but still active; the single frame
  // further down takes it past.
  Seconds(2.5f);
  ASSERT_NE(blast->GetComponent<CollisionListener>(), nullptr);
  Touch(blast, ship);
  EXPECT_LT(ship->GetComponent<BoatStats>()->m_health, ship->GetComponent<BoatStats>()->m_maxHealth);
  Frame();
  EXPECT_EQ(blast->GetComponent<CollisionListener>(), nullptr);
  EXPECT_FALSE(blast->GetComponent<ParticleSystem>()->emitting);
  const float health = ship->GetComponent<BoatStats>()->m_health;
  Touch(blast, ship);
  EXPECT_EQ(ship->GetComponent<BoatStats>()->m_health, health);
  // Together the two waits cover a little more than one second, one ending just before the removal
  // and one just after.
  Seconds(0.98f);
  EXPECT_EQ(Named("MortarExplotion").size(), 1u);
  Seconds(0.05f);
  EXPECT_TRUE(Named("MortarExplotion").empty());
}
}  // namespace
