/*
 * Checks what happens once a match is over: the ships are stopped, the winner's view grows to the
 * whole window, and then the winner's camera eases in and circles. The rules for the rectangle and
 * the orbit point are tested alone; the rest drives an outro frame by frame and reads its state
 * flags. The outro acts on the match-over flag and the winner's name in GameManager, so the tests
 * set these to start it.
 */
#include "Gameplay/Level/MatchOutro.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/MatchSequenceFixture.h"
#include "support/VectorExpect.h"

namespace {
TEST(MatchOutroRulesTest, TheWinnersRightHalfGrowsToTheWholeWindowEased) {
  const Viewport start(960, 0, 960, 1080), full(0, 0, 1920, 1080);
  // An output of GrownViewport: each call overwrites it with the shape of the rectangle before
  // rounding matters, 960 / 1080 at the start.
  float aspect = 0.0f;
  EXPECT_EQ(MatchOutro::GrownViewport(start, full, 0.0f, 1.5f, aspect), start);
  EXPECT_FLOAT_EQ(aspect, 960.0f / 1080.0f);
  // Midway the eased rectangle is halfway between the two.
  EXPECT_EQ(MatchOutro::GrownViewport(start, full, 0.75f, 1.5f, aspect), Viewport(480, 0, 1440, 1080));
  EXPECT_FLOAT_EQ(aspect, 1440.0f / 1080.0f);
  EXPECT_EQ(MatchOutro::GrownViewport(start, full, 1.5f, 1.5f, aspect), full);
  // Rounded outward: x and y down, width and height up.
  const Viewport odd = MatchOutro::GrownViewport(Viewport(961, 541, 959, 539), full, 0.3f, 1.5f, aspect);
  // 0.3 s of 1.5 s is 0.2, which the quadratic ease turns into 0.08. So x is 961 * 0.92 = 884.12,
  // rounded down to 884, and the width is 959 + 961 * 0.08 = 1035.88, rounded up to 1036; together
  // they still reach 1920.
  const float eased = EaseInOutQuad(0.2f);
  EXPECT_EQ(odd.x, static_cast<int>(std::floor(961.0f * (1.0f - eased))));
  EXPECT_EQ(odd.width, static_cast<unsigned int>(std::ceil(959.0f + (1920.0f - 959.0f) * eased)));
}

TEST(MatchOutroRulesTest, TheOrbitPointTakesItsAnglesInDegrees) {
  const glm::vec3 centre{100.0f, 0.0f, -20.0f};
  // Yaw 90 points along +z, so z is -20 + 50 = 30, and y comes out 10 above the centre even at
  // pitch 0.
  ExpectNear(MatchOutro::OrbitPoint(centre, 90.0f, 0.0f, 50.0f), {100.0f, 10.0f, 30.0f}, 1e-3f);
  const float pitch = 37.0f * 0.017453292f;
  ExpectNear(MatchOutro::OrbitPoint(centre, 0.0f, 37.0f, 50.0f),
             {100.0f + 50.0f * std::cos(pitch), 50.0f * std::sin(pitch) + 10.0f, -20.0f}, 1e-3f);
}

class MatchOutroTest : public MatchSequenceTest {
 protected:
  MatchOutro* MakeOutro() {
    GameObject* holder = MakeObject("MatchOutro", m_space);
    auto* outro = Attach<MatchOutro>(holder, "MatchOutro");
    outro->Initialize();
    return outro;
  }
  void Frames(MatchOutro& outro, int count) {
    for (int i = 0; i < count; ++i) {
      m_input.Update();
      outro.Update();
    }
  }
};

TEST_F(MatchOutroTest, EveryShipStopsByItsRecordsNameEvenWithGapsInTheNumbers) {
  GameObject* first = MakeShip("Player0", {0.0f, 0.0f, 0.0f});
  // There is no Player1: a loop that counted names up to the number of players would miss this
  // ship.
  GameObject* third = MakeShip("Player2", {50.0f, 0.0f, 0.0f});
  BoatMovement& steering = *third->GetComponent<BoatMovement>();
  // The ship gets a gear, speed and steering first, so that the zeros below show a reset and not
  // default values.
  steering.m_gear = 3;
  steering.m_speed = 80.0f;
  steering.m_steeringLeft = steering.m_tilting = true;
  MatchOutro* outro = MakeOutro();
  Frames(*outro, 1);
  EXPECT_TRUE(first->GetComponent<BoatMovement>()->enabled) << "nothing before the match is over";
  GameManager::GetInstance().m_matchOver = true;
  GameManager::GetInstance().m_winnerName = "Player0";
  Frames(*outro, 1);
  EXPECT_TRUE(outro->m_shipsStopped);
  for (GameObject* ship : {first, third}) {
    SCOPED_TRACE(ship->name);
    const BoatMovement& stopped = *ship->GetComponent<BoatMovement>();
    EXPECT_FALSE(stopped.enabled);
    EXPECT_EQ(stopped.m_gear, 0);
    EXPECT_FLOAT_EQ(stopped.m_speed, 0.0f);
    EXPECT_FALSE(stopped.m_steeringLeft || stopped.m_tilting);
    EXPECT_TRUE(stopped.m_knockedBack);
  }
}

TEST_F(MatchOutroTest, LeftCtrlAndOEndTheMatchAtOnceWithoutAWinner) {
  GameObject* ship = MakeShip("Player0", {0.0f, 0.0f, 0.0f});
  GameManager& match = GameManager::GetInstance();
  match.m_matchRunning = true;
  MatchOutro* outro = MakeOutro();
  Press(GLFW_KEY_LEFT_CONTROL);
  Press(GLFW_KEY_O);
  Frames(*outro, 2);
  EXPECT_TRUE(match.m_matchOver);
  EXPECT_FALSE(match.m_matchRunning);
  EXPECT_EQ(match.m_winnerName, "None");
  EXPECT_FALSE(ship->GetComponent<BoatMovement>()->enabled);
  // 200 frames are over 3 s, twice the 1.5 s that a growth takes, so a late start would show too.
  Frames(*outro, 200);
  EXPECT_FALSE(outro->m_growPrepared) << "no winner: nothing grows";
}

TEST_F(MatchOutroTest, TheWinnerViewGrowsThenItsCameraEasesInToDistanceFiftyAndPitchThirtySevenAndCircles) {
  GameManager& match = GameManager::GetInstance();
  match.m_numPlayers = 2;
  Window::GetInstance().SetupViewports(2);
  MakeShip("Player0", {0.0f, 0.0f, 0.0f});
  GameObject* winner = MakeShip("Player1", {100.0f, 0.0f, 0.0f});
  auto& camera = dynamic_cast<SphericalCamera&>(*match.FindPlayer("Player1")->m_followCamera);
  camera.SetTarget(*winner, 60.0f, 90.0f);
  MatchOutro* outro = MakeOutro();
  match.m_matchOver = true;
  match.m_winnerName = "Player1";
  Frames(*outro, 1);
  ASSERT_TRUE(outro->m_growPrepared);
  // Without a window the rectangles are empty; the growth is given the split screen of a 1920 by 1080 window.
  outro->m_startViewport = Viewport(960, 0, 960, 1080);
  outro->m_fullViewport = Viewport(0, 0, 1920, 1080);
  // The frame that prepared the growth may already have advanced the clock, and the counts below
  // need it to start at 0.
  outro->m_growTime = 0.0f;
  // Each step uses the time before its own frame: the 49th uses 48 / 64 = 0.75 s.
  Frames(*outro, 49);
  EXPECT_EQ(Window::GetInstance().GetViewport("Player1"), Viewport(480, 0, 1440, 1080));
  // In a perspective matrix the y scale divided by the x scale is the aspect ratio.
  EXPECT_NEAR(camera.projection[1][1] / camera.projection[0][0], 1440.0f / 1080.0f, 1e-4f)
      << "the picture follows the rectangle's shape";
  // This makes 97 frames, and the last of them uses 96 / 64 = 1.5 s, the full growing time.
  Frames(*outro, 48);
  EXPECT_TRUE(outro->m_growDone);
  EXPECT_EQ(Window::GetInstance().GetViewport("Player1"), Viewport(0, 0, 1920, 1080));
  const float yawBefore = camera.yaw;
  // 64 frames are one second, so the camera turns at 40 degrees a second.
  Frames(*outro, 64);
  EXPECT_TRUE(camera.inputLocked);
  EXPECT_NEAR(camera.yaw, yawBefore + 40.0f, 0.1f) << "it turns during the ease-in too";
  // The 129th frame of this phase uses 128 / 64 = 2 s, by which time the ease-in has ended and
  // distance and pitch stand exactly at their goals.
  Frames(*outro, 65);
  EXPECT_TRUE(outro->m_spinning);
  EXPECT_FLOAT_EQ(camera.distance, 50.0f);
  EXPECT_FLOAT_EQ(camera.pitch, 37.0f);
}
}  // namespace
