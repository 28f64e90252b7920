/*
 * Plays a frigate through simulated frames and input, then checks its turret, its torpedo and its
 * turning parts. A launch moves control from the ship to the torpedo: movement stops, the camera
 * changes target and the turret is blocked, until a detonation hands control back. The tests
 * therefore run time forward first and read the Frigate's fields afterwards. Game state lives in
 * singletons that outlast a test, so TearDown undoes what a run may have changed in them.
 */
#include "Gameplay/Frigate.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Gameplay/Chalice.h"
#include "Gameplay/Explotion.h"
#include "Gameplay/TorpedoMovement.h"
#include "Graphics/MatchPlayers.h"
#include "Graphics/Renderer.h"
#include "support/HeadlessImGui.h"
#include "support/VectorExpect.h"
#include "support/WeaponFixture.h"

namespace {
// A local match of two players in split screen; "Player0" a frigate on pad 0 (and the keyboard).
class FrigateTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    if (IsSkipped()) return;
    // The manager outlives the test, so the count is kept for TearDown. A skipped test returns
    // before this line and has nothing to put back, which is why both methods ask IsSkipped.
    m_savedPlayerCount = GameManager::GetInstance().m_numPlayers;
    GameManager::GetInstance().m_numPlayers = 2;
    m_ship = MakeShip("Player0", "Frigate", 0);
    m_frigate = m_ship->GetComponent<Frigate>();
  }
  void TearDown() override {
    if (!IsSkipped()) GameManager::GetInstance().m_numPlayers = m_savedPlayerCount;
    // A test may end with its torpedo still running, as the cooldown test does, so the view flag
    // and the published players are cleared here and not left to a detonation.
    Renderer::GetInstance().torpedoFired = false;
    MatchPlayers::Current() = MatchPlayers{};
    WeaponTest::TearDown();
  }

  SphericalCamera* CameraOf(const std::string& shipName) {
    return dynamic_cast<SphericalCamera*>(GameManager::GetInstance().FindPlayer(shipName)->m_followCamera.get());
  }
  void PressPad(int pad, PadButton button) {
    m_pads[pad].buttons[static_cast<int>(button)] = true;
    Frame();
    m_pads[pad].buttons[static_cast<int>(button)] = false;
    Frame();
  }
  // Launches Player0's torpedo with Space; its object.
  GameObject* Launch() {
    Tap(GLFW_KEY_SPACE);
    return m_frigate->m_torpedo;
  }

  GameObject* m_ship = nullptr;
  Frigate* m_frigate = nullptr;
  int m_savedPlayerCount = 1;
};

TEST_F(FrigateTest, TheTurretFiresOneBallAheadPerPressAtMostEveryFifthOfASecond) {
  // The rise of 3 must not reach the ball: x is 20 + 100 = 120, y is dropped and z stays 10.
  m_ship->GetComponent<RigidBody>()->m_lastVelocity = glm::vec3(20.0f, 3.0f, 10.0f);
  Tap(GLFW_KEY_N);
  std::vector<GameObject*> balls = Named("FrigateTurretPlayer0");
  ASSERT_EQ(balls.size(), 1u) << "ready in the first frame";
  // The ship's velocity plus 100 along the heading, flat; from 0.15 of it ahead, 5 up and the turret's 2.
  const glm::vec3 velocity(120.0f, 0.0f, 10.0f);
  ExpectNear(balls[0]->GetComponent<RigidBody>()->m_velocity, velocity);
  // The offset ahead follows the ball's whole velocity: 0.15 * (120, 0, 10) is (18, 0, 1.5), so
  // with 7 of height the ball starts at (18, 7, 1.5).
  ExpectNear(PositionOf(balls[0]), 0.15f * velocity + glm::vec3(0.0f, 7.0f, 0.0f));
  EXPECT_TRUE(balls[0]->GetComponent<RigidBody>()->m_ignoreGravity);

  Hold(GLFW_KEY_N);
  // The key went down again while the turret was still cooling, so that press is lost. Holding it
  // for 40 frames, 0.625 s, outlasts the 0.2 s cooldown and still fires nothing.
  Frames(40);
  Release(GLFW_KEY_N);
  Frame();
  EXPECT_EQ(Named("FrigateTurretPlayer0").size(), 1u) << "held, it fires once";

  // Pressed every other frame for a second: a ball every 14 frames (0.22 s), not every press.
  const size_t before = Named("FrigateTurretPlayer0").size();
  // A tap takes two frames, so 32 taps fill 64 frames, one second. 0.2 s is 12.8 frames, which a
  // press on every second frame rounds up to 14, giving balls at frames 0, 14, 28, 42 and 56.
  for (int press = 0; press < 32; ++press) Tap(GLFW_KEY_N);
  EXPECT_EQ(Named("FrigateTurretPlayer0").size() - before, 5u);
}

