/*
 * Loads a complete match level and checks it both as data and in motion. One test inspects the
 * objects straight after loading, while the others run the game loop by hand and then look at
 * ships, chalices and the level edge. The level, physics, collisions and match state are all
 * reached through singletons, so a test must enter the level before it looks up any object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Core/Level.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/Chalice.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/LevelLimits.h"
#include "Graphics/FogSystem.h"
#include "Graphics/Window.h"
#include "Physics/CollisionSystem.h"
#include "Physics/RigidBody/PhysicsWorld.h"
#include "Physics/RigidBody/RigidBody.h"
#include "Resources/ResourceMgr.h"
#include "support/GlContext.h"
#include "support/IntroSkip.h"
#include "support/MatchLevelFixture.h"

namespace {
// The shipped first match level, entered with shipped ships as the level choice enters it, and played headless
// (logic, physics and collisions at 1/60 s a frame), in a scratch folder that sees the repository's data.
class OpenSeaLevelTest : public MatchLevelTest {
 protected:
  static void Enter(const std::vector<std::string>& ships) { EnterLevel("Level_OpenSeaLevel.json", ships); }
  // Each pass sets the frame time first, because the logic update reads the time from the timer
  // rather than as an argument. Collisions come last, so they see the positions that the physics
  // step has just produced.
  static void Play(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      FrameTimer::GetInstance().SetFrameTime(1.0f / 60.0f);
      GameStateManager::GetInstance().Update();
      PhysicsWorld::GetInstance().Step(1.0f / 60.0f);
      CollisionSystem::GetInstance().Update();
    }
  }
};

TEST_F(OpenSeaLevelTest, HoldsWhatEveryMatchLevelNeeds) {
  Enter({"Galleon"});
  ASSERT_FALSE(Scene::GetInstance().spaces.empty());
  EXPECT_EQ(LevelSpace().name, "level");
  int outros = 0, limits = 0;
  for (const GameObject* object : LevelSpace().objects) {
    // The comparison adds 1 for a match and 0 otherwise, so a duplicate outro fails the count
    // below just as a missing one does.
    outros += object->name == "MatchOutro";
    const LevelLimits* limit = object->GetComponent<LevelLimits>();
    if (!limit) continue;
    ++limits;
    SCOPED_TRACE(object->name);
    // Only the horizontal part counts: a limit pointing straight up or down would have no
    // direction in which to send a ship back.
    const glm::vec3 f = limit->m_sendBackDirection;
    EXPECT_GT(f.x * f.x + f.z * f.z, 0.0f);
    EXPECT_NE(object->GetComponent<FogSystem>(), nullptr);
    EXPECT_NE(object->GetComponent<CollisionListener>(), nullptr);
    // This has to be an ASSERT, since front() on an empty list is undefined.
    ASSERT_FALSE(object->boundingVolumes.empty());
    EXPECT_EQ(object->boundingVolumes.front().collisionGroup, GHOST);
  }
  EXPECT_EQ(outros, 1);
  EXPECT_EQ(limits, 4);
  EXPECT_FLOAT_EQ(GameManager::GetInstance().m_genericChaliceHeight, 15.0f);
}

TEST_F(OpenSeaLevelTest, EveryShipFloatsAtTheWaterlineAndEveryArenaChaliceHangsAbove) {
  Enter({"Galleon", "Frigate", "PhantomGalleon", "Junk"});
  // 240 frames at 1/60 s are 4 s, long enough for a ship or chalice that falls freely to leave the
  // ranges below.
  Play(240);
  for (const char* ship : {"Player0", "Player1", "Player2", "Player3"}) {
    SCOPED_TRACE(ship);
    const GameObject* object = LevelSpace().FindObjectByName(ship);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->GetComponent<BoatStats>()->m_alive);
    EXPECT_NEAR(object->GetComponent<Transform>()->position.y, 0.0f, 1.0f);
  }
  for (int id = 5; id <= 9; ++id) {
    SCOPED_TRACE(id);
    const GameObject* chalice = LevelSpace().FindObjectByChaliceId(id);
    ASSERT_NE(chalice, nullptr);
    EXPECT_NEAR(chalice->GetComponent<Transform>()->position.y, 15.0f, 7.0f) << "bobbing, not falling";
  }
}

TEST_F(OpenSeaLevelTest, ATrirremeSailingIntoTheNorthEdgeWithoutChalicesIsSentBack) {
  Enter({"Trirreme", "Galleon"});
  SkipMatchIntros();
  GameObject* ship = LevelSpace().FindObjectByName("Player0");
  Transform& transform = *ship->GetComponent<Transform>();
  // Close to the north edge, heading straight at it at full speed.
  transform.position = {0.0f, 0.0f, 560.0f};
  // The body keeps its own target position, so it is moved together with the transform; otherwise
  // the two would disagree about where the ship is.
  ship->GetComponent<RigidBody>()->m_targetPosition = transform.position;
  transform.SetRotation({0.0f, 270.0f, 0.0f});
  BoatMovement& steering = *ship->GetComponent<BoatMovement>();
  steering.m_gear = 3;
  steering.m_speed = 80.0f;
  // Equal ends leave a speed change nothing to blend, so the ship stays at 80 instead of easing
  // from an older value.
  steering.m_speedFrom = steering.m_speedTo = 80.0f;
  bool heldAtTheEdge = false;
  for (int frame = 0; frame < 180; ++frame) {
    Play(1);
    // Sampled after every frame, so a loss of control counts even if control is back before the 3
    // s are over.
    heldAtTheEdge = heldAtTheEdge || !steering.m_hasControl;
  }
  EXPECT_TRUE(heldAtTheEdge);
  EXPECT_LT(transform.position.z, 600.0f);
  EXPECT_NEAR(transform.rotation.y, 90.0f, 1.0f) << "turned to face back into the arena";
  EXPECT_FALSE(GameManager::GetInstance().m_matchOver);
}
}  // namespace
