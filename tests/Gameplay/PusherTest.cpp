/*
 * Publishes contacts between a wind area and ships and reads the force left on each ship's body.
 * The push is meant to be the same acceleration for every mass, and to be absent for a dashing
 * ship, in later physics sub-steps, while the match is not in play and when no direction is given.
 * The remaining tests cover the saved keys and the edit panel.
 */
#include "Gameplay/Pusher.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Gameplay/FastShip.h"
#include "support/HeadlessImGui.h"
#include "support/WeaponFixture.h"

namespace {
class PusherTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    if (IsSkipped()) return;
    m_wind = MakeThing("Wind", {"CollisionListener", "Pusher"});
    m_pusher = m_wind->GetComponent<Pusher>();
    // The direction (3, 0, 4) has length 5, so it is stored as (0.6, 0, 0.8).
    nlohmann::json keys = {{"Director", {{"x", 3.0}, {"y", 0.0}, {"z", 4.0}}}, {"Speed", 12.0}};
    m_pusher->FromJson(keys);
  }
  // Sends the event for a contact that goes on, with the wind as first object and the ship as
  // second, without running the collision system.
  static void Inside(GameObject* wind, GameObject* ship) {
    EventManager::GetInstance().Publish(CollisionPersistedEvent(wind, ship));
  }
  // The acceleration the push gave the ship this frame.
  static glm::vec3 Acceleration(GameObject* ship) {
    const RigidBody& body = *ship->GetComponent<RigidBody>();
    return body.m_force * body.m_invMass;
  }

  GameObject* m_wind = nullptr;
  Pusher* m_pusher = nullptr;
};

TEST_F(PusherTest, AcceleratesEveryShipTypeAlikeWhateverItsMass) {
  EXPECT_FLOAT_EQ(glm::length(m_pusher->m_director), 1.0f);
  GameObject* light = MakeShip("Player0", "FastShip");
  GameObject* heavy = MakeShip("Player1", "FastShip", 1);
  // Masses of 100 and 10000: for the same 7.2 along x the forces have to be 720 and 72000.
  light->GetComponent<RigidBody>()->m_invMass = 0.01f;
  heavy->GetComponent<RigidBody>()->m_invMass = 0.0001f;
  for (GameObject* ship : {light, heavy}) {
    // Clears whatever force the ship already carries, so that only this one push is measured.
    ship->GetComponent<RigidBody>()->m_force = glm::vec3(0.0f);
    Inside(m_wind, ship);
    const glm::vec3 a = Acceleration(ship);
    EXPECT_NEAR(a.x, 12.0f * 0.6f, 1e-3f);
    EXPECT_NEAR(a.z, 12.0f * 0.8f, 1e-3f);
  }
}

TEST_F(PusherTest, SkipsADashingTriremeShipsWithoutAShipTypeAndLaterSubSteps) {
  GameObject* trireme = MakeShip("Player0", "FastShip");
  trireme->GetComponent<FastShip>()->m_dashing = true;
  Inside(m_wind, trireme);
  EXPECT_EQ(trireme->GetComponent<RigidBody>()->m_force, glm::vec3(0.0f));
  trireme->GetComponent<FastShip>()->m_dashing = false;
  // A frame may hold several physics sub-steps, and the push belongs to the first one alone;
  // otherwise its strength would grow with their number.
  trireme->GetComponent<RigidBody>()->m_firstSubStep = false;
  Inside(m_wind, trireme);
  EXPECT_EQ(trireme->GetComponent<RigidBody>()->m_force, glm::vec3(0.0f));
  trireme->GetComponent<RigidBody>()->m_firstSubStep = true;
  Inside(m_wind, trireme);
  EXPECT_NE(trireme->GetComponent<RigidBody>()->m_force, glm::vec3(0.0f));

  // The empty ship type gives a boat without any ship component, which the wind has to leave
  // alone.
  GameObject* hull = MakeShip("Player1", "", 1);
  Inside(m_wind, hull);
  EXPECT_EQ(hull->GetComponent<RigidBody>()->m_force, glm::vec3(0.0f));
}

TEST_F(PusherTest, PushesNothingDuringTheIntroACinematicOrAfterTheMatch) {
  GameObject* ship = MakeShip("Player0", "FastShip");
  GameManager& match = GameManager::GetInstance();
  // Pointers to members let one loop raise each flag by itself, so each has to block the push
  // without help from the other two.
  for (bool GameManager::*flag : {&GameManager::m_introPlaying, &GameManager::m_cinematic, &GameManager::m_matchOver}) {
    match.*flag = true;
    Inside(m_wind, ship);
    match.*flag = false;
  }
  match.m_introPlaying = false;
  EXPECT_EQ(ship->GetComponent<RigidBody>()->m_force, glm::vec3(0.0f));
}

TEST_F(PusherTest, AMissingDirectorIsNoPushNotNaN) {
  // Normalising a zero vector divides by zero and gives NaN, which would spread from the force
  // into the ship's position. Both a missing and a zero direction must therefore stay exactly
  // zero.
  const struct Case {
    const char* name;
    nlohmann::json keys;
  } cases[] = {{"missing", {{"Speed", 50.0}}},
               {"zero", {{"Director", {{"x", 0.0}, {"y", 0.0}, {"z", 0.0}}}, {"Speed", 50.0}}}};
  GameObject* ship = MakeShip("Player0", "FastShip");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pusher fresh;
    nlohmann::json keys = c.keys;
    fresh.FromJson(keys);
    EXPECT_EQ(fresh.m_director, glm::vec3(0.0f));
    // Only the direction is taken over. The speed of 12 stays, so the zero force is due to the
    // direction and not to a lack of speed.
    m_pusher->m_director = fresh.m_director;
    Inside(m_wind, ship);
    const glm::vec3 force = ship->GetComponent<RigidBody>()->m_force;
    EXPECT_TRUE(std::isfinite(force.x) && std::isfinite(force.y) && std::isfinite(force.z));
    EXPECT_EQ(force, glm::vec3(0.0f));
  }
}

TEST_F(PusherTest, KeysComeBackAsTheyWereWritten) {
  nlohmann::json written;
  m_pusher->ToJson(written);
  Pusher copy;
  copy.FromJson(written);
  // Compared exactly, so a direction must not drift when it is saved and loaded again.
  EXPECT_EQ(copy.m_director, m_pusher->m_director);
  EXPECT_EQ(copy.m_pushSpeed, 12.0f);
}
}  // namespace

namespace {
TEST_F(PusherTest, EditPanelDrawsHeadlessAndKeepsTheDirectorUnit) {
  HeadlessImGui imgui;
  imgui.Frame([this] { m_pusher->Edit(); });
  EXPECT_NEAR(glm::length(m_pusher->m_director), 1.0f, 1e-5f);
}
}  // namespace
