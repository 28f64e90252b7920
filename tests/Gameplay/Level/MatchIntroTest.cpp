/*
 * Checks the intro flight before a match: first its plain rules (corner, mirrored path, hand-over
 * yaw), then flights run frame by frame. The fixture builds a ship with a path and one chalice,
 * and Frames reads the input before it updates the intros. A running intro keeps the ship's
 * steering locked, and gives control back when the flight ends, on a skip, or when the path or the
 * player is missing. A frame is 1/64 s here, so 64 frames make a second.
 */
#include "Gameplay/Level/MatchIntro.h"

#include <gtest/gtest.h>

#include <vector>

#include "Math/BezierCurveComp.h"
#include "support/LogCapture.h"
#include "support/MatchSequenceFixture.h"
#include "support/VectorExpect.h"

namespace {
const glm::vec3 kChalice{100.0f, 15.0f, -50.0f};

// The side is a sum: 1 when the ship is east of the chalice (greater x), plus 2 when it is south
// of it (smaller z). The last case puts the ship at the chalice's own z, -50, which counts as
// south.
TEST(MatchIntroRulesTest, ThePathIsMirroredToTheShipsCornerAndEndsAtTheHandOver) {
  const std::vector<glm::vec3> authored = {{60.0f, 200.0f, 10.0f}, {0.0f, 100.0f, 40.0f}, {1.0f, 2.0f, 3.0f}};
  const glm::vec3 end{7.0f, 8.0f, 9.0f};
  const struct Case {
    const char* name;
    glm::vec3 ship;
    int side;
    float yaw;
    glm::vec3 firstPoint;
  } cases[] = {
      {"west and north: as authored", {0.0f, 0.0f, 0.0f}, 0, 180.0f, {60.0f, 200.0f, 10.0f}},
      {"west and south: z mirrored", {0.0f, 0.0f, -80.0f}, 2, 180.0f, {60.0f, 200.0f, -110.0f}},
      {"east and north: x mirrored", {150.0f, 0.0f, 0.0f}, 1, 0.0f, {140.0f, 200.0f, 10.0f}},
      {"east and south: both mirrored", {150.0f, 0.0f, -50.0f}, 3, 0.0f, {140.0f, 200.0f, -110.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int side = MatchIntro::SideOf(c.ship, kChalice);
    EXPECT_EQ(side, c.side);
    EXPECT_FLOAT_EQ(MatchIntro::HandOverYaw(side), c.yaw);
    // Mirroring reflects a point through the chalice and leaves y alone: x 60 becomes 2 * 100 - 60
    // = 140, and z 10 becomes 2 * -50 - 10 = -110.
    const std::vector<glm::vec3> path = MatchIntro::MirrorPath(authored, kChalice, side, end);
    ASSERT_EQ(path.size(), authored.size());
    ExpectNear(path.front(), c.firstPoint, 1e-4f);
    // With zero tolerance: the end replaces the authored last point, here (1, 2, 3), and is not
    // mirrored itself.
    ExpectNear(path.back(), end, 0.0f);
  }
  // Two points: only the first is mirrored; one point: only the end.
  const std::vector<glm::vec3> two = MatchIntro::MirrorPath({{60, 1, 10}, {0, 0, 0}}, kChalice, 3, end);
  ExpectNear(two.front(), {140.0f, 1.0f, -110.0f}, 1e-4f);
  ExpectNear(two.back(), end, 0.0f);
  const std::vector<glm::vec3> one = MatchIntro::MirrorPath({{60, 1, 10}}, kChalice, 3, end);
  ASSERT_EQ(one.size(), 1u);
  ExpectNear(one.front(), end, 0.0f);
}

class MatchIntroTest : public MatchSequenceTest {
 protected:
  // A ship with its intro and a path, and the middle chalice, initialised as the level does it.
  MatchIntro* MakeIntroShip(const std::string& shipName, const glm::vec3& position) {
    GameObject* ship = MakeShip(shipName, position);
    auto* curve = Attach<BezierCurveComp>(ship, "BezierCurveComp");
    curve->controlPoints = {{-300.0f, 200.0f, 300.0f}, {-200.0f, 100.0f, 250.0f}, {0.0f, 0.0f, 0.0f}};
    auto* intro = Attach<MatchIntro>(ship, "MatchIntro");
    // The curve has to be on the ship before this call, because an intro that finds no path here
    // switches itself off.
    intro->Initialize();
    return intro;
  }
  void SetUp() override {
    MatchSequenceTest::SetUp();
    GameObject* chalice = MakeObject("Chalice2", m_space);
    Attach<Transform>(chalice, "Transform")->position = kChalice;
  }
  static void Frames(const std::vector<MatchIntro*>& intros, int count, InputManager& input) {
    for (int i = 0; i < count; ++i) {
      // Input is read once per frame, not once per intro, so all intros of a frame see the same
      // key press.
      input.Update();
      for (MatchIntro* intro : intros)
        if (intro->enabled) intro->Update();
    }
  }
};

TEST_F(MatchIntroTest, AShipEastAndSouthOfTheChaliceFliesTheMirroredPathAndHandsOverAtYawZero) {
  MatchIntro* intro = MakeIntroShip("Player0", {300.0f, 0.0f, -200.0f});
  GameManager& match = GameManager::GetInstance();
  BoatMovement& steering = *intro->owner->GetComponent<BoatMovement>();
  EXPECT_TRUE(match.m_cinematic);
  EXPECT_TRUE(match.m_introPlaying);
  EXPECT_FALSE(steering.m_hasControl);
  const PlayerInfo& record = *match.FindPlayer("Player0");
  // 13.8 s in, the gaze starts to swing; at 15 s the camera stands at the hand-over point.
  Frames({intro}, 64 * 14, m_input);
  EXPECT_EQ(intro->m_side, 3);
  EXPECT_TRUE(intro->m_panStarted);
  EXPECT_TRUE(intro->enabled);
  // 896 + 66 = 962 frames are 15.03 s, just past the end of the flight but still before the gaze
  // has finished its swing.
  Frames({intro}, 64 * 1 + 2, m_input);
  EXPECT_TRUE(intro->m_flightDone);
  ExpectNear(record.m_cinematicCamera->position, intro->CirclePoint(0.0f), 1e-3f);
  // The point lies 60 from the ship at a pitch of 20 degrees, raised by 10: x is 300 + 60 * cos 20
  // = 356.38 and y is 60 * sin 20 + 10 = 30.52.
  ExpectNear(intro->CirclePoint(0.0f), {356.381557f, 30.521208f, -200.0f}, 1e-3f);
  Frames({intro}, 40, m_input);
  EXPECT_FALSE(intro->enabled) << "the swing ends about 15.5 s in";
  EXPECT_TRUE(match.m_matchRunning);
  EXPECT_FALSE(match.m_cinematic);
  EXPECT_TRUE(steering.m_hasControl);
  const auto& follow = dynamic_cast<const SphericalCamera&>(*record.m_followCamera);
  EXPECT_FLOAT_EQ(follow.yaw, 0.0f);
  EXPECT_FLOAT_EQ(follow.distance, 60.0f);
  // The follow camera starts where the flight ended.
  ExpectNear(follow.position, record.m_cinematicCamera->position, 1e-2f);
}

TEST_F(MatchIntroTest, EnterOrAnyPadsStartSkipsEveryIntroOnThatFrame) {
  const struct Case {
    const char* name;
    int pad;  // -1: the Enter key
  } cases[] = {{"Enter", -1}, {"Start of pad 2", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchIntro* first = MakeIntroShip("Player0", {-300.0f, 0.0f, 200.0f});
    MatchIntro* second = MakeIntroShip("Player1", {300.0f, 0.0f, 200.0f});
    Frames({first, second}, 30, m_input);
    if (c.pad < 0) {
      Press(GLFW_KEY_ENTER);
    } else {
      m_pads[c.pad].present = true;
      m_pads[c.pad].buttons[static_cast<int>(PadButton::Start)] = true;
    }
    Frames({first, second}, 1, m_input);
    EXPECT_FALSE(first->enabled);
    EXPECT_FALSE(second->enabled);
    EXPECT_TRUE(GameManager::GetInstance().m_matchRunning);
    EXPECT_TRUE(first->owner->GetComponent<BoatMovement>()->m_hasControl);
    EXPECT_TRUE(second->owner->GetComponent<BoatMovement>()->m_hasControl);
    Release(GLFW_KEY_ENTER);
    m_pads[2] = ScriptedPads::Pad{};
    // A frame without intros lets the input take in the release, so the next case does not start
    // with a key or button still down.
    Frames({}, 1, m_input);
    // This destroys the ships of the case, so first and second must not be used below it.
    Scene::GetInstance().DestroySpaces();
    m_space = MakeSpace("level");
    GameManager::GetInstance().ClearPlayers();
  }
}

TEST_F(MatchIntroTest, ANetworkIntroWaitsForThePeerAndIgnoresTheSkip) {
  // Set before the intro is made, so that it starts as a network intro; the flight clock then
  // stays at 0 although ten frames pass.
  GameManager::GetInstance().m_localGame = false;
  MatchIntro* intro = MakeIntroShip("Player0", {-300.0f, 0.0f, 200.0f});
  Press(GLFW_KEY_ENTER);
  Frames({intro}, 10, m_input);
  EXPECT_TRUE(intro->enabled);
  EXPECT_FLOAT_EQ(intro->m_flightTime, 0.0f);
}

TEST_F(MatchIntroTest, AnIntroWithoutAPathOrAPlayerIsSkippedWithALogLine) {
  LogCapture log;
  GameObject* pathless = MakeShip("Player0", {0.0f, 0.0f, 0.0f});
  auto* intro = Attach<MatchIntro>(pathless, "MatchIntro");
  intro->Initialize();
  EXPECT_FALSE(intro->enabled);
  EXPECT_TRUE(pathless->GetComponent<BoatMovement>()->m_hasControl);
  EXPECT_TRUE(log.Contains("no path"));

  MatchIntro* stranger = MakeIntroShip("Stranger", {0.0f, 0.0f, 0.0f});
  // The records go after Initialize has run, so the missing player is first met in Update.
  GameManager::GetInstance().ClearPlayers();
  Frames({stranger}, 1, m_input);
  EXPECT_FALSE(stranger->enabled);
  EXPECT_TRUE(stranger->owner->GetComponent<BoatMovement>()->m_hasControl);
  EXPECT_TRUE(log.Contains("no player"));
}

TEST_F(MatchIntroTest, WithoutTheMiddleChaliceTheIntroLooksAtAnotherChaliceThatExists) {
  // Renamed before the intro is made, because the chalice is looked up during Initialize: the
  // position is checked without a single frame.
  m_space->FindObjectByName("Chalice2")->name = "Chalice1";
  MatchIntro* intro = MakeIntroShip("Player0", {-300.0f, 0.0f, 200.0f});
  ExpectNear(intro->m_chalicePosition, kChalice, 0.0f);
}
}  // namespace
