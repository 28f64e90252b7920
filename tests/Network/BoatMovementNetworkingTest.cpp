/*
 * Drives the mirror of a remote player's ship and checks its heading, lean, bob, coasting, wake
 * and refusal of old states. A state enters either directly through ApplyRemoteState or as a
 * BOAT_STATE record through NetProtocol::ApplyBoatState, which adds the sequence check and the
 * lookup of the ship by its sender. Update then plays the motion out on the Transform, RigidBody
 * and ParticleSystem of the same object. MakeShip has to run first in each test, and the old ship
 * and its player entry are removed before another is made.
 */
#include "Network/BoatMovementNetworking.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "Composition/Transform.h"
#include "Graphics/ParticleSystem.h"
#include "Network/NetPayloads.h"
#include "Network/NetProtocol.h"
#include "Physics/RigidBody/RigidBody.h"
#include "support/HeadlessImGui.h"
#include "support/NetworkSessionFixture.h"
#include "support/SteppedFrames.h"
#include "support/VectorExpect.h"

namespace {
// A mirrored ship "Player1" (Transform, RigidBody, optionally a wake, and the mirror), known to the
// GameManager, on this machine of player 0.
class BoatMovementNetworkingTest : public NetworkSessionTest {
 protected:
  // The other components are attached before Initialize runs, and m_wake is assigned only when
  // withWake is true.
  void MakeShip(bool withWake = false) {
    m_ship = MakeObject("Player1", MakeSpace());
    m_transform = Attach<Transform>(m_ship, "Transform");
    m_body = Attach<RigidBody>(m_ship, "RigidBody");
    if (withWake) m_wake = Attach<ParticleSystem>(m_ship, "ParticleSystem");
    m_mirror = Attach<BoatMovementNetworking>(m_ship, "BoatMovementNetworking");
    m_mirror->Initialize();
    PlayerInfo player;
    player.m_boat = m_ship;
    // "Player1" is the name of player index 1, the sender that State writes, so ApplyBoatState
    // finds this ship.
    GameManager::GetInstance().SetPlayer("Player1", player);
  }
  // Runs the mirror's update count times.
  void Run(int count) {
    for (int i = 0; i < count; ++i) m_mirror->Update();
  }
  // A BOAT_STATE of player 1.
  static NetMessage State(std::int32_t sequence, const glm::vec3& position, const glm::vec3& forward, int gear,
                          const glm::vec3& velocity = glm::vec3(0.0f)) {
    NetMessage message;
    message.type = static_cast<std::int32_t>(NetMessageType::BOAT_STATE);
    message.sequence = sequence;
    message.sender = 1;
    BoatStatePayload state;
    state.position = position;
    state.forward = forward;
    state.velocity = velocity;
    state.gear = gear;
    WritePayload(message, state);
    return message;
  }

