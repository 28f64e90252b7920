/*
 * Drives the barrel weapon through key taps and simulated seconds, from the drop behind the ship
 * to the countdown, the blast and the barrel's removal. Each test starts with one ship whose
 * shooter is ready, finds barrels and blasts by object name, and reads their components directly.
 * The cooldown decides whether a tap makes a barrel, so tests either let time pass or set the
 * ready flag between drops.
 */
#include "Gameplay/BarrelShooting.h"

#include <gtest/gtest.h>

#include "Gameplay/ExplodingBarrel.h"
#include "Gameplay/Explotion.h"
#include "Gameplay/FastShip.h"
#include "support/HeadlessImGui.h"
#include "support/VectorExpect.h"
#include "support/WeaponFixture.h"

namespace {
// "Player0", a trireme heading +x with its barrels.
class BarrelShootingTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    if (IsSkipped()) return;
    m_ship = MakeShip("Player0", "BarrelShooting", 0, {100.0f, 0.0f, 50.0f});
    m_shooter = m_ship->GetComponent<BarrelShooting>();
  }
  std::vector<GameObject*> Barrels() const { return Named("ExplosiveBarrel"); }
  // A tap during the cooldown drops nothing, and the result is then the last barrel from before,
  // not null. Callers that need a new barrel must have the shooter ready.
  GameObject* DropOne() {
    Tap(GLFW_KEY_N);
    return Barrels().empty() ? nullptr : Barrels().back();
  }

  GameObject* m_ship = nullptr;
  BarrelShooting* m_shooter = nullptr;
};

TEST_F(BarrelShootingTest, ABarrelDropsBehindPushedBackAtMostEveryCooldown) {
  GameObject* barrel = DropOne();
  ASSERT_NE(barrel, nullptr) << "ready at once";
  const Transform* transform = barrel->GetComponent<Transform>();
  // The ship stands at (100, 0, 50) heading +x, so 40 behind it and 10 up gives x = 100 - 40 = 60
  // and y = 10.
  ExpectNear(transform->position, {60.0f, 10.0f, 50.0f});
  EXPECT_EQ(transform->rotation.x, 90.0f);
  ExpectNear(transform->scale, glm::vec3(0.25f));
  // Floats near 1e11 lie 8192 apart, so a tolerance of 1 accepts just the exact push along x.
  ExpectNear(barrel->GetComponent<RigidBody>()->m_force, {-1e11f, 0.0f, 0.0f}, 1.0f);
  Tap(GLFW_KEY_N);
  EXPECT_EQ(Barrels().size(), 1u) << "cooling down";
  Seconds(4.0f);
  Tap(GLFW_KEY_N);
  EXPECT_EQ(Barrels().size(), 2u);
}

TEST_F(BarrelShootingTest, TheShippedBarrelLeavesAtAModestSpeed) {
  GameObject* barrel = DropOne();
  RigidBody* body = barrel->GetComponent<RigidBody>();
  body->m_ignoreGravity = true;
  // Two physics steps: the velocity follows the force one step late.
  for (int step = 0; step < 2; ++step) {
    body->Integrate(1.0f / 60.0f);
    body->m_firstSubStep = false;
  }
  // The push is toward -x, so the speed has to lie between 30 and 120 backwards.
  EXPECT_LT(body->m_velocity.x, -30.0f);
  EXPECT_GT(body->m_velocity.x, -120.0f);
}