TEST_F(FrigateTest, TheLaunchStopsTheShipAndPutsItsCameraAndViewOnTheTorpedo) {
  m_ship->GetComponent<RigidBody>()->m_velocity = glm::vec3(30.0f, 0.0f, 0.0f);
  m_ship->GetComponent<Transform>()->rotation.y = 30.0f;
  GameObject* torpedo = Launch();
  ASSERT_NE(torpedo, nullptr) << "ready in the first frame";
  EXPECT_EQ(torpedo->name, "TorpedoPlayer0");
  EXPECT_EQ(torpedo->space, m_space) << "in the Space \"level\"";
  ExpectNear(PositionOf(torpedo), {0.0f, -20.0f, 0.0f}, 1.0f);
  EXPECT_NE(torpedo->GetComponent<TorpedoMovement>(), nullptr);
  EXPECT_EQ(m_ship->GetComponent<RigidBody>()->m_velocity, glm::vec3(0.0f));
  EXPECT_FALSE(m_ship->GetComponent<BoatMovement>()->enabled);
  EXPECT_TRUE(m_frigate->m_torpedoRunning);
  EXPECT_EQ(CameraOf("Player0")->target, torpedo);
  EXPECT_TRUE(Renderer::GetInstance().torpedoFired);
  GameManager::GetInstance().PublishPlayers();
  const MatchPlayer& player = MatchPlayers::Current().players.front();
  EXPECT_TRUE(player.shipIsFrigate);
  EXPECT_TRUE(player.ownTorpedoRunning);

  // The torpedo runs at 150 along its heading; no turret and no second torpedo meanwhile.
  Frame();
  // Turns degrees into radians. Yaw 0 heads along +x and a positive yaw swings towards -z, hence
  // the minus: at 30 degrees the velocity is about (129.9, 0, -75).
  const float yaw = torpedo->GetComponent<Transform>()->rotation.y * 0.017453292f;
  ExpectNear(torpedo->GetComponent<RigidBody>()->m_velocity, 150.0f * glm::vec3(std::cos(yaw), 0.0f, -std::sin(yaw)),
             1e-3f);
  Tap(GLFW_KEY_N);
  EXPECT_TRUE(Named("FrigateTurretPlayer0").empty());
}

struct DetonationCase {
  const char* name;
  // What sets the torpedo off.
  enum Cause { SecondPress, LeftAlone, Sinking, Contact } cause;
};

void PrintTo(const DetonationCase& c, std::ostream* out) { *out << c.name; }

class FrigateDetonationTest : public FrigateTest, public ::testing::WithParamInterface<DetonationCase> {};

