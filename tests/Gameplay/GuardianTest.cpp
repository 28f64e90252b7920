/*
 * Drives a turret through its idle, aim and shoot states and checks when it changes state, where
 * its ball is due to land and what a lost target does. Collision events set or clear the target at
 * once, while the states move on only when a test steps frames. The counts rest on a frame of 1/64
 * s, so 32 frames are 0.5 s and 96 are 1.5 s. States are read straight from the guardian's state
 * machine, and balls are counted by name.
 */
#include "Gameplay/Guardian.h"

#include <memory>

#include <gtest/gtest.h>

#include "Gameplay/GuardianStates.h"
#include "Physics/AABBVolume.h"
#include "support/LogCapture.h"
#include "support/WeaponFixture.h"

namespace {
// A turret at the origin with its zone (±300) and its height volume (2 × 50 high, so balls start at 100),
// and a ship with a hull box as its target.
class GuardianTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    // A skip in the base SetUp ends only that function, so this one has to return by itself before
    // it builds on the fixture.
    if (IsSkipped()) return;
    m_turret = MakeThing("Turret0", {"CollisionListener", "SoundEmitter", "Guardian"});
    AddBox(m_turret, glm::vec3(300.0f));
    AddBox(m_turret, glm::vec3(5.0f, 50.0f, 5.0f));
    m_turret->InitializeAll();
    m_guardian = m_turret->GetComponent<Guardian>();
    m_ship = MakeShip("Player0", "", 0, glm::vec3(120.0f, 0.0f, -40.0f));
    AddBox(m_ship, glm::vec3(10.0f, 4.0f, 5.0f));
  }

  static void AddBox(GameObject* object, const glm::vec3& half) {
    object->AddBoundingVolume(std::make_shared<AABBVolume>(-half, half), GHOST, false);
  }
  // Publishes the end of contact twice, with each object in first place once, as the counterpart
  // of the contact that Touch starts.
  static void Leave(GameObject* a, GameObject* b) {
    EventManager::GetInstance().Publish(CollisionEndedEvent(a, b));
    EventManager::GetInstance().Publish(CollisionEndedEvent(b, a));
  }
  template <typename T>
  bool In() const {
    // Compares addresses: the current state must be the very object the machine holds under T's
    // key.
    return m_guardian->FindStateMachine(Guardian::kMachineName)->m_currentState.get() ==
           m_guardian->FindStateMachine(Guardian::kMachineName)->FindState(StateMachine::KeyOf<T>());
  }
  // The cast to a reference throws if the state found has another type, so a wrong lookup fails
  // the test at once.
  ShootState& Shoot() const {
    return dynamic_cast<ShootState&>(
        *m_guardian->FindStateMachine(Guardian::kMachineName)->FindState(StateMachine::KeyOf<ShootState>()));
  }
  size_t Balls() const { return Named("AITurret0").size(); }

  GameObject* m_turret = nullptr;
  Guardian* m_guardian = nullptr;
  GameObject* m_ship = nullptr;
};

TEST_F(GuardianTest, IdlesAimsHalfASecondShowsThePathThenShootsAndAimsAgain) {
  Frames(10);
  EXPECT_TRUE(In<IdleState>());
  Touch(m_turret, m_ship);
  EXPECT_EQ(m_guardian->m_target, m_ship);
  Frame();
  EXPECT_TRUE(In<AimState>());
  Frames(32);  // 0.5 s exactly: not past the aim time yet
  EXPECT_TRUE(In<AimState>());
  Frame();
  EXPECT_TRUE(In<ShootState>());
  Frames(96);  // the 1.5 s preview
  EXPECT_TRUE(In<ShootState>());
  EXPECT_EQ(Balls(), 0u);
  Frame();
  EXPECT_EQ(Balls(), 1u);
  EXPECT_TRUE(In<AimState>());
  // An aim takes 33 frames and a preview 97, so the second ball is due after 130; the 131 here
  // leave one to spare.
  Frames(34 + 97);
  EXPECT_EQ(Balls(), 2u) << "a held target is shot about every two seconds";
}

TEST_F(GuardianTest, TheBallReachesTheTargetsHeightAfterItsFlightTimeNearItsCentre) {
  Touch(m_turret, m_ship);
  // One frame to leave idle and 33 of aiming: the shot is worked out by now but not yet fired.
  Frames(34);
  ASSERT_TRUE(In<ShootState>());
  const ShootState& shot = Shoot();
  EXPECT_FLOAT_EQ(shot.m_spawnPoint.y, 100.0f);
  const float t = shot.m_flightTime;
  // The height after t seconds with gravity at 9.8 is 100 + vy * t - 4.9 * t * t, which has to be
  // 0, the ship's height.
  EXPECT_NEAR(shot.m_spawnPoint.y + shot.m_launchVelocity.y * t - 4.9f * t * t, 0.0f, 1e-3f);
  const glm::vec3 landing = shot.m_spawnPoint + shot.m_launchVelocity * t;
  // The ship stands at x 120 and z -40, and the landing point may miss it by up to the spread on
  // each axis.
  EXPECT_LE(std::abs(landing.x - 120.0f), shot.m_spread + 1e-3f);
  EXPECT_LE(std::abs(landing.z + 40.0f), shot.m_spread + 1e-3f);
  EXPECT_NEAR(glm::length(shot.m_previewDirection), 1.0f, 1e-5f);
  Frames(97);
  ASSERT_EQ(Balls(), 1u);
  const RigidBody* ball = Named("AITurret0")[0]->GetComponent<RigidBody>();
  // Gravity leaves x and z alone, so these must equal the launch velocity.
  EXPECT_FLOAT_EQ(ball->m_velocity.x, shot.m_launchVelocity.x);
  EXPECT_FLOAT_EQ(ball->m_velocity.z, shot.m_launchVelocity.z);
}

