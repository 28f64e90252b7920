/*
 * Checks the edge of a level, which turns ships back until one comes with enough chalices and
 * wins. The tests build an edge, publish collision events by hand and look at the ship, its
 * steering, its camera and the match state. A touch places and turns the ship and locks its
 * controls, a lasting contact pushes it, and the end of the contact frees it. After a win the edge
 * ignores ships and moves outward instead, frame by frame.
 */
#include "Gameplay/LevelLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Composition/CollisionListener.h"
#include "Graphics/FogSystem.h"
#include "Graphics/SphericalCamera.h"
#include "Network/NetworkManager.h"
#include "Physics/AABBVolume.h"
#include "support/LogCapture.h"
#include "support/HeadlessImGui.h"
#include "support/MatchFixture.h"
#include "support/TestPeer.h"
#include "support/VectorExpect.h"

namespace {
bool IsFiniteVector(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class LevelLimitsTest : public MatchTest {
 protected:
  // A test may have opened a network session; it is closed before the match fixture takes the rest
  // down.
  void TearDown() override {
    NetworkManager::GetInstance().Shutdown();
    MatchTest::TearDown();
  }
  // An edge at position, the size of its scale, that sends ships back along forward.
  LevelLimits& MakeLimit(const glm::vec3& position, const glm::vec3& forward) {
    GameObject* wall = MakeObject("Limit", &LevelSpace());
    auto* transform = Attach<Transform>(wall, "Transform");
    transform->position = position;
    transform->scale = {200.0f, 60.0f, 20.0f};
    Attach<RigidBody>(wall, "RigidBody");
    Attach<CollisionListener>(wall, "CollisionListener");
    Attach<FogSystem>(wall, "FogSystem");
    auto* limit = Attach<LevelLimits>(wall, "LevelLimits");
    AABBVolume box;
    // The scale serves as the half size: the box runs from -200 to 200 in x, so it is 400 wide,
    // 120 high and 40 deep.
    box.min = -transform->scale;
    box.max = transform->scale;
    wall->AddBoundingVolume(std::make_shared<AABBVolume>(box), GHOST, false);
    limit->m_sendBackDirection = forward;
    limit->m_boatReturnSpeed = 40.0f;
    // The push-back is the place where the edge ends up, not an offset, so the edge's own position
    // is added here.
    limit->m_pushBack = position + glm::vec3(0.0f, 0.0f, 400.0f);
    limit->m_growScale = {300.0f, 90.0f, 30.0f};
    // Runs after the fields are set and all components are attached, so that each one finds its
    // values and its neighbours when it starts.
    wall->InitializeAll();
    return *limit;
  }
  // The count is kept both in the ship's stats and in the player's record. Both are set so that
  // they agree, whichever one the edge reads.
  static void Hold(const std::string& ship, int chalices) {
    StatsOf(ship).SetChaliceCount(chalices);
    RecordOf(ship).m_chaliceCount = chalices;
  }
  // The event goes out in both orders, so a test need not know which of the two objects a listener
  // expects first.
  static void Persist(GameObject* a, GameObject* b) {
    EventManager::GetInstance().Publish(CollisionPersistedEvent(a, b));
    EventManager::GetInstance().Publish(CollisionPersistedEvent(b, a));
  }
  static void End(GameObject* a, GameObject* b) {
    EventManager::GetInstance().Publish(CollisionEndedEvent(a, b));
    EventManager::GetInstance().Publish(CollisionEndedEvent(b, a));
  }
};

TEST_F(LevelLimitsTest, AShipWithoutTheWinningNumberIsSetOnTheEdgeTurnedInAndDrivenBack) {
  struct Case {
    const char* name;
    glm::vec3 forward;
    glm::vec3 limit;
    glm::vec3 ship;
    glm::vec3 placed;
    float yaw;
  };
  // The ship is moved along the edge's direction onto the edge and keeps its other coordinate: at
  // the north edge z goes from 640 to 620 and x stays 100. Yaw 0 faces +x and 90 faces -z, so each
  // ship ends up looking back into the level.
  const Case cases[] = {
      {"north edge", {0, 0, -1}, {0, 0, 620}, {100, 0, 640}, {100, 0, 620}, 90.0f},
      {"south edge", {0, 0, 1}, {0, 0, -620}, {-50, 0, -630}, {-50, 0, -620}, 270.0f},
      {"east edge", {-1, 0, 0}, {920, 0, 0}, {930, 0, 30}, {920, 0, 30}, 180.0f},
      {"west edge", {1, 0, 0}, {-920, 0, 0}, {-925, 0, -30}, {-920, 0, -30}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartLocalMatch(2);
    LevelLimits& limit = MakeLimit(c.limit, c.forward);
    // Two players need four chalices to win, so three is the largest number that is still sent
    // back.
    Hold("Player0", 3);
    TransformOf("Player0").position = c.ship;
    Touch(limit.owner, Find("Player0"));
    ExpectNear(TransformOf("Player0").position, c.placed, 1e-3f);
    // The rigid body holds a position of its own, which has to move with the transform or the two
    // would disagree about where the ship is.
    ExpectNear(Find("Player0")->GetComponent<RigidBody>()->m_targetPosition, c.placed, 1e-3f);
    ExpectNear(Find("Player0")->GetComponent<RigidBody>()->m_velocity, 40.0f * c.forward);
    EXPECT_NEAR(TransformOf("Player0").rotation.y, c.yaw, 1e-3f);
    BoatMovement& steering = SteeringOf("Player0");
    EXPECT_FALSE(steering.m_hasControl);
    EXPECT_TRUE(steering.m_recentring);
    EXPECT_TRUE(dynamic_cast<SphericalCamera*>(RecordOf("Player0").m_followCamera.get())->inputLocked);

    // Held against the edge: pushed one step a frame, in gear 3.
    Persist(limit.owner, Find("Player0"));
    // One unit along the direction, 620 to 619 at the north edge. Persist publishes two events, so
    // this also shows that just one of them moves the ship.
    ExpectNear(TransformOf("Player0").position, c.placed + c.forward, 1e-3f);
    EXPECT_EQ(steering.m_gear, 3);
    End(limit.owner, Find("Player0"));
    EXPECT_TRUE(steering.m_hasControl);
    EXPECT_FALSE(dynamic_cast<SphericalCamera*>(RecordOf("Player0").m_followCamera.get())->inputLocked);
    EXPECT_FALSE(GameManager::GetInstance().m_matchOver);
  }
}

TEST_F(LevelLimitsTest, ALimitWithoutADirectionHoldsTheShipWithoutNaN) {
  StartLocalMatch(2);
  // A zero direction has no length to divide by; normalising it would give NaN, which would spread
  // to position, rotation and velocity.
  LevelLimits& limit = MakeLimit({0, 0, 620}, {0, 0, 0});
  TransformOf("Player0").position = {10, 0, 630};
  LogCapture log;
  Touch(limit.owner, Find("Player0"));
  // The second touch shows that the warning is logged once and not again with each contact.
  Touch(limit.owner, Find("Player0"));
  EXPECT_TRUE(IsFiniteVector(TransformOf("Player0").position));
  EXPECT_TRUE(IsFiniteVector(TransformOf("Player0").rotation));
  EXPECT_TRUE(IsFiniteVector(Find("Player0")->GetComponent<RigidBody>()->m_velocity));
  EXPECT_EQ(log.Count("has no send-back direction"), 1u);
}

TEST_F(LevelLimitsTest, TheFirstShipWithTheWinningNumberWinsAndTheEdgeTakesNoOneElse) {
  StartLocalMatch(2);
  GameManager& match = GameManager::GetInstance();
  match.m_matchRunning = true;
  match.m_localGame = false;
  NetworkManager::GetInstance().StartSession(std::make_unique<TestPeer>(0, nullptr));
  LevelLimits& limit = MakeLimit({0, 0, 620}, {0, 0, -1});
  // Both ships hold the winning number, so the order of the touches alone decides who wins.
  Hold("Player0", 4);
  Hold("Player1", 4);
  TransformOf("Player1").position = {0, 0, 640};
  Touch(limit.owner, Find("Player0"));
  EXPECT_TRUE(match.m_matchOver);
  EXPECT_FALSE(match.m_matchRunning);
  EXPECT_EQ(match.m_winnerName, "Player0");
  Touch(limit.owner, Find("Player1"));
  Persist(limit.owner, Find("Player1"));
  EXPECT_EQ(match.m_winnerName, "Player0");
  // A push would have moved the ship to z 639 and a placing to 620; after the win neither happens.
  ExpectNear(TransformOf("Player1").position, {0, 0, 640});
  const auto& queue = NetworkManager::CurrentPeer()->m_outgoingQueue;
  // One message for the whole test: the second ship's touch does not announce another win.
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue.front().Kind(), NetMessageType::MATCH_WON);
  EXPECT_FALSE(queue.front().sendTwice.Get());
  EXPECT_EQ(queue.front().sender.Get(), 0);
}

TEST_F(LevelLimitsTest, AfterTheWinTheEdgeGlidesAndGrowsOverItsTimeAndRenewsItsFog) {
  struct Case {
    const char* name;
    float pushBackTime;
    int framesToEnd;
  };
  // The second case has no time to divide by, so the edge has to reach its goal in a single step.
  for (const Case& c : {Case{"two seconds", 2.0f, 121}, Case{"no time", 0.0f, 1}}) {
    SCOPED_TRACE(c.name);
    StartLocalMatch(2);
    LevelLimits& limit = MakeLimit({0, 0, 620}, {0, 0, -1});
    limit.m_pushBackTime = c.pushBackTime;
    Transform& wall = *limit.owner->GetComponent<Transform>();
    for (int frame = 0; frame < 5; ++frame) Frame();
    ExpectNear(wall.position, {0, 0, 620});  // nothing moves before the win
    GameManager::GetInstance().m_matchOver = true;
    if (c.pushBackTime > 0.0f) {
      // The first frame after the win still counts as time 0, so 61 frames make one second of two.
      // Half of the way is 620 + 200 = 820, and the scale is halfway from 200 to 300 at 250.
      for (int frame = 0; frame < 61; ++frame) Frame();
      ExpectNear(wall.position, {0, 0, 820}, 1.0f);
      ExpectNear(wall.scale, {250, 75, 25}, 0.5f);
    }
    // The 60 extra frames show that the edge stays at its goal and does not run past it.
    for (int frame = 0; frame < c.framesToEnd + 60; ++frame) Frame();
    ExpectNear(wall.position, {0, 0, 1020}, 4.0f);
    ExpectNear(wall.scale, {300, 90, 30}, 1.0f);
    EXPECT_GT(limit.owner->GetComponent<FogSystem>()->planes.size(), 0u);
  }
}

TEST_F(LevelLimitsTest, KeysTravelThroughJsonAndThePanelDrawsHeadless) {
  LevelLimits limit;
  nlohmann::json keys = nlohmann::json::parse(R"({"pushBack": {"x": 1, "y": 2, "z": 3}, "growScale": {"x": 4, "y": 5,
      "z": 6}, "forward": {"x": 0, "y": 0, "z": -1}, "pushBackTime": 1.5, "boatReturnSpeed": 30})");
  limit.FromJson(keys);
  nlohmann::json written;
  limit.ToJson(written);
  // The JSON library compares numbers by value, so whole numbers and floats match here; the keys
  // have to be the same, with none missing or added.
  EXPECT_EQ(written, nlohmann::json::parse(R"({"pushBack": {"x": 1.0, "y": 2.0, "z": 3.0}, "growScale": {"x": 4.0,
      "y": 5.0, "z": 6.0}, "forward": {"x": 0.0, "y": 0.0, "z": -1.0}, "pushBackTime": 1.5, "boatReturnSpeed": 30.0})"));
  HeadlessImGui imgui;
  // Nothing is clicked or typed while the panel is drawn, so the values checked below must be
  // those read from the JSON.
  for (int frame = 0; frame < 2; ++frame) imgui.Frame([&] { limit.Edit(); });
  ExpectNear(limit.m_sendBackDirection, {0, 0, -1});
  EXPECT_FLOAT_EQ(limit.m_boatReturnSpeed, 30.0f);
}
}  // namespace
