/*
 * Runs a ship's health, death and chalice rules inside a local match. The tests change a ship
 * through TakeDamage or SetChaliceCount, advance the match with Frame, and then read the ship's
 * stats, its player record, its camera and the chalices in the level. A killing hit drops chalices
 * at once, while the sinking and the return to the spawn pose take many frames. The chalice count
 * lives both in the stats and in the player record, and the two have to agree.
 */
#include "Gameplay/BoatStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Core/InputManager.h"
#include "Graphics/SphericalCamera.h"
#include "Model/Model.h"
#include "support/LogCapture.h"
#include "support/HeadlessImGui.h"
#include "support/MatchFixture.h"
#include "support/VectorExpect.h"

namespace {
// The helpers address a ship by its object name, such as "Player0". They set up held and parked
// chalices directly, so a test can start from any count without playing through the pickups.
class BoatStatsTest : public MatchTest {
 protected:
  // A two-player match whose every chalice is parked, as if all had been taken.
  void StartWithParkedChalices() {
    StartLocalMatch(2);
    for (int k = 1; k <= 3; ++k) Park(Find("Chalice" + std::to_string(k)));
  }
  // The velocity is deliberately not zero, so a test that later finds a dropped chalice at rest
  // proves that the drop cleared it.
  static void Park(GameObject* chalice) {
    chalice->GetComponent<Transform>()->position = {0.0f, Chalice::kParkedY, 0.0f};
    chalice->GetComponent<RigidBody>()->m_velocity = {3.0f, -7.0f, 1.0f};
  }
  // Counts by height instead of by name: a chalice below kParkedHeight is out of play. This relies
  // on kParkedY lying under that threshold.
  static int ParkedChalices() {
    int parked = 0;
    for (GameObject* object : LevelSpace().objects)
      if (object->GetComponent<Chalice>() && object->GetComponent<Transform>()->position.y < BoatStats::kParkedHeight)
        ++parked;
    return parked;
  }
  // Writes both copies of the count, because a death is expected to lower both by the same amount.
  static void Hold(const std::string& ship, int chalices) {
    StatsOf(ship).SetChaliceCount(chalices);
    RecordOf(ship).m_chaliceCount = chalices;
  }
  // Frames until the ship is afloat again (at most ten seconds).
  static int SinkUntilRespawn(const std::string& ship) {
    // The cap of 600 makes a ship that never comes back fail the test instead of hanging it.
    int frames = 0;
    while (!StatsOf(ship).m_alive && frames < 600) {
      Frame();
      ++frames;
    }
    return frames;
  }
};

// The number dropped is min(deaths before + 1, held). On a third death with five held, min(2 + 1,
// 5) = 3 are dropped and 2 kept; on a tenth with two held, min(10, 2) = 2 leaves none. Each
// dropped chalice comes out of the three parked ones, so the parked count falls by held minus
// kept.
TEST_F(BoatStatsTest, AKillingHitDropsMinOfDeathsPlusOneAndHeldAndKeepsTheRest) {
  struct Case {
    const char* name;
    int held;
    uint64_t deathsBefore;
    int kept;
  };
  const Case cases[] = {
      {"first death with one", 1, 0, 0},
      {"third death with five", 5, 2, 2},
      {"first death with three", 3, 0, 2},
      {"tenth death with two", 2, 9, 0},
      {"holding none", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWithParkedChalices();
    Hold("Player0", c.held);
    StatsOf("Player0").m_deaths = c.deathsBefore;
    StatsOf("Player0").TakeDamage(1000.0f);
    EXPECT_FALSE(StatsOf("Player0").m_alive);
    EXPECT_EQ(StatsOf("Player0").m_chalices, c.kept);
    EXPECT_EQ(RecordOf("Player0").m_chaliceCount, c.kept);
    EXPECT_EQ(ParkedChalices(), 3 - (c.held - c.kept));
  }
}

TEST_F(BoatStatsTest, DroppedChalicesLandBesideTheShipAtRestAndCanBeTakenAgain) {
  StartWithParkedChalices();
  Hold("Player0", 3);
  const glm::vec3 ship = TransformOf("Player0").position;
  // 300 is exactly the full health, so reaching zero already kills. On a first death just one of
  // the three held chalices is dropped.
  StatsOf("Player0").TakeDamage(300.0f);
  int dropped = 0;
  for (GameObject* object : LevelSpace().objects) {
    if (!object->GetComponent<Chalice>() || object->GetComponent<Transform>()->position.y < BoatStats::kParkedHeight)
      continue;
    ++dropped;
    const glm::vec3 at = object->GetComponent<Transform>()->position;
    EXPECT_LE(std::abs(at.x - ship.x), 10.0f);
    EXPECT_LE(std::abs(at.z - ship.z), 10.0f);
    EXPECT_FLOAT_EQ(at.y, ship.y + 15.0f);
    // The body keeps a target position apart from the transform, and the two must agree after the
    // drop.
    ExpectNear(object->GetComponent<RigidBody>()->m_targetPosition, at);
    ExpectNear(object->GetComponent<RigidBody>()->m_velocity, glm::vec3(0.0f));
  }
  EXPECT_EQ(dropped, 1);
}

TEST_F(BoatStatsTest, ASunkShipSinksAQuarterAFrameThenComesBackAtItsSpawnPoseWithFullHealth) {
  StartLocalMatch(2);
  BoatStats& stats = StatsOf("Player1");
  // Away from the spawn point, so the pose check after the respawn cannot pass by accident, and at
  // height 0, so the depth is a plain multiple of the quarter step.
  TransformOf("Player1").position = {50.0f, 0.0f, 50.0f};
  // The body stores the inverse of its mass. The value is taken before the hit, to show that
  // sinking and respawning leave the ship with the mass it had.
  const float mass = 1.0f / Find("Player1")->GetComponent<RigidBody>()->m_invMass;
  stats.TakeDamage(400.0f);
  Frame();
  EXPECT_FLOAT_EQ(TransformOf("Player1").position.y, -0.25f);
  // Read after the first sinking frame, so the next check measures the roll of a single frame,
  // 0.2, whatever roll the ship had before.
  const float roll = TransformOf("Player1").rotation.z;
  Frame();
  EXPECT_FLOAT_EQ(TransformOf("Player1").position.y, -0.5f);
  EXPECT_FLOAT_EQ(TransformOf("Player1").rotation.z, roll + 0.2f) << "the steering no longer rolls it";
  EXPECT_TRUE(SteeringOf("Player1").m_forceStop);
  EXPECT_FALSE(SteeringOf("Player1").enabled);
  EXPECT_FALSE(dynamic_cast<SphericalCamera*>(RecordOf("Player1").m_followCamera.get())->following);

  // y falls below -30 at the 121st quarter step.
  EXPECT_EQ(SinkUntilRespawn("Player1"), 119);
  EXPECT_TRUE(stats.m_alive);
  EXPECT_EQ(stats.m_deaths, 1u);
  EXPECT_FLOAT_EQ(stats.m_health, 300.0f);
  ExpectNear(TransformOf("Player1").position, SpawnPosition(1));
  ExpectNear(TransformOf("Player1").rotation, SpawnRotation(1));
  EXPECT_FLOAT_EQ(1.0f / Find("Player1")->GetComponent<RigidBody>()->m_invMass, mass);
  EXPECT_TRUE(SteeringOf("Player1").enabled);
  auto* camera = dynamic_cast<SphericalCamera*>(RecordOf("Player1").m_followCamera.get());
  EXPECT_TRUE(camera->following);
  // The camera is put back behind the ship, half a turn from the spawn heading.
  EXPECT_FLOAT_EQ(camera->yaw, SpawnRotation(1).y + 180.0f);
}

TEST_F(BoatStatsTest, DamageAlwaysCountsButTheFeedbackWaitsThreeSeconds) {
  StartLocalMatch(1);
  BoatStats& stats = StatsOf("Player0");
  Camera& camera = *RecordOf("Player0").m_followCamera;
  stats.TakeDamage(10.0f);
  EXPECT_TRUE(camera.shakeActive);
  EXPECT_FLOAT_EQ(camera.shakeDuration, 1.5f);
  EXPECT_FLOAT_EQ(camera.shakeIntensity, 0.6f);
  // Cleared by hand, so that a flag found set later can only come from a new hit.
  camera.shakeActive = false;
  for (int frame = 0; frame < 60; ++frame) Frame();
  stats.TakeDamage(10.0f);
  EXPECT_FLOAT_EQ(stats.m_health, 280.0f);
  EXPECT_FALSE(camera.shakeActive) << "a second hit within 3 s gives no shake";
  // The 60 frames above and these 121 make 181, one more than the 180 frames in three seconds.
  for (int frame = 0; frame < 121; ++frame) Frame();
  stats.TakeDamage(10.0f);
  EXPECT_TRUE(camera.shakeActive);
}

TEST_F(BoatStatsTest, AHitOnASinkingShipDropsNothingMore) {
  StartWithParkedChalices();
  Hold("Player0", 4);
  StatsOf("Player0").TakeDamage(300.0f);
  // Were this counted as a second death, two more chalices would drop. The first hit alone takes 4
  // held to 3 and 3 parked to 2.
  StatsOf("Player0").TakeDamage(300.0f);
  EXPECT_EQ(StatsOf("Player0").m_chalices, 3);
  EXPECT_EQ(ParkedChalices(), 2);
}

TEST_F(BoatStatsTest, AMirroredShipIgnoresDamageInANetworkGame) {
  StartLocalMatch(1);
  GameObject* ship = Find("Player0");
  ship->RemoveComponent(ship->GetComponent<BoatMovement>());
  // The networking movement component marks the ship as a mirrored one. It takes the place of
  // BoatMovement, so the old component is removed first.
  ship->AddComponent(dynamic_cast<IComp*>(Factory::GetInstance().Create("BoatMovementNetworking")));
  GameManager::GetInstance().m_localGame = false;
  StatsOf("Player0").TakeDamage(50.0f);
  EXPECT_FLOAT_EQ(StatsOf("Player0").m_health, 300.0f);
  // The same ship takes damage once the game is local again, 300 - 50 = 250, so the component
  // alone does not block it.
  GameManager::GetInstance().m_localGame = true;
  StatsOf("Player0").TakeDamage(50.0f);
  EXPECT_FLOAT_EQ(StatsOf("Player0").m_health, 250.0f);
}

TEST_F(BoatStatsTest, AShipWithoutARecordIsReportedNotDereferenced) {
  StartWithParkedChalices();
  GameManager::GetInstance().ClearPlayers();
  LogCapture log;
  StatsOf("Player0").TakeDamage(1000.0f);
  // 130 frames outlast the 121 sinking steps, so the respawn also runs without a record.
  for (int frame = 0; frame < 130; ++frame) Frame();
  EXPECT_TRUE(log.Contains("\"Player0\" has no player record", LogLevel::Warn));
  EXPECT_TRUE(StatsOf("Player0").m_alive);
}

TEST_F(BoatStatsTest, TheCupAboveTheShipShowsTheCountUpToSix) {
  StartLocalMatch(1);
  struct Case {
    int count;
    const char* mesh;
    const char* shader;
  };
  const Case cases[] = {{0, "data/meshes/KV_MR_Chalice.obj", "invisible"},
                        {1, "data/meshes/KV_MR_Chalice.obj", "light"},
                        {2, "data/meshes/KV_MR_Chalice_2.obj", "light"},
                        {6, "data/meshes/KV_MR_Chalice_6.obj", "light"},
                        {7, "data/meshes/KV_MR_Chalice_6.obj", "light"},
                        {12, "data/meshes/KV_MR_Chalice_6.obj", "light"}};
  // The cup is expected to be the ship's first child.
  const Model* cup = Find("Player0")->children.front()->GetComponent<Model>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // Meshes stop at six cups, but m_chalices keeps the real count, so 12 still reads as 12. Zero
    // keeps the single cup's mesh and hides it through the shader.
    StatsOf("Player0").SetChaliceCount(c.count);
    EXPECT_EQ(StatsOf("Player0").m_chalices, c.count);
    EXPECT_EQ(cup->MeshPath(), c.mesh);
    EXPECT_EQ(Renderer::GetInstance().FindEntry(cup)->settings.shaderName, c.shader);
  }
}

#ifndef NDEBUG
TEST_F(BoatStatsTest, LeftAltCtrlAndIMakeTheKeyboardPlayerInvulnerableInDebugBuilds) {
  StartLocalMatch(2);
  InputManager& input = InputManager::GetInstance();
  input.OnKey(nullptr, GLFW_KEY_LEFT_ALT, 0, GLFW_PRESS, 0);
  input.OnKey(nullptr, GLFW_KEY_LEFT_CONTROL, 0, GLFW_PRESS, 0);
  input.UpdateKeyStates();
  input.UpdateKeyStates();
  input.OnKey(nullptr, GLFW_KEY_I, 0, GLFW_PRESS, 0);
  input.UpdateKeyStates();
  Frame();
  // The input manager is shared by the whole process, so keys left down would carry over into
  // later tests.
  for (int key : {GLFW_KEY_LEFT_ALT, GLFW_KEY_LEFT_CONTROL, GLFW_KEY_I}) input.OnKey(nullptr, key, 0, GLFW_RELEASE, 0);
  input.UpdateKeyStates();
  input.UpdateKeyStates();
  EXPECT_TRUE(StatsOf("Player0").m_invulnerable);
  EXPECT_FALSE(StatsOf("Player1").m_invulnerable) << "only player index 0 has the keyboard";
  StatsOf("Player0").TakeDamage(500.0f);
  EXPECT_TRUE(StatsOf("Player0").m_alive);
}
#endif

TEST_F(BoatStatsTest, ThePanelDrawsHeadlessAndKeepsTheMaximumHealth) {
  StartLocalMatch(1);
  HeadlessImGui imgui;
  // Drawn twice without any input, the panel must not write a changed value back into the stats.
  for (int frame = 0; frame < 2; ++frame) imgui.Frame([&] { StatsOf("Player0").Edit(); });
  EXPECT_FLOAT_EQ(StatsOf("Player0").m_maxHealth, 300.0f);
}
}  // namespace
