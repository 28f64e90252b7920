/*
 * Puts a ship on a reef by publishing collision events directly and checks damage, slowdown and
 * camera shake. The state under test is spread over three places: the reef timer and health in the
 * ship's stats, the speed factor in its movement, and the shake flags in its follow camera. Tests
 * set the timer by hand to make a hit due at once or to count from zero.
 */
#include "Gameplay/CoralReef.h"

#include <gtest/gtest.h>

#include "support/WeaponFixture.h"

namespace {
class CoralReefTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one must check for it
    // before using the world.
    if (IsSkipped()) return;
    m_reef = MakeThing("Reef", {"CollisionListener", "CoralReef"});
    m_ship = MakeShip("Player0");
  }
  // One lasting contact is published twice, with each object first in turn. The exact damage
  // checks below also prove that the mirrored event adds no second hit.
  static void Rest(GameObject* reef, GameObject* ship) {
    EventManager::GetInstance().Publish(CollisionPersistedEvent(reef, ship));
    EventManager::GetInstance().Publish(CollisionPersistedEvent(ship, reef));
  }
  static void Leave(GameObject* reef, GameObject* ship) {
    EventManager::GetInstance().Publish(CollisionEndedEvent(reef, ship));
    EventManager::GetInstance().Publish(CollisionEndedEvent(ship, reef));
  }
  BoatStats& Stats() const { return *m_ship->GetComponent<BoatStats>(); }
  BoatMovement& Movement() const { return *m_ship->GetComponent<BoatMovement>(); }
  // The cast is to a reference, so a camera of another type throws here instead of giving null.
  SphericalCamera& Camera() const {
    return dynamic_cast<SphericalCamera&>(*GameManager::GetInstance().FindPlayer("Player0")->m_followCamera);
  }

  GameObject* m_reef = nullptr;
  GameObject* m_ship = nullptr;
};

TEST_F(CoralReefTest, HitsByGearEveryIntervalAndSlowsTheShip) {
  const struct Case {
    const char* name;
    int gear;
    float damage;
  } cases[] = {{"stopped", 0, 10.0f}, {"slow", 1, 20.0f}, {"medium", 2, 30.0f}, {"fast", 3, 40.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stats().m_health = Stats().m_maxHealth;
    // Just past the 3 s interval, so the next contact hits. Damage is 10 times the gear plus one:
    // gear 2 costs 30.
    Stats().m_reefTimer = 3.1f;
    Movement().m_gear = c.gear;
    Rest(m_reef, m_ship);
    EXPECT_FLOAT_EQ(Stats().m_health, Stats().m_maxHealth - c.damage);
    EXPECT_FLOAT_EQ(Movement().m_speedFactor, 0.6f);
    EXPECT_EQ(Stats().m_reefTimer, 0.0f);
    Rest(m_reef, m_ship);
    EXPECT_FLOAT_EQ(Stats().m_health, Stats().m_maxHealth - c.damage) << "no second hit within the interval";
    Leave(m_reef, m_ship);
  }
}

TEST_F(CoralReefTest, AShipStayingOnTheReefIsHitEveryThreeSeconds) {
  Stats().m_reefTimer = 0.0f;
  // Seven seconds at 64 frames a second. The timer restarts at each hit, so two hits of 10 at gear
  // 0 fit, and a third would need more than 9 s.
  for (int frame = 0; frame < 64 * 7; ++frame) {
    Frame();
    Rest(m_reef, m_ship);
  }
  EXPECT_FLOAT_EQ(Stats().m_health, Stats().m_maxHealth - 20.0f) << "hits past 3 s and past 6 s";
}

TEST_F(CoralReefTest, TheViewShakesOnTheReefAndCalmsWhenTheShipLeaves) {
  Rest(m_reef, m_ship);
  EXPECT_TRUE(Camera().shakeActive);
  EXPECT_TRUE(Camera().shakeContinuous);
  EXPECT_FALSE(Camera().shakeStopRequested);
  Stats().m_reefTimer = 4.0f;
  Rest(m_reef, m_ship);
  Leave(m_reef, m_ship);
  EXPECT_TRUE(Camera().shakeStopRequested);
  EXPECT_FLOAT_EQ(Movement().m_speedFactor, 1.0f);
  EXPECT_FALSE(Stats().m_onReef);
}

TEST_F(CoralReefTest, LeavingOneReefWhileOnAnotherKeepsTheSlowdown) {
  GameObject* second = MakeThing("Reef2", {"CollisionListener", "CoralReef"});
  Stats().m_reefTimer = 4.0f;
  Rest(m_reef, m_ship);
  Rest(second, m_ship);
  // The ship still touches the second reef, so the end of one contact must not clear the shared
  // state.
  Leave(m_reef, m_ship);
  EXPECT_FLOAT_EQ(Movement().m_speedFactor, 0.6f);
  EXPECT_TRUE(Stats().m_onReef);
  Leave(second, m_ship);
  EXPECT_FLOAT_EQ(Movement().m_speedFactor, 1.0f);
  EXPECT_FALSE(Stats().m_onReef);
}

TEST_F(CoralReefTest, AFirstFrameContactDoesNothing) {
  // A hit is already due, so unchanged health comes from the kind of contact and not from the
  // timer.
  Stats().m_reefTimer = 4.0f;
  Touch(m_reef, m_ship);
  EXPECT_FLOAT_EQ(Stats().m_health, Stats().m_maxHealth);
  EXPECT_FALSE(Camera().shakeActive);
}
}  // namespace
