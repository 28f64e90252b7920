/*
 * Runs each match level from its real data file, once to check its contents and once to play it
 * with four ships. The case table names the file and the number of actors expected in it, and the
 * suite at the end makes one set of tests per row. The play test sends scripted keys and pads
 * through the game state, the physics and the collisions, in that order, so it covers the systems
 * working together. The data folder is found relative to the working directory.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Composition/CollisionListener.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Core/Level.h"
#include "Gameplay/BoatStats.h"
#include "Gameplay/CoralReef.h"
#include "Gameplay/Crushable.h"
#include "Gameplay/Flock.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/Guardian.h"
#include "Gameplay/LevelLimits.h"
#include "Gameplay/Pusher.h"
#include "Graphics/Window.h"
#include "Physics/CollisionSystem.h"
#include "Physics/RigidBody/PhysicsWorld.h"
#include "Resources/ResourceMgr.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/IntroSkip.h"
#include "support/MatchLevelFixture.h"
#include "support/ShipSteeringFixture.h"

namespace {
struct LevelCase {
  const char* file;
  // How many objects carry each actor.
  int turrets, reefs, crushers, winds, flocks;
};

// The counts describe the data files: whoever adds or removes one of these actors in a level has
// to change its row here too.
const LevelCase kLevels[] = {
    {"Level_OpenSeaLevel.json", 0, 0, 0, 0, 1}, {"Level_RockLevel.json", 3, 0, 8, 0, 0},
    {"Level_CoralLevel.json", 0, 9, 0, 0, 0},   {"Level_IcyLevel.json", 0, 0, 0, 0, 0},
    {"Level_WindyLevel.json", 0, 0, 0, 4, 0},   {"Level_BigLevel.json", 2, 4, 2, 2, 1},
};

// Each shipped match level entered with four ships as the level choice enters it, and played headless for
// ten seconds (logic, physics and collisions at 1/60 s a frame) with every player sailing and turning.
class MatchLevelsTest : public MatchLevelTest, public ::testing::WithParamInterface<LevelCase> {
 protected:
  void SetUp() override {
    MatchLevelTest::SetUp();
    Level::UseInput(&m_input);
  }
  void TearDown() override {
    // The level holds a pointer to this fixture's input, so it is taken back before the fixture
    // and its member go away.
    Level::UseInput(nullptr);
    MatchLevelTest::TearDown();
  }

  static void Enter(const std::string& file) { EnterLevel(file, {"Galleon", "Frigate", "Trirreme", "Junk"}); }
  // A frame with scripted input: every few seconds each player raises a gear; pads steer, the keyboard too.
  void Play(int frames) {
    // Player 0 has the keyboard and players 1 to 3 have the pads. Pads 1 and 3 steer one way and
    // pad 2 the other, so the ships do not all sail the same curve.
    for (int i = 1; i < 4; ++i) {
      m_pads[i].present = true;
      m_pads[i].axes[0] = i % 2 ? 0.4f : -0.4f;
    }
    m_input.OnKey(nullptr, GLFW_KEY_D, 0, GLFW_PRESS, 0);
    for (int frame = 0; frame < frames; ++frame) {
      // True for one frame in 120, that is every two seconds: 600 frames give five presses. The
      // button is up in between, so each one counts as a new press.
      const bool raise = frame % 120 == 0;
      for (int i = 1; i < 4; ++i) m_pads[i].buttons[static_cast<int>(PadButton::A)] = raise;
      m_input.OnKey(nullptr, GLFW_KEY_W, 0, raise ? GLFW_PRESS : GLFW_RELEASE, 0);
      // Input comes first so that the logic acts on this frame's keys; the collisions come last
      // and so see the positions after the physics step.
      m_input.Update();
      FrameTimer::GetInstance().SetFrameTime(1.0f / 60.0f);
      GameStateManager::GetInstance().Update();
      PhysicsWorld::GetInstance().Step(1.0f / 60.0f);
      CollisionSystem::GetInstance().Update();
    }
    m_input.OnKey(nullptr, GLFW_KEY_D, 0, GLFW_RELEASE, 0);
    m_input.OnKey(nullptr, GLFW_KEY_W, 0, GLFW_RELEASE, 0);
  }
  template <typename T>
  static int CountCarrying() {
    int count = 0;
    // The comparison adds 1 for an object that carries the component and 0 for one that does not.
    for (const GameObject* object : LevelSpace().objects) count += object->GetComponent<T>() != nullptr;
    return count;
  }

  // Has to stand above m_input, whose pads are built from this array; members are constructed in
  // the order of their declaration.
  ScriptedPads::Pad m_pads[kPadCount];
  InputManager m_input{std::make_unique<ScriptedPads>(m_pads)};
};

TEST_P(MatchLevelsTest, HoldsWhatEveryMatchLevelNeedsAndItsActors) {
  const LevelCase& level = GetParam();
  {
    std::ifstream file(std::string("data/scenes/") + level.file);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also reads as empty, and the searches below would then pass
    // without having looked at anything.
    ASSERT_FALSE(text.empty());
    // These names belong to the ships and chalices made on entering, so a file must not bring its
    // own. The search is on raw text and relies on one space after the colon.
    for (const char* reserved : {"Player0", "Player3", "Chalice1", "Chalice5"})
      EXPECT_EQ(text.find(std::string("\"Name\": \"") + reserved + "\""), std::string::npos) << reserved;
  }
  Enter(level.file);
  ASSERT_FALSE(Scene::GetInstance().spaces.empty());
  EXPECT_EQ(LevelSpace().name, "level");
  int outros = 0, limits = 0;
  for (const GameObject* object : LevelSpace().objects) {
    outros += object->name == "MatchOutro";
    if (object->GetComponent<LevelLimits>()) ++limits;
  }
  EXPECT_EQ(outros, 1);
  EXPECT_GE(limits, 1);
  EXPECT_FLOAT_EQ(GameManager::GetInstance().m_genericChaliceHeight, 15.0f);
  EXPECT_EQ(CountCarrying<Guardian>(), level.turrets);
  EXPECT_EQ(CountCarrying<CoralReef>(), level.reefs);
  EXPECT_EQ(CountCarrying<Crushable>(), level.crushers);
  EXPECT_EQ(CountCarrying<Pusher>(), level.winds);
  EXPECT_EQ(CountCarrying<Flock>(), level.flocks);
  for (const GameObject* object : LevelSpace().objects) {
    if (const Guardian* turret = object->GetComponent<Guardian>()) {
      SCOPED_TRACE(object->name);
      EXPECT_GE(object->boundingVolumes.size(), 2u);
      // The cast matters: isdigit is undefined for negative values, which a plain char can have.
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(object->name.back())));
      EXPECT_NE(object->GetComponent<CollisionListener>(), nullptr);
      // Entering runs no search that has already found a ship: a turret starts without a target.
      EXPECT_EQ(turret->m_target, nullptr);
    }
    if (const Pusher* wind = object->GetComponent<Pusher>()) {
      EXPECT_NEAR(glm::length(wind->m_director), 1.0f, 1e-5f);
    }
    if (const Flock* birds = object->GetComponent<Flock>()) {
      EXPECT_GT(birds->m_boids.size(), 0u);
      for (const GameObject* boid : birds->m_boids) EXPECT_NE(boid, nullptr) << "every boid spawned";
    }
  }
}

TEST_P(MatchLevelsTest, AFourPlayerMatchRunsTenSecondsWithoutAnError) {
  // Stands before Enter so that errors logged while the level loads are counted as well.
  LogCapture log;
  Enter(GetParam().file);
  SkipMatchIntros();
  Level::UseInput(&m_input);  // the skip hands the level the game's own input
  // Taken after the intros are skipped, so that the distance below comes from sailing alone.
  std::vector<glm::vec3> starts;
  for (const char* ship : {"Player0", "Player1", "Player2", "Player3"})
    starts.push_back(LevelSpace().FindObjectByName(ship)->GetComponent<Transform>()->position);
  Play(600);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  for (const char* ship : {"Player0", "Player1", "Player2", "Player3"}) {
    SCOPED_TRACE(ship);
    const GameObject* object = LevelSpace().FindObjectByName(ship);
    ASSERT_NE(object, nullptr);
    const glm::vec3 position = object->GetComponent<Transform>()->position;
    EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z));
    // The seventh character of the name is the player's digit, so "Player2" is compared with
    // starts[2].
    EXPECT_GT(glm::distance(position, starts[static_cast<size_t>(ship[6] - '0')]), 20.0f) << "the ship sailed";
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, MatchLevelsTest, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<LevelCase>& level) {
                           // Test names may hold just letters, digits and underscores, so the
                           // ending has to go. "Level_OpenSeaLevel.json" has 23 characters: 6 are
                           // cut in front and 23 - 11 = 12 are kept, which gives "OpenSeaLevel".
                           std::string name = level.param.file;
                           return name.substr(6, name.size() - 11);  // "Level_X.json" -> "X"
                         });
}  // namespace