// One body serves all four causes: launch, two contacts that must not detonate, the cause itself,
// then the same end state. Where a time limit applies, the cause's block first checks a moment at
// which the torpedo must still run.
TEST_P(FrigateDetonationTest, EachCauseLeavesABlastAndGivesTheShipAndCameraBack) {
  const DetonationCase& c = GetParam();
  GameObject* torpedo = Launch();
  ASSERT_NE(torpedo, nullptr);
  GameObject* other = c.cause == DetonationCase::Contact ? MakeShip("Player1", "", 1, {0.0f, -20.0f, 50.0f}) : nullptr;
  GameObject* chalice = MakeThing("ChaliceCup", {"Chalice"});
  Touch(torpedo, chalice);
  EXPECT_EQ(m_frigate->m_torpedo, torpedo) << "a chalice lets the torpedo pass";
  Touch(torpedo, nullptr);
  EXPECT_EQ(m_frigate->m_torpedo, torpedo) << "so does the sea";

  if (c.cause == DetonationCase::SecondPress) {
    // Half a second is short of the one-second minimum run, so the first press is ignored; the
    // next one comes just after 1 s and detonates.
    Seconds(0.5f);
    Tap(GLFW_KEY_SPACE);
    EXPECT_EQ(m_frigate->m_torpedo, torpedo) << "too early";
    Seconds(0.5f);
    Tap(GLFW_KEY_SPACE);
  } else if (c.cause == DetonationCase::LeftAlone) {
    // The two waits bracket the 15 s limit: after 14.9 s the torpedo still runs, after 15.1 s it
    // is gone.
    Seconds(14.9f);
    EXPECT_EQ(m_frigate->m_torpedo, torpedo);
    Seconds(0.2f);
  } else if (c.cause == DetonationCase::Sinking) {
    // A sinking obeys the same one-second minimum: at 0.5 s the torpedo runs on, at 1.1 s it has
    // gone off without a key press.
    m_ship->GetComponent<BoatStats>()->m_alive = false;
    Seconds(0.5f);
    EXPECT_EQ(m_frigate->m_torpedo, torpedo) << "not before it has run a second";
    Seconds(0.6f);
  } else {
    Touch(torpedo, other);
  }

  EXPECT_EQ(m_frigate->m_torpedo, nullptr);
  EXPECT_FALSE(m_frigate->m_torpedoRunning);
  EXPECT_FALSE(Renderer::GetInstance().torpedoFired);
  EXPECT_TRUE(Named("TorpedoPlayer0").empty()) << "the torpedo is removed";
  const std::vector<GameObject*> blasts = Named("ExplosionPlayer0");
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_EQ(blasts[0]->GetComponent<Explotion>()->m_damage, 350.0f);
  EXPECT_EQ(blasts[0]->GetComponent<Explotion>()->m_activeTime, 5.0f);
  EXPECT_NE(CameraOf("Player0")->target, torpedo) << "the camera never follows a removed torpedo";
  if (c.cause != DetonationCase::Sinking) {
    EXPECT_TRUE(m_ship->GetComponent<BoatMovement>()->enabled);
  }

  // Half a second later the camera is back behind the ship.
  Seconds(0.55f);
  EXPECT_EQ(CameraOf("Player0")->target, m_ship);
  EXPECT_NEAR(CameraOf("Player0")->distance, 70.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Causes, FrigateDetonationTest,
                         ::testing::Values(DetonationCase{"SecondPressAfterOneSecond", DetonationCase::SecondPress},
                                           DetonationCase{"FifteenSeconds", DetonationCase::LeftAlone},
                                           DetonationCase{"SinkingAfterOneSecond", DetonationCase::Sinking},
                                           DetonationCase{"ContactWithAShip", DetonationCase::Contact}),
                         [](const ::testing::TestParamInfo<DetonationCase>& param) { return param.param.name; });

TEST_F(FrigateTest, ThePauseMenusDetonationEndsTheRunToo) {
  GameObject* torpedo = Launch();
  ASSERT_NE(torpedo, nullptr);
  // Detonates without a key press. A frame follows so that the ship gets an update in which to end
  // the run.
  m_frigate->ExplodeTorpedo();
  Frame();
  EXPECT_FALSE(m_frigate->m_torpedoRunning);
  EXPECT_TRUE(m_ship->GetComponent<BoatMovement>()->enabled);
  EXPECT_EQ(Named("ExplosionPlayer0").size(), 1u);
  EXPECT_NE(CameraOf("Player0")->target, torpedo);
  m_frigate->ExplodeTorpedo();
  EXPECT_EQ(Named("ExplosionPlayer0").size(), 1u) << "nothing without a torpedo";
}

TEST_F(FrigateTest, EachTorpedoTurnsWithItsOwnersControlsOnly) {
  GameObject* second = MakeShip("Player1", "Frigate", 1, {0.0f, 0.0f, 200.0f});
  m_pads[1].present = true;
  GameObject* first = Launch();
  PressPad(1, PadButton::Y);
  GameObject* secondTorpedo = second->GetComponent<Frigate>()->m_torpedo;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(secondTorpedo, nullptr);
  // Each camera follows its own player's torpedo.
  EXPECT_EQ(CameraOf("Player0")->target, first);
  EXPECT_EQ(CameraOf("Player1")->target, secondTorpedo);

  const auto yawOf = [](GameObject* object) { return object->GetComponent<Transform>()->rotation.y; };
  // Pad 1's stick to the right for 32 frames: its torpedo turns right (yaw down) 60 degrees a second.
  m_pads[1].axes[static_cast<int>(PadAxis::LeftX)] = 1.0f;
  // At 64 frames a second, 32 frames are 0.5 s, and 60 * 0.5 = 30 degrees. The stick is centred
  // again afterwards so that the keyboard part starts from a steady yaw.
  Frames(32);
  m_pads[1].axes[static_cast<int>(PadAxis::LeftX)] = 0.0f;
  EXPECT_NEAR(yawOf(secondTorpedo), -30.0f, 0.1f);
  EXPECT_NEAR(yawOf(first), 0.0f, 1e-4f);
  // A held on the keyboard turns only controller 0's torpedo, to the left.
  Hold(GLFW_KEY_A);
  Frames(16);
  Release(GLFW_KEY_A);
  Frame();
  EXPECT_NEAR(yawOf(first), 15.0f, 0.1f);
  EXPECT_NEAR(yawOf(secondTorpedo), -30.0f, 0.1f);
}

TEST_F(FrigateTest, ASunkFrigateNeitherFiresNorLaunches) {
  m_ship->GetComponent<BoatStats>()->m_alive = false;
  Tap(GLFW_KEY_N);
  Tap(GLFW_KEY_SPACE);
  EXPECT_TRUE(Named("FrigateTurretPlayer0").empty());
  EXPECT_EQ(m_frigate->m_torpedo, nullptr);
  EXPECT_TRUE(m_frigate->m_dead);

  // Afloat again: its next torpedo is not forced off by the earlier sinking.
  m_ship->GetComponent<BoatStats>()->m_alive = true;
  GameObject* torpedo = Launch();
  // 1.5 s is past the one-second point at which a sinking sets a torpedo off, so a stale m_dead
  // would show here.
  Seconds(1.5f);
  EXPECT_EQ(m_frigate->m_torpedo, torpedo);
}

TEST_F(FrigateTest, TheTorpedoIsReadyAgainSevenSecondsAfterTheLastLaunchNotCountingItsRun) {
  Launch();
  Seconds(1.0f);
  Tap(GLFW_KEY_SPACE);
  ASSERT_EQ(m_frigate->m_torpedo, nullptr);
  // If the run counted, 1 + 6.5 = 7.5 s since the launch would already be enough. The refusal
  // shows that the 7 s start at the detonation.
  Seconds(6.5f);
  Tap(GLFW_KEY_SPACE);
  EXPECT_EQ(m_frigate->m_torpedo, nullptr) << "6.5 s of cooldown";
  Seconds(0.5f);
  Tap(GLFW_KEY_SPACE);
  EXPECT_NE(m_frigate->m_torpedo, nullptr);
}

TEST_F(FrigateTest, PartsSpinAndTheParkedChaliceWaitsBelowTheSea) {
  ASSERT_EQ(m_ship->children.size(), 3u);
  ASSERT_NE(m_frigate->m_leftHelix, nullptr);
  ASSERT_NE(m_frigate->m_sonar, nullptr);
  const std::vector<GameObject*> chalices = Named("ChaliceFrigate");
  ASSERT_EQ(chalices.size(), 1u);
  EXPECT_EQ(chalices[0]->GetComponent<Chalice>()->m_id, 4);
  // 8 frames are 0.125 s, so at 80 degrees a second the sonar stands at 10 degrees.
  Frames(8);
  EXPECT_EQ(m_frigate->m_leftHelix->rotation.x, 0.0f) << "the helices rest in gear 0";
  EXPECT_NEAR(m_frigate->m_sonar->rotation.y, 80.0f * 8.0f / 64.0f, 1e-3f);
  m_ship->GetComponent<BoatMovement>()->m_gear = 2;
  // The helices follow the gear even while movement is disabled: 500 degrees a second for 0.125 s
  // gives 62.5.
  m_ship->GetComponent<BoatMovement>()->enabled = false;
  Frames(8);
  EXPECT_NEAR(m_frigate->m_leftHelix->rotation.x, 500.0f * 8.0f / 64.0f, 1e-3f);
  EXPECT_EQ(m_frigate->m_rightHelix->rotation.x, m_frigate->m_leftHelix->rotation.x);
}

TEST_F(FrigateTest, KeysRoundTripAndThePanelDrawsHeadless) {
  // The spelling of the keys is part of the saved format and must match exactly. The numbers are
  // exact in a float, so the written object can be compared for equality.
  nlohmann::json value = {{"Bullet damage", 70.0}, {"Explotion damage", 300.0}, {"Explotion duration", 4.0}};
  m_frigate->FromJson(value);
  nlohmann::json written;
  m_frigate->ToJson(written);
  EXPECT_EQ(written, value);
  HeadlessImGui imgui;
  imgui.Frame([this] { m_frigate->Edit(); });
  Launch();
  imgui.Frame([this] { m_frigate->m_torpedo->GetComponent<TorpedoMovement>()->Edit(); });
}
}  // namespace
