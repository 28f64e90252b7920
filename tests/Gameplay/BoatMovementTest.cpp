/*
 * Steers a ship frame by frame and checks its gears, eased speed, turning, lean, swell, wake and
 * follow camera, then the loading, saving and editing of its settings. Input goes in through
 * simulated keys and scripted pads, Frame advances the game by one fixed step, and the results are
 * read from the movement, transform, body and camera. Since much of the behaviour depends on frame
 * counts, extra frames run by helpers such as Tap and RaiseGears matter to the expected numbers.
 * Tests that loop over cases build a new ship for each one and remove the player record and spaces
 * afterwards, except the wake test, which carries one ship up through the gears.
 */
#include "Gameplay/BoatMovement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Graphics/ParticleSystem.h"
#include "support/HeadlessImGui.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"
#include "support/ShipSteeringFixture.h"
#include "support/VectorExpect.h"

namespace {
// A power of two, so frame times add up without rounding: 32 frames are exactly 0.5 s.
constexpr float kDt = 1.0f / 64.0f;

using BoatMovementTest = ShipSteeringTest;

// Gear raise and lowering: keyboard on "Player0", pad A and B on the record's pad for any ship.
TEST_F(BoatMovementTest, GearsChangeOneStepPerPressBetweenZeroAndThreeWithTheCameraDistance) {
  struct Case {
    const char* name;
    const char* shipName;
    int pad;
    bool usePad;
  };
  const Case cases[] = {
      {"keyboard W and S on Player0", "Player0", 0, false},
      {"pad 0 A and B on Player0", "Player0", 0, true},
      {"pad 2 A and B on Player2", "Player2", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeShip(c.shipName, c.pad);
    // The pad is present only in the pad cases, so the keyboard case shows that the keys work
    // without one.
    m_pads[c.pad].present = c.usePad;
    auto raise = [&] { c.usePad ? TapPad(c.pad, PadButton::A) : Tap(GLFW_KEY_W); };
    auto lower = [&] { c.usePad ? TapPad(c.pad, PadButton::B) : Tap(GLFW_KEY_S); };
    // Camera distance for each gear, indexed by gear 0 to 3.
    const float distances[] = {60, 70, 75, 100};
    for (int press = 1; press <= 5; ++press) {
      // The camera's own frames run the change; a mark shows whether a press restarts it.
      m_camera->zoomElapsed = 0.25f;
      raise();
      // Presses 1 to 5 give gears 1, 2, 3, 3, 3.
      const int gear = press < 3 ? press : 3;
      EXPECT_EQ(m_movement->m_gear, gear) << "press " << press;
      EXPECT_EQ(m_movement->m_gearRaised, press <= 3) << "press " << press;
      // The fourth and fifth presses start no camera change.
      EXPECT_FLOAT_EQ(m_camera->zoomEndDistance, distances[gear]);
      EXPECT_FLOAT_EQ(m_camera->zoomElapsed, press <= 3 ? 0.0f : 0.25f);
      EXPECT_FLOAT_EQ(m_camera->zoomDuration, 2.0f);
      EXPECT_TRUE(m_camera->zooming);
      EXPECT_FALSE(m_camera->zoomPitch);
      Frame();
      // The raised flag lasts for the frame of the press only.
      EXPECT_FALSE(m_movement->m_gearRaised);
    }
    for (int press = 1; press <= 4; ++press) {
      lower();
      // Presses 1 to 4 give gears 2, 1, 0, 0.
      EXPECT_EQ(m_movement->m_gear, press < 3 ? 3 - press : 0) << "press " << press;
      Frame();
    }
    EXPECT_FLOAT_EQ(m_camera->zoomEndDistance, 60.0f);
    m_pads[c.pad].present = false;
    // The record points at the ship, so it is cleared before the spaces are destroyed; the next
    // case then starts with neither.
    GameManager::GetInstance().ClearPlayers();
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(BoatMovementTest, OnlyPlayer0TakesTheKeyboardAndOnlyItsOwnPadSteersAShip) {
  // This ship listens to pad 1, so neither W nor pad 0 may change its gear.
  MakeShip("Player1", 1);
  m_pads[0].present = true;
  Tap(GLFW_KEY_W);
  TapPad(0, PadButton::A);
  EXPECT_EQ(m_movement->m_gear, 0);
  m_pads[1].present = true;
  TapPad(1, PadButton::A);
  EXPECT_EQ(m_movement->m_gear, 1);
}

// The speed moves to the new gear's speed along curves whose length depends on what it was doing.
TEST_F(BoatMovementTest, SpeedChangesThroughTheSixEasedStates) {
  struct Step {
    int key;          // pressed on the first frame of the step; 0 for none
    int frames;       // frames of the step, the press frame included
    float speed;      // speed after the step
  };
  // Ease-in covers (t / T)^2 of the gap and ease-out 1 - (1 - t / T)^2. A raise from rest is a
  // quarter done after 16 of 32 frames, at 5. The second raise in a row has 48 frames from 27.5 to
  // 80, and halfway through it is three quarters done, at 66.875. In the last case the turn back
  // runs 4 of its 16 frames and gives up 7.5 / 16, which leaves 27.03125; the new raise then takes
  // 4 frames as well.
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // Base change time 0.5 s = 32 frames; gears 0, 20, 50, 80.
  const Case cases[] = {
      {"raise from rest: ease-in over 0.5 s", {{GLFW_KEY_W, 16, 20 * 0.25f}, {0, 16, 20}, {0, 8, 20}}},
      {"raise 20 to 50, then again 0.25 s in: ease-out over 2 x 0.5 - 0.25 s from 27.5 to 80",
       {{GLFW_KEY_W, 40, 20}, {GLFW_KEY_W, 16, 27.5f}, {GLFW_KEY_W, 24, 27.5f + 52.5f * 0.75f}, {0, 24, 80}}},
      {"a lowering 0.25 s into a raise turns back with ease-in over 0.25 s",
       {{GLFW_KEY_W, 40, 20}, {GLFW_KEY_W, 16, 27.5f}, {GLFW_KEY_S, 8, 27.5f - 7.5f * 0.25f}, {0, 8, 20}}},
      {"lowering from steady: ease-in over 0.5 s",
       {{GLFW_KEY_W, 40, 20}, {GLFW_KEY_W, 40, 50}, {GLFW_KEY_S, 16, 50 - 30 * 0.25f}, {0, 16, 20}}},
      {"lowering again 0.25 s into a lowering: ease-out over 0.75 s to 0",
       {{GLFW_KEY_W, 40, 20}, {GLFW_KEY_W, 40, 50}, {GLFW_KEY_S, 16, 42.5f}, {GLFW_KEY_S, 24, 42.5f * 0.25f},
        {0, 24, 0}}},
      {"raising after a turn back: ease-in over the time the turn ran",
       {{GLFW_KEY_W, 40, 20}, {GLFW_KEY_W, 16, 27.5f}, {GLFW_KEY_S, 4, 27.5f - 7.5f * (0.25f * 0.25f)},
        {GLFW_KEY_W, 2, 27.03125f + 22.96875f * 0.25f}, {0, 2, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeShip();
    // Steps run on from each other: each starts at the speed and in the change that the one before
    // left.
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      if (step.key) {
        Tap(step.key);
        // Tap has already run the press frame, so one frame fewer is left.
        Frames(step.frames - 1);
      } else {
        Frames(step.frames);
      }
      EXPECT_NEAR(m_movement->m_speed, step.speed, 1e-4f) << "step " << i;
    }
    GameManager::GetInstance().ClearPlayers();
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(BoatMovementTest, TheVelocityFollowsTheHeadingAndSpeedFactorAndKeepsTheVerticalVelocity) {
  MakeShip("Player0", 0, 90.0f);
  // The vertical part of the last velocity has to come through unchanged, while x and z are set
  // from the heading.
  m_body->m_lastVelocity = {0.0f, -3.0f, 0.0f};
  Tap(GLFW_KEY_W);
  // 40 frames are past the 32 of the change, so the speed is steady at 20; the factor 0.5 then
  // makes it 10 along -z.
  Frames(40);
  m_movement->m_speedFactor = 0.5f;
  Frame();
  ExpectNear(m_movement->m_forward, {0, 0, -1});
  ExpectNear(m_movement->m_right, {1, 0, 0});
  ExpectNear(m_body->m_velocity, {0, -3, -10}, 1e-4f);
}

TEST_F(BoatMovementTest, SteeringHasADeadZoneTurnsAtHalfToFullRateAndAtTheGearsRate) {
  struct Case {
    const char* name;
    float stick;
    int heldKey;
    int gear;
    float rate;  // share of the gear's turn rate, positive to the right
  };
  const Case cases[] = {
      {"stick 0.1 is in the dead zone", 0.1f, 0, 0, 0},
      {"stick 0.2 is in the dead zone", 0.2f, 0, 0, 0},
      {"stick 0.3 turns at half rate", 0.3f, 0, 0, 0.5f},
      {"stick 0.7 at 0.7 of the rate", 0.7f, 0, 0, 0.7f},
      {"stick 1.0 at full rate", 1.0f, 0, 0, 1},
      {"stick -0.3 half rate to the left", -0.3f, 0, 0, -0.5f},
      {"stick -0.7 to the left", -0.7f, 0, 0, -0.7f},
      {"key D full right", 0, GLFW_KEY_D, 0, 1},
      {"key A full left", 0, GLFW_KEY_A, 0, -1},
      {"the stick wins over the keys", -0.7f, GLFW_KEY_D, 0, -0.7f},
      {"gear 1 turns at 45 a second", 1.0f, 0, 1, 1},
      {"gear 2 at 35", 1.0f, 0, 2, 1},
      {"gear 3 at 30", 1.0f, 0, 3, 1},
  };
  // Degrees a second, indexed by gear. Stick 0.3 is lifted to half rate, so at gear 0 one frame
  // turns 0.5 * 50 / 64 = 0.390625 degrees; stick 0.7 turns 0.7 * 50 / 64 = 0.546875.
  const float rates[] = {50, 45, 35, 30};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting at 180 keeps the small turns well away from the wrap at 0 and 360.
    MakeShip("Player0", 0, 180.0f);
    RaiseGears(c.gear);
    const float before = m_transform->rotation.y;
    m_pads[0].axes[0] = c.stick;
    if (c.heldKey) Hold(c.heldKey);
    Frame();
    // A positive (right) input lowers the yaw.
    EXPECT_NEAR(m_transform->rotation.y, before - c.rate * rates[c.gear] * kDt, 1e-4f);
    EXPECT_EQ(m_movement->m_steeringRight, c.rate > 0);
    EXPECT_EQ(m_movement->m_steeringLeft, c.rate < 0);
    if (c.heldKey) Release(c.heldKey);
    // A blank pad and one more frame let the released stick and key take effect before the next
    // ship is made.
    m_pads[0] = ScriptedPads::Pad{};
    Frame();
    GameManager::GetInstance().ClearPlayers();
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(BoatMovementTest, TheYawWrapsByAWholeTurn) {
  struct Case {
    const char* name;
    float yaw;
    float expected;
  };
  // Only a yaw above 360 or below 0 is moved by 360, so exactly 360 is left alone.
  const Case cases[] = {{"361 becomes 1", 361.0f, 1.0f}, {"-0.5 becomes 359.5", -0.5f, 359.5f}, {"360 stays", 360.0f, 360.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeShip("Player0", 0, c.yaw);
    Frame();
    EXPECT_NEAR(m_transform->rotation.y, c.expected, 1e-4f);
    GameManager::GetInstance().ClearPlayers();
    Scene::GetInstance().DestroySpaces();
  }
}

// Frames of a lean at gear 2 to the right until it stands at its 8 degrees, at various frame times.
TEST_F(BoatMovementTest, ALeanAtGearTwoReachesItsAngleAfter72FramesWhateverTheFrameTime) {
  // The lean advances by the same amount each frame whatever its length, so all three frame times
  // must reach the angle on the same frame.
  for (const float dt : {1.0f / 30.0f, 1.0f / 64.0f, 1.0f / 144.0f}) {
    SCOPED_TRACE(dt);
    MakeShip();
    RaiseGears(2);
    m_frames.Set(dt);
    m_pads[0].axes[0] = 1.0f;
    Frame();
    // The started flag holds for one frame, the one in which the lean begins.
    EXPECT_TRUE(m_movement->m_tiltStarted);
    EXPECT_TRUE(m_movement->m_tiltingRight);
    Frame();
    EXPECT_FALSE(m_movement->m_tiltStarted);
    Frames(70);
    // This is frame 72, which is gear 2's tilt time of 1.2 s counted at 60 frames a second.
    // Rounding may leave the angle just short of 8, and the next frame sets it exactly.
    EXPECT_NEAR(m_movement->m_tiltAngle, 8.0f, 0.01f);
    EXPECT_LT(m_movement->m_tiltAngle, 8.0f + 1e-5f);
    Frame();
    EXPECT_FLOAT_EQ(m_movement->m_tiltAngle, 8.0f);
    // The lean is the rotation about x, the swell the rotation about z.
    EXPECT_FLOAT_EQ(m_transform->rotation.x, 8.0f);
    EXPECT_FLOAT_EQ(m_transform->rotation.z, m_movement->m_bobAngle);
    // Let go: back to upright over 1.2 + 0.3 s, also counted in frames.
    m_pads[0].axes[0] = 0.0f;
    Frames(90);
    // 1.5 s at 60 frames a second is 90 frames. A trace of the lean is left after them, frame 91
    // ends at exactly 0, and the frame after must not start another lean.
    EXPECT_GT(m_movement->m_tiltAngle, 0.0f);
    EXPECT_TRUE(m_movement->m_tiltReturning);
    Frame();
    EXPECT_EQ(m_movement->m_tiltAngle, 0.0f);
    Frame();
    EXPECT_EQ(m_movement->m_tiltAngle, 0.0f);
    // The frame time belongs to the fixture, so it is put back before the next ship is made.
    m_frames.Set(kDt);
    m_pads[0] = ScriptedPads::Pad{};
    GameManager::GetInstance().ClearPlayers();
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(BoatMovementTest, ALeanToTheLeftGoesNegativeAndAGearChangeRetargetsIt) {
  MakeShip();
  RaiseGears(1);
  m_pads[0].axes[0] = -1.0f;
  // Gear 1 leans 3 degrees in 1 s, or 60 frames, so 70 are enough; the lean to 8 degrees at gear 2
  // takes 72 of the 80 below.
  Frames(70);
  EXPECT_FLOAT_EQ(m_movement->m_tiltAngle, -3.0f);
  // The stick is still held left, so the raise to gear 2 has to start a new lean from -3 to -8.
  TapPad(0, PadButton::A);
  EXPECT_TRUE(m_movement->m_tiltStarted);
  EXPECT_FLOAT_EQ(m_movement->m_tiltTo, -8.0f);
  Frames(80);
  EXPECT_FLOAT_EQ(m_movement->m_tiltAngle, -8.0f);
}

TEST_F(BoatMovementTest, TheSwellFollowsItsGearAndChangesOnlyAtTheEndOfACycle) {
  m_frames.Set(0.0625f);
  MakeShip();
  Frames(8);  // half a second of gear 0: speed 1 rad/s, 2 degrees
  EXPECT_NEAR(m_movement->m_bobAngle, std::sin(0.5f) * 2.0f, 1e-5f);
  RaiseGears(3);
  EXPECT_EQ(m_movement->m_gear, 3);
  // The ship is in gear 3, but its swell finishes the gear-0 cycle first; switching in the middle
  // would make the hull jump.
  EXPECT_EQ(m_movement->m_bobGear, 0);
  // 8 frames from before and 2 for each of the three raises make 14.
  EXPECT_NEAR(m_movement->m_bobPhase, 14 * 0.0625f, 1e-5f);
  // The gear-0 cycle runs out at 2 pi; then the gear-3 swell (3 rad/s, 2 degrees) begins.
  while (m_movement->m_bobGear == 0) Frame();
  // The phase restarts at exactly 0 and does not carry over what ran past 2 pi.
  EXPECT_EQ(m_movement->m_bobPhase, 0.0f);
  Frame();
  EXPECT_NEAR(m_movement->m_bobAngle, std::sin(3.0f * 0.0625f) * 2.0f, 1e-5f);
  EXPECT_FLOAT_EQ(m_transform->rotation.z, m_movement->m_bobAngle);
}

TEST_F(BoatMovementTest, TheCameraSwingsBackBehindTheShipAfterAPauseInCameraInput) {
  struct Case {
    const char* name;
    int gear;
    int interruptAtFrame;  // 0: none; else camera input on that frame
    bool mouse;
    bool swings;
  };
  const Case cases[] = {
      {"gear 1, no camera input", 1, 0, false, true},
      {"gear 0 never swings", 0, 0, false, false},
      {"the right stick resets the pause", 1, 10, false, true},
      {"mouse movement (anyone's) resets it", 1, 10, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_frames.Set(0.0625f);
    MakeShip();
    m_pads[0].present = true;
    if (c.gear) TapPad(0, PadButton::A);
    // 0.8 s of idling is 12.8 frames of 1/16 s: the swing starts on the 13th frame after the last input.
    int idleFrames = c.gear;
    int startedAt = -1;
    for (int frame = 1; frame <= 40 && startedAt < 0; ++frame) {
      const bool interrupt = frame == c.interruptAtFrame;
      // The position differs from frame to frame, so the cursor really moves.
      if (interrupt && c.mouse) m_input.OnCursorPos(nullptr, 100.0 + frame, 100.0);
      if (interrupt && !c.mouse) m_pads[0].axes[2] = 0.5f;
      Frame();
      m_pads[0].axes[2] = 0.0f;
      // The frame with the input counts as 1. After input on frame 10 the count reaches 13 on
      // frame 22, well within the 40 frames allowed.
      idleFrames = interrupt ? 1 : idleFrames + 1;
      if (m_movement->m_recentring) startedAt = idleFrames;
    }
    if (!c.swings) {
      // -1 means that no swing began in 40 frames, or 2.5 s; the yaw is still the 90 it started
      // with.
      EXPECT_EQ(startedAt, -1);
      EXPECT_FLOAT_EQ(m_camera->yaw, 90.0f);
    } else {
      EXPECT_EQ(startedAt, 13);
      // Eased over 1.5 s toward the yaw behind a ship heading 0 (540, wrapped to 180), then tracking it.
      Frames(22);
      // With the frame that started it the swing has run 23 / 16 = 1.4375 s of its 1.5 s, hence
      // the wide tolerance here and the narrow one 100 frames later.
      EXPECT_NEAR(m_camera->yaw, 180.0f, 1.0f);
      EXPECT_NEAR(m_camera->pitch, 20.0f, 0.5f);
      Frames(100);
      EXPECT_NEAR(m_camera->yaw, 180.0f, 0.01f);
      // Camera input during the swing stops it.
      m_pads[0].axes[3] = -0.9f;
      // The other stick axis stops the swing too, even though the pause was reset through axis 2.
      Frame();
      EXPECT_FALSE(m_movement->m_recentring);
    }
    m_pads[0] = ScriptedPads::Pad{};
    GameManager::GetInstance().ClearPlayers();
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(BoatMovementTest, AKnockedBackShipDriftsWithoutSteeringUntilItSlowsBelow20) {
  MakeShip("Player0", 0, 180.0f);
  RaiseGears(1);
  m_movement->m_knockedBack = true;
  // With its own speed at 0, a ship that still steered itself would lose the drift set on the next
  // line.
  m_movement->m_speed = 0.0f;
  m_body->m_velocity = m_body->m_lastVelocity = {60.0f, 0.0f, 25.0f};
  m_pads[0].axes[0] = 1.0f;
  Frames(3);
  EXPECT_TRUE(m_movement->m_knockedBack);
  EXPECT_FALSE(m_movement->m_steeringRight);
  EXPECT_EQ(m_body->m_velocity, glm::vec3(60.0f, 0.0f, 25.0f));
  EXPECT_FLOAT_EQ(m_transform->rotation.y, 180.0f);
  m_body->m_lastVelocity = {19.0f, 0.0f, 25.0f};
  Frame();
  // The drift lasts until both x and z are below 20 in size: z = 25 still holds it, though x is
  // down to 19.
  EXPECT_TRUE(m_movement->m_knockedBack);
  m_body->m_lastVelocity = {19.0f, 0.0f, -19.5f};
  Frame();
  // 19 and -19.5 are each below 20, while the length of the vector is about 27; the axes are
  // judged one by one and without their sign.
  EXPECT_FALSE(m_movement->m_knockedBack);
  Frame();
  // The stick has been held to the right all along, so the ship turns as soon as the drift is
  // over.
  EXPECT_LT(m_transform->rotation.y, 180.0f);
}

TEST_F(BoatMovementTest, WithoutControlGearsAndYawStayWhileTheCameraStillFollowsTheRequest) {
  MakeShip("Player0", 0, 180.0f);
  m_movement->m_hasControl = false;
  Hold(GLFW_KEY_D);
  Tap(GLFW_KEY_W);
  EXPECT_EQ(m_movement->m_gear, 0);
  EXPECT_FLOAT_EQ(m_transform->rotation.y, 180.0f);
  // A forced stop without control asks every frame; the camera change it starts is not restarted.
  m_movement->OnLevelLimitHit();
  // The limit sets the top gear even though the player has no control.
  EXPECT_EQ(m_movement->m_gear, 3);
  EXPECT_FLOAT_EQ(m_camera->zoomEndDistance, 100.0f);
  m_movement->m_forceStop = true;
  Frames(3);
  EXPECT_FLOAT_EQ(m_camera->zoomEndDistance, 100.0f);
  EXPECT_FLOAT_EQ(m_camera->zoomElapsed, 0.0f);
}

TEST_F(BoatMovementTest, TheArenaLimitDrivesTheShipAtTopGearAndLocksTheCamera) {
  MakeShip();
  m_movement->m_hasControl = false;
  // False is the value that locks the camera input, and true, at the end of the test, the one that
  // frees it.
  m_movement->SetAtLevelLimit(false);
  EXPECT_TRUE(m_camera->inputLocked);
  EXPECT_FALSE(m_movement->m_cameraInputCancels);
  m_movement->OnLevelLimitHit();
  EXPECT_TRUE(m_movement->m_gearRaised && m_movement->m_speedUp && m_movement->m_upRequested);
  // The request is not cleared without control: the speed creeps up each frame by (dt / 0.5)^2 of the gap.
  Frame();
  // (1/64 / 0.5)^2 is 1/1024, so the first frame adds 80 / 1024 = 0.078125.
  EXPECT_NEAR(m_movement->m_speed, 80.0f * (kDt / 0.5f) * (kDt / 0.5f), 1e-4f);
  Frames(200);
  // Each frame keeps 1023/1024 of the gap to 80. After 1 + 200 frames about 82 % of it is left,
  // which puts the speed near 14.3.
  EXPECT_NEAR(m_movement->m_speed, 80.0f * (1.0f - std::pow(1.0f - 1.0f / 1024.0f, 201.0f)), 0.01f);
  m_movement->SetAtLevelLimit(true);
  EXPECT_FALSE(m_camera->inputLocked);
}

TEST_F(BoatMovementTest, NothingMovesWithoutARecordOrDuringACinematicOrAfterTheWin) {
  struct Case {
    const char* name;
    bool cinematic;
    bool matchOver;
    bool dropRecord;
  };
  const Case cases[] = {{"no record", false, false, true}, {"cinematic", true, false, false}, {"match over", false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeShip();
    // The record is dropped after the ship is made, so the component has run with one and must
    // cope with losing it.
    if (c.dropRecord) GameManager::GetInstance().ClearPlayers();
    GameManager::GetInstance().m_cinematic = c.cinematic;
    GameManager::GetInstance().m_matchOver = c.matchOver;
    // A velocity the movement would never produce by itself, so any write to the body shows.
    m_body->m_velocity = {1, 2, 3};
    Tap(GLFW_KEY_W);
    EXPECT_EQ(m_movement->m_gear, 0);
    EXPECT_EQ(m_body->m_velocity, glm::vec3(1, 2, 3));
    // The flags sit on the shared game manager and would stop the ship of the next case as well.
    GameManager::GetInstance().m_cinematic = GameManager::GetInstance().m_matchOver = false;
    GameManager::GetInstance().ClearPlayers();
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(BoatMovementTest, WakeRatesBelowOneParticleAFrameAccumulate) {
  MakeShip();
  auto* wake = Attach<ParticleSystem>(m_ship, "ParticleSystem");
  struct Case {
    const char* name;
    // Raises on top of the case before, as the ship is kept: one more raise each time leads from
    // gear 1 to 3.
    int raises;
    int frames;
    int particles;
  };
  const Case cases[] = {{"gear 0: none", 0, 20, 0}, {"gear 1: 0.15 a frame", 1, 20, 3}, {"gear 2: 0.3", 1, 20, 6},
                        {"gear 3: 0.5", 1, 20, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaiseGears(c.raises);
    int emitted = 0;
    for (int frame = 0; frame < c.frames; ++frame) {
      Frame();
      // At up to 0.5 a frame, a frame emits one particle or none, and the fraction waits for later
      // frames.
      EXPECT_LE(wake->ParticleAmount, 1);
      emitted += wake->ParticleAmount;
    }
    // 20 frames at 0.15 make 3. A fraction left over from earlier frames can shift the count by
    // one, hence the tolerance.
    EXPECT_NEAR(emitted, c.particles, 1);
  }
}

TEST_F(BoatMovementTest, LoadedValuesSurviveInitializeAndGearZerosSpeedIsOnlyTheStart) {
  BoatMovement* movement = Make<BoatMovement>("BoatMovement");
  nlohmann::json stored = nlohmann::json::parse(R"({
    "Velocities": [5, 25, 55, 90, 999], "Steer velocities": [10, 20], "Tilt angles": [1, 2, 3, 4],
    "Tilt times": [0.5, 0.6, 0.7, 0.9], "Vel One State Change Time": 1.25,
    "Accelerate idx": 8, "Deccelerate idx": 10, "Steer left idx": 9, "Steer right idx": 11})");
  movement->FromJson(stored);
  movement->Initialize();
  // The fifth speed is ignored. The stored 5 for gear 0 is used as the starting speed, while the
  // table keeps 0 for that gear.
  EXPECT_EQ(movement->m_velocities, (BoatMovement::GearValues{0, 25, 55, 90}));
  EXPECT_FLOAT_EQ(movement->m_speed, 5.0f);
  // The stored list has two entries, so gears 2 and 3 keep their defaults of 35 and 30.
  EXPECT_EQ(movement->m_steerVelocities, (BoatMovement::GearValues{10, 20, 35, 30}));
  EXPECT_EQ(movement->m_tiltAngles, (BoatMovement::GearValues{1, 2, 3, 4}));
  EXPECT_EQ(movement->m_tiltTimes, (BoatMovement::GearValues{0.5f, 0.6f, 0.7f, 0.9f}));
  EXPECT_FLOAT_EQ(movement->m_changeTime, 1.25f);
  // The first speed change must already use the loaded time and not the default of 0.5 s.
  EXPECT_FLOAT_EQ(movement->m_speedDuration, 1.25f);
  // The arrows: Up, Down, Left, Right.
  EXPECT_EQ(movement->m_accelerateKey, static_cast<int>(Key::Up));
  EXPECT_EQ(movement->m_decelerateKey, static_cast<int>(Key::Down));
  EXPECT_EQ(movement->m_steerLeftKey, static_cast<int>(Key::Left));
  EXPECT_EQ(movement->m_steerRightKey, static_cast<int>(Key::Right));
  nlohmann::json saved;
  movement->ToJson(saved);
  // All four gears are written, including the two that the loaded list left out.
  EXPECT_EQ(saved["Steer velocities"], nlohmann::json::parse("[10.0, 20.0, 35.0, 30.0]"));
  EXPECT_EQ(saved["Vel One State Change Time"], 1.25);
  EXPECT_EQ(saved["Steer left idx"], 9);
  Factory::GetInstance().Destroy(movement);
}

TEST_F(BoatMovementTest, AFreshComponentWritesTheDefaults) {
  BoatMovement* movement = Make<BoatMovement>("BoatMovement");
  nlohmann::json saved;
  movement->ToJson(saved);
  // The tilt times are floats widened to double, so 0.8 is written as 0.800000011920929; the exact
  // comparison needs those digits.
  EXPECT_EQ(saved, nlohmann::json::parse(R"({
    "Velocities": [0.0, 20.0, 50.0, 80.0], "Steer velocities": [50.0, 45.0, 35.0, 30.0],
    "Tilt angles": [2.0, 3.0, 8.0, 12.0], "Tilt times": [0.800000011920929, 1.0, 1.2000000476837158, 1.2999999523162842],
    "Vel One State Change Time": 0.5, "Accelerate idx": 0, "Deccelerate idx": 2, "Steer left idx": 1,
    "Steer right idx": 3})"));
  Factory::GetInstance().Destroy(movement);
}

TEST_F(BoatMovementTest, AKeyChoiceOutsideTheTwelveIsReportedWithTheFileAndTheDefaultKept) {
  struct Case {
    const char* name;
    const char* key;
    int value;
    // Pointers to members let one loop check a different pair of choice and key code in each case.
    int BoatMovement::*index;
    int BoatMovement::*code;
    int defaultIndex;
    Key defaultKey;
  };
  // Choices run from 0 to 11, so 12 and -1 are the nearest values outside on either side.
  const Case cases[] = {
      {"accelerate 12", "Accelerate idx", 12, &BoatMovement::m_accelerateIdx, &BoatMovement::m_accelerateKey, 0, Key::W},
      {"decelerate -1", "Deccelerate idx", -1, &BoatMovement::m_decelerateIdx, &BoatMovement::m_decelerateKey, 2, Key::S},
      {"steer left 1000000", "Steer left idx", 1000000, &BoatMovement::m_steerLeftIdx, &BoatMovement::m_steerLeftKey, 1,
       Key::A},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoatMovement* movement = Make<BoatMovement>("BoatMovement");
    const std::string path = folder.Write("Ship.json", nlohmann::json{{c.key, c.value}}.dump());
    LogCapture log;
    // A bad choice does not fail the load; it is only reported.
    EXPECT_TRUE(movement->LoadFromFile(path));
    EXPECT_EQ(movement->*c.index, c.defaultIndex);
    EXPECT_EQ(movement->*c.code, static_cast<int>(c.defaultKey));
    EXPECT_TRUE(log.Contains(path + ": \"" + c.key + "\" " + std::to_string(c.value) + " is not a key choice",
                             LogLevel::Warn));
    Factory::GetInstance().Destroy(movement);
  }
}

TEST_F(BoatMovementTest, ThePanelDrawsHeadlessAndKeepsTheValues) {
  MakeShip();
  HeadlessImGui imgui;
  // An ImGui window can stay hidden on its first frame while it works out its size, so a second
  // frame is drawn.
  for (int frame = 0; frame < 2; ++frame) imgui.Frame([&] { m_movement->Edit(); });
  // With no input to the panel, drawing it must leave the values as they were.
  EXPECT_EQ(m_movement->m_velocities, (BoatMovement::GearValues{0, 20, 50, 80}));
  EXPECT_EQ(m_movement->m_tiltAngles, (BoatMovement::GearValues{2, 3, 8, 12}));
  EXPECT_EQ(m_movement->m_accelerateIdx, 0);
}
}  // namespace