TEST_F(GuardianTest, TheFirstShipStaysTheTargetUntilItLeaves) {
  GameObject* second = MakeShip("Player1", "", 1, glm::vec3(-50.0f, 0.0f, 0.0f));
  Touch(m_turret, m_ship);
  Touch(m_turret, second);
  EXPECT_EQ(m_guardian->m_target, m_ship);
  Leave(m_turret, second);
  EXPECT_EQ(m_guardian->m_target, m_ship);
  Leave(m_turret, m_ship);
  EXPECT_EQ(m_guardian->m_target, nullptr);
  GameObject* rock = MakeThing("Rock");
  Touch(m_turret, rock);
  EXPECT_EQ(m_guardian->m_target, nullptr) << "only ships are targets";
}

TEST_F(GuardianTest, LosingTheTargetDuringTheAimReturnsToIdle) {
  Touch(m_turret, m_ship);
  Frames(10);
  Leave(m_turret, m_ship);
  Frame();
  EXPECT_TRUE(In<IdleState>());
  EXPECT_EQ(Balls(), 0u);
}

TEST_F(GuardianTest, LosingTheTargetDuringThePreviewStillFiresThenIdles) {
  Touch(m_turret, m_ship);
  // 34 frames reach the preview and 6 more run into it; the 91 after the loss complete its 97.
  Frames(40);
  ASSERT_TRUE(In<ShootState>());
  Leave(m_turret, m_ship);
  Frames(91);
  EXPECT_EQ(Balls(), 1u);
  // The shot hands over to the aim even without a target; the aim then falls back to idle one
  // frame later.
  EXPECT_TRUE(In<AimState>());
  Frame();
  EXPECT_TRUE(In<IdleState>());
}

TEST_F(GuardianTest, StandsStillDuringTheIntroACinematicAndAfterTheMatch) {
  struct Case {
    const char* name;
    bool GameManager::*flag;
  };
  const Case cases[] = {{"intro", &GameManager::m_introPlaying},
                        {"cinematic", &GameManager::m_cinematic},
                        {"match over", &GameManager::m_matchOver}};
  GameManager& match = GameManager::GetInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Touch(m_turret, m_ship);
    match.*c.flag = true;
    // Long enough for a shot if the flag held nothing back: the first ball would come after 34 +
    // 97 = 131 frames.
    Frames(200);
    EXPECT_TRUE(In<IdleState>());
    // No frame runs between clearing the flag and leaving, so the turret gets no chance to aim and
    // the next case starts idle.
    match.*c.flag = false;
    Leave(m_turret, m_ship);
  }
  EXPECT_EQ(Balls(), 0u);
}

TEST_F(GuardianTest, DataThatCannotGiveAShotIsReportedOnceAndSkipped) {
  struct Case {
    const char* name;
    int turretVolumes;
    bool targetVolume;
    glm::vec3 targetPosition;
  };
  const Case cases[] = {
      {"one volume on the turret", 1, true, glm::vec3(120.0f, 0.0f, 0.0f)},
      {"a target without a volume", 2, false, glm::vec3(120.0f, 0.0f, 0.0f)},
      {"a target right below the turret", 2, true, glm::vec3(0.0f)},
  };
  int index = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "Tower" + std::to_string(index++);
    GameObject* turret = MakeThing(name, {"CollisionListener", "Guardian"});
    for (int i = 0; i < c.turretVolumes; ++i) AddBox(turret, glm::vec3(300.0f));
    turret->InitializeAll();
    auto* guardian = turret->GetComponent<Guardian>();
    GameObject* target = MakeShip("Player" + std::to_string(index), "", 1, c.targetPosition);
    if (c.targetVolume) AddBox(target, glm::vec3(5.0f));
    // Without spread the landing point is the target's exact centre, so the last case has no
    // horizontal distance at all; a random offset would hide that.
    dynamic_cast<ShootState&>(*guardian->FindStateMachine(Guardian::kMachineName)
                                   ->FindState(StateMachine::KeyOf<ShootState>()))
        .m_spread = 0.0f;
    LogCapture log;
    Touch(turret, target);
    // 5 s are 320 frames, more than two cycles of 130, so a warning given in each cycle would be
    // counted more than once.
    Seconds(5.0f);
    EXPECT_TRUE(Named("AI" + name).empty());
    EXPECT_EQ(log.Count(LogLevel::Warn), 1u) << "reported once, not every cycle";
    Leave(turret, target);
  }
}
}  // namespace