TEST_F(BarrelShootingTest, StoredCooldownPushAndCountdownSurviveInitialisation) {
  nlohmann::json keys = {{"Cooldown Time", 2.0}, {"Shoot force", 5e10}};
  m_shooter->FromJson(keys);
  // Initialize runs after the load and must not put the defaults back over the stored values.
  m_shooter->Initialize();
  EXPECT_EQ(m_shooter->m_cooldown, 2.0f);
  EXPECT_EQ(m_shooter->m_shootForce, 5e10f);
  nlohmann::json written;
  m_shooter->ToJson(written);
  EXPECT_EQ(written["Cooldown Time"], 2.0);
  // 5e10 has no exact float, so the written number is read back as a float; 2.0 is exact and
  // compares directly.
  EXPECT_FLOAT_EQ(written["Shoot force"].get<float>(), 5e10f);
  DropOne();
  Seconds(2.1f);
  Tap(GLFW_KEY_N);
  EXPECT_EQ(Barrels().size(), 2u) << "the stored 2 s cooldown";

  ExplodingBarrel& countdown = *Barrels().front()->GetComponent<ExplodingBarrel>();
  nlohmann::json time = {{"Exploding time", 3.0}};
  countdown.FromJson(time);
  countdown.Initialize();
  EXPECT_EQ(countdown.m_countdown, 3.0f);
  HeadlessImGui imgui;
  imgui.Frame([&] {
    m_shooter->Edit();
    countdown.Edit();
  });
}

TEST_F(BarrelShootingTest, AnUntouchedBarrelGoesOffOnTimeAndIsRemovedFourSecondsLater) {
  GameObject* barrel = DropOne();
  // Read before the blast, because going off changes the mass.
  const float inverseMass = barrel->GetComponent<RigidBody>()->m_invMass;
  // 9.9 s and then 10.1 s bracket the blast at 10 s. The later waits bring the total to 13.8 s and
  // 14.3 s, which bracket the removal at 14 s.
  Seconds(9.9f);
  EXPECT_TRUE(Named("Explosion").empty());
  Seconds(0.2f);
  const std::vector<GameObject*> blasts = Named("Explosion" + barrel->name);
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_EQ(blasts[0]->GetComponent<Explotion>()->m_damage, 100.0f);
  EXPECT_EQ(blasts[0]->GetComponent<Explotion>()->m_activeTime, 5.0f);
  ExpectNear(PositionOf(blasts[0]), PositionOf(barrel));
  EXPECT_FLOAT_EQ(barrel->GetComponent<RigidBody>()->m_invMass, inverseMass / 5.0f) << "five times heavier";
  Seconds(3.7f);
  EXPECT_EQ(Barrels().size(), 1u);
  Seconds(0.5f);
  EXPECT_TRUE(Barrels().empty());
}

TEST_F(BarrelShootingTest, OnlyAShipThatIsNotATriremeSetsABarrelOffByTouch) {
  struct Case {
    const char* name;
    const char* shipType;
    bool goesOff;
  };
  const Case cases[] = {{"the trireme that dropped it", nullptr, false},
                        {"another trireme", "BarrelShooting", false},
                        {"a galleon", "Galleon", true}};
  int index = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* barrel = DropOne();
    ASSERT_NE(barrel, nullptr);
    // Only ships made here use up an index, so the trireme becomes "Player1" and the galleon
    // "Player2".
    GameObject* toucher = c.shipType ? MakeShip("Player" + std::to_string(index++), c.shipType, 1) : m_ship;
    Touch(barrel, toucher);
    EXPECT_EQ(barrel->GetComponent<ExplodingBarrel>()->m_exploded, c.goesOff);
    Touch(barrel, MakeThing("Rock"));
    EXPECT_EQ(barrel->GetComponent<ExplodingBarrel>()->m_exploded, c.goesOff) << "scenery does not";
    // No four seconds pass between cases, so the shooter is made ready by hand; otherwise the next
    // DropOne would return the old barrel.
    m_shooter->m_ready = true;
  }
  // The blast spares nobody: the trireme that dropped it is hurt too.
  const std::vector<GameObject*> blasts = Named("Explosion");
  // One blast in all: the galleon's. The rock's later touch of the same barrel must not add a
  // second.
  ASSERT_EQ(blasts.size(), 1u);
  BoatStats* stats = m_ship->GetComponent<BoatStats>();
  const float health = stats->m_health;
  Touch(blasts[0], m_ship);
  EXPECT_EQ(stats->m_health, health - 100.0f);
}
}  // namespace
