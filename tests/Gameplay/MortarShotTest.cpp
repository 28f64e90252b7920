/*
 * Drives a spawned mortar ball through contacts and frames to pin down how it ends. A ship contact
 * leaves it alive, a contact with no other object stands for the sea and leaves a blast, and a
 * ball below the kill height is removed. Results are found by object name in the fixture's space.
 */
#include "Gameplay/MortarShot.h"

#include <gtest/gtest.h>

#include "Gameplay/Explotion.h"
#include "Gameplay/Projectiles.h"
#include "support/VectorExpect.h"
#include "support/WeaponFixture.h"

namespace {
using MortarShotTest = WeaponTest;

TEST_F(MortarShotTest, ShipsDoNotStopItAndTheSeaLeavesABlastTwentyBelow) {
  GameObject* ship = MakeShip("Player1", "", 1);
  GameObject* mortar = SpawnMortarBullet({10.0f, 0.5f, 20.0f}, {0.0f, -5.0f, 0.0f}, "MortarPlayer0", *m_space, 350.0f);
  Touch(mortar, ship);
  EXPECT_TRUE(mortar->alive);
  EXPECT_TRUE(Named("MortarExplotion").empty());
  EXPECT_EQ(ship->GetComponent<BoatStats>()->m_health, ship->GetComponent<BoatStats>()->m_maxHealth);

  Touch(mortar, nullptr);
  EXPECT_FALSE(mortar->alive);
  const std::vector<GameObject*> blasts = Named("MortarExplotion");
  ASSERT_EQ(blasts.size(), 1u);
  ExpectNear(PositionOf(blasts[0]), {10.0f, 0.5f - MortarShot::kBlastDepth, 20.0f});
  ExpectNear(blasts[0]->GetComponent<RigidBody>()->m_targetPosition, {10.0f, 0.5f - MortarShot::kBlastDepth, 20.0f});
  EXPECT_EQ(blasts[0]->GetComponent<Explotion>()->m_damage, 350.0f);
  // A second sea contact of the spent ball makes no second blast.
  Touch(mortar, nullptr);
  EXPECT_EQ(Named("MortarExplotion").size(), 1u);
}

TEST_F(MortarShotTest, ABallThatFallsOutOfTheSeaExpires) {
  GameObject* mortar = SpawnMortarBullet({0.0f, 50.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, "MortarPlayer0", *m_space, 350.0f);
  Frame();
  EXPECT_TRUE(mortar->alive);
  // One unit under the limit, so the next frame must expire the ball. The check afterwards goes by
  // name, because the pointer may no longer be valid by then.
  mortar->GetComponent<Transform>()->position.y = ProjectileExpiry::kKillHeight - 1.0f;
  Frame();
  EXPECT_TRUE(Named("Mortar").empty());
}
}  // namespace