  // These point at objects the scene holds. Scene::DestroySpaces ends their use until MakeShip
  // assigns them again.
  GameObject* m_ship = nullptr;
  Transform* m_transform = nullptr;
  RigidBody* m_body = nullptr;
  ParticleSystem* m_wake = nullptr;
  BoatMovementNetworking* m_mirror = nullptr;
};

// At yaw 0 the ship heads along +x, and at -90 along +z. The expected yaw is the start yaw minus a
// turn between 0 and 360 degrees: under 180 sets one side, from 180 up sets the other. Towards -z
// the turn is 270, hence -270 and the other side; from yaw 30 to +x it is 30, hence 0 and the one
// side.
TEST_F(BoatMovementNetworkingTest, TheYawFacesTheReceivedForwardAndTheTurnSideIsSet) {
  struct Case {
    const char* name;
    float startYaw;
    glm::vec3 forward;
    float expectedYaw;
    bool oneWay;
    bool otherWay;
  };
  // The forward need not have unit length, as the vector of length 3 shows. One slightly longer
  // than 1 can push a cosine past 1, where an inverse cosine gives NaN. A zero vector has no
  // direction, so the yaw stays.
  const Case cases[] = {
      {"to +z", 0.0f, {0.0f, 0.0f, 1.0f}, -90.0f, true, false},
      {"to -z", 0.0f, {0.0f, 0.0f, -1.0f}, -270.0f, false, true},
      {"straight astern turns round", 0.0f, {-1.0f, 0.0f, 0.0f}, -180.0f, false, true},
      {"along the heading keeps the yaw", 0.0f, {1.0f, 0.0f, 0.0f}, 0.0f, false, false},
      {"along a turned heading keeps the yaw", -90.0f, {0.0f, 0.0f, 3.0f}, -90.0f, false, false},
      {"a rounding-long forward gives no NaN", 30.0f, {1.0000001f, 0.0f, 1e-9f}, 0.0f, true, false},
      {"a zero forward keeps the yaw", 45.0f, {0.0f, 0.0f, 0.0f}, 45.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeShip();
    m_transform->rotation = glm::vec3(0.0f, c.startYaw, 0.0f);
    m_mirror->ApplyRemoteState(c.forward, glm::vec3(0.0f), 1);
    EXPECT_NEAR(m_transform->rotation.y, c.expectedYaw, 1e-3f);
    EXPECT_FALSE(std::isnan(m_transform->rotation.y));
    EXPECT_EQ(m_mirror->m_turningOneWay, c.oneWay);
    EXPECT_EQ(m_mirror->m_turningOtherWay, c.otherWay);
    // Both go before the next case: the GameManager's entry still holds a pointer to the ship
    // being destroyed, and the next MakeShip uses the name "Player1" again.
    Scene::GetInstance().DestroySpaces();
    GameManager::GetInstance().ClearPlayers();
  }
}

TEST_F(BoatMovementNetworkingTest, TheShipCoastsHorizontallyAtTheReceivedVelocityInAGearClampedToRange) {
  MakeShip();
  m_mirror->ApplyRemoteState(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(3.0f, 7.0f, -4.0f), 7);
  // Gears run from 0 to 3, so 7 becomes 3 and the later -2 becomes 0.
  EXPECT_EQ(m_mirror->m_gear, 3);
  Run(1);
  // The vertical 7 is dropped; only x and z carry over.
  ExpectNear(m_body->m_velocity, glm::vec3(3.0f, 0.0f, -4.0f));
  m_mirror->ApplyRemoteState(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f), -2);
  EXPECT_EQ(m_mirror->m_gear, 0);
  // Non-finite input is left alone.
  m_mirror->ApplyRemoteState(glm::vec3(NAN, 0.0f, 0.0f), glm::vec3(1.0f), 2);
  // The refused state carried gear 2. The gear is still 0, so a NaN in the forward discards the
  // whole state and not just the heading.
  EXPECT_EQ(m_mirror->m_gear, 0);
}

TEST_F(BoatMovementNetworkingTest, ATurnLeansInWithEasingAndStraighteningLeansBackOverALongerTime) {
  MakeShip();
  m_mirror->ApplyRemoteState(glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f), 3);  // one way, gear 3
  // 1.3 s of fixed 1/60 steps: eased, so a third of the way in the lean is under a third of 12 degrees.
  Run(26);
  // 26 steps are 0.43 s, a third of 1.3 s, where a linear lean would already stand at 4 degrees.
  EXPECT_GT(m_mirror->m_lean, 0.0f);
  EXPECT_LT(m_mirror->m_lean, 4.0f);
  Run(60);
  // 86 steps are 1.43 s, past the 1.3 s of the lean, so it rests at its full 12 degrees.
  EXPECT_FLOAT_EQ(m_mirror->m_lean, 12.0f);
  EXPECT_NEAR(m_transform->rotation.x, 12.0f, 1e-4f);

  // Now heading along the received forward: no turn, back to upright over 1.3 + 0.3 s.
  m_mirror->ApplyRemoteState(glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f), 3);
  // The first state already turned the yaw to -90, which is +z, so the same forward now asks for
  // no turn.
  EXPECT_FALSE(m_mirror->m_turningOneWay || m_mirror->m_turningOtherWay);
  Run(90);
  // Righting takes 1.6 s, or 96 steps: after 90 the ship still leans, after 100 it is upright.
  EXPECT_GT(m_mirror->m_lean, 0.0f);
  Run(10);
  EXPECT_EQ(m_mirror->m_lean, 0.0f);
  EXPECT_NEAR(m_transform->rotation.y, -90.0f, 1e-4f);
}

// The bob's speed is picked when a cycle starts and kept until the phase passes 2 pi, so a gear
// change never alters the swing under way. The phase then restarts at exactly 0 and the excess is
// dropped.
TEST_F(BoatMovementNetworkingTest, TheBobFollowsTheGearOnlyFromTheNextCycle) {
  MakeShip();
  SteppedFrames frames(0.1f);
  m_mirror->ApplyRemoteState(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f), 3);
  // The cycle under way keeps gear 0's speed of 1 rad/s: 0.1 rad a frame.
  Run(5);
  EXPECT_NEAR(m_mirror->m_bobPhase, 0.5f, 1e-4f);
  // The bob swings the z rotation by up to 2 degrees, as the sine of the phase.
  EXPECT_NEAR(m_transform->rotation.z, std::sin(0.5f) * 2.0f, 1e-4f);
  EXPECT_EQ(m_mirror->m_bobGear, 0);
  Run(58);  // past 2 pi: the next cycle takes gear 3
  EXPECT_EQ(m_mirror->m_bobGear, 3);
  // 5 + 58 frames of 0.1 rad make 6.3, just over 2 pi (6.283).
  EXPECT_EQ(m_mirror->m_bobPhase, 0.0f);
  // Down to gear 0 mid-cycle: gear 3's 3 rad/s go on until this cycle ends.
  m_mirror->ApplyRemoteState(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f), 0);
  Run(2);
  EXPECT_NEAR(m_mirror->m_bobPhase, 0.6f, 1e-4f);
  // 2 + 19 frames of 0.3 rad make 6.3 again, which ends gear 3's cycle.
  Run(19);
  EXPECT_EQ(m_mirror->m_bobGear, 0);
  Run(1);
  EXPECT_NEAR(m_mirror->m_bobPhase, 0.1f, 1e-4f);
}

