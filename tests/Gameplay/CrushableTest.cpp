/*
 * Drives a ship into an obstacle and checks that it loses gear, speed and health and is knocked
 * back, while objects without ship movement are ignored.
 */
#include "Gameplay/Crushable.h"

#include <gtest/gtest.h>

#include "support/WeaponFixture.h"

namespace {
using CrushableTest = WeaponTest;

TEST_F(CrushableTest, EveryImpactStopsTheShipAndDealsTheCrashDamage) {
  GameObject* rock = MakeThing("Rock", {"CollisionListener", "Crushable"});
  GameObject* ship = MakeShip("Player0");
  auto& movement = *ship->GetComponent<BoatMovement>();
  const auto& stats = *ship->GetComponent<BoatStats>();
  for (int impact = 1; impact <= 2; ++impact) {
    SCOPED_TRACE(impact);
    // Puts the ship back under way before each impact. Health is not restored, so the second pass
    // expects twice the crash damage.
    movement.m_gear = 3;
    movement.m_speed = 80.0f;
    movement.m_upRequested = true;
    movement.m_knockedBack = false;
    Touch(rock, ship);
    EXPECT_EQ(movement.m_gear, 0);
    EXPECT_EQ(movement.m_speed, 0.0f);
    EXPECT_FALSE(movement.m_upRequested);
    EXPECT_TRUE(movement.m_knockedBack);
    EXPECT_FLOAT_EQ(stats.m_health, stats.m_maxHealth - Crushable::kCrashDamage * impact);
  }
  EXPECT_EQ(rock->GetComponent<Transform>()->position, glm::vec3(0.0f)) << "the obstacle itself stays";
}

TEST_F(CrushableTest, OnlySteeredShipsAreStopped) {
  GameObject* rock = MakeThing("Rock", {"CollisionListener", "Crushable"});
  GameObject* ball = MakeThing("CannonBallPlayer0");
  Touch(rock, ball);
  // Neither a ball without ship components nor a missing object may be dereferenced, so getting
  // past both calls is the whole test.
  Touch(rock, nullptr);
  SUCCEED();
}
}  // namespace