// Each accepted number moves the player's watermark one past itself: 0, 1 and 4 leave it at 5. The
// late 2 and the repeated 4 are below that and refused, then 5 is taken and leaves 6.
TEST_F(BoatMovementNetworkingTest, AnOlderStateNeverMovesTheShipBack) {
  MakeShip();
  TestPeer& peer = StartMatch(0, nullptr);
  struct Step {
    const char* name;
    std::int32_t sequence;
    float x;
    bool applied;
    float expectedX;
  };
  const Step steps[] = {
      {"first state", 0, 10.0f, true, 10.0f}, {"next", 1, 20.0f, true, 20.0f},
      {"skips ahead", 4, 50.0f, true, 50.0f}, {"late older one", 2, 30.0f, false, 50.0f},
      {"duplicate", 4, 50.0f, false, 50.0f},  {"newer", 5, 60.0f, true, 60.0f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const NetMessage state = State(step.sequence, glm::vec3(step.x, 0.0f, 5.0f), glm::vec3(0.0f, 0.0f, 1.0f), 2,
                                   glm::vec3(0.0f, 0.0f, 9.0f));
    EXPECT_EQ(NetProtocol::ApplyBoatState(state, peer), step.applied);
    EXPECT_EQ(m_transform->position.x, step.expectedX);
    // The body's target has to move together with the Transform, or the two would disagree on
    // where the ship is.
    EXPECT_EQ(m_body->m_targetPosition.x, step.expectedX);
  }
  ExpectNear(m_mirror->m_receivedForward, glm::vec3(0.0f, 0.0f, 1.0f));
  EXPECT_EQ(m_mirror->m_gear, 2);
  EXPECT_EQ(peer.m_stateSequence[1], 6);
  // A state for a player without a mirrored ship changes nothing.
  NetMessage stranger = State(9, glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), 0);
  stranger.sender = 3;
  EXPECT_FALSE(NetProtocol::ApplyBoatState(stranger, peer));
  // The refused state leaves the watermark alone, so number 9 does not shut out lower numbers from
  // player 3 later.
  EXPECT_EQ(peer.m_stateSequence[3], -1);
}

TEST_F(BoatMovementNetworkingTest, TheWakeFollowsTheGearAndAShipWithoutOneStillMoves) {
  MakeShip(true);
  m_mirror->ApplyRemoteState(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f), 3);
  int emitted = 0;
  for (int frame = 0; frame < 10; ++frame) {
    m_mirror->Update();
    // The amount is a whole number set anew each frame, so half a particle a frame shows only in
    // the sum: 10 frames give 5.
    emitted += m_wake->ParticleAmount;
  }
  EXPECT_EQ(emitted, 5);  // half a particle a frame in gear 3
  m_mirror->ApplyRemoteState(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f), 0);
  m_mirror->Update();
  EXPECT_EQ(m_wake->ParticleAmount, 0);

  Scene::GetInstance().DestroySpaces();
  GameManager::GetInstance().ClearPlayers();
  MakeShip(false);
  m_mirror->ApplyRemoteState(glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(2.0f, 0.0f, 0.0f), 1);
  Run(3);
  ExpectNear(m_body->m_velocity, glm::vec3(2.0f, 0.0f, 0.0f));
}

TEST_F(BoatMovementNetworkingTest, AMirroredShipRollsAboutItsOwnAxesLikeASteeredOne) {
  MakeShip();
  m_transform->rotation = glm::vec3(10.0f, 90.0f, 5.0f);
  const glm::mat4 identity(1.0f);
  // The product applies from right to left: roll about x first, then the bob about z, then the yaw
  // about y. In another order the ship would lean about the world's axes once it has turned.
  const glm::mat4 expected = glm::rotate(identity, glm::radians(90.0f), glm::vec3(0, 1, 0)) *
                             glm::rotate(identity, glm::radians(5.0f), glm::vec3(0, 0, 1)) *
                             glm::rotate(identity, glm::radians(10.0f), glm::vec3(1, 0, 0));
  const glm::mat4 actual = m_transform->GetRotationMatrix();
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) EXPECT_NEAR(actual[column][row], expected[column][row], 1e-5f);
}

TEST_F(BoatMovementNetworkingTest, TheEditPanelDrawsWithoutABackEnd) {
  MakeShip();
  HeadlessImGui imgui;
  // There is no expectation here; the test passes if drawing completes without a crash.
  imgui.Frame([&] { m_mirror->Edit(); });
}
}  // namespace
