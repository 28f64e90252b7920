/*
 * Sinks wrecks by publishing weapon contacts or pressing a key, and checks how their groups count
 * down and what a cleared group sets off. The wrecks share one global table of groups, filled
 * while the scene loads, so each test begins with a fresh load and ends by clearing the table.
 * Time advances only through the stepped frames, which poll the scripted input before the logic
 * runs. Clearing a group raises a chalice or hands control from one ship to another.
 */
#include "Gameplay/Sinkable.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <gtest/gtest.h>

#include "Composition/Events/CollisionEvents.h"
#include "Composition/Events/EventManager.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/FastShip.h"
#include "Gameplay/Galleon.h"
#include "Gameplay/PhantomGalleon.h"
#include "Gameplay/SinkGroups.h"
#include "Physics/RigidBody/RigidBody.h"
#include "Resources/ResourceMgr.h"
#include "support/GlContext.h"
#include "support/HeadlessImGui.h"
#include "support/LogCapture.h"
#include "support/ObjectModelFixture.h"
#include "support/ShipSteeringFixture.h"
#include "support/ShippedImporters.h"
#include "support/SteppedFrames.h"

namespace {
constexpr const char* kFixture = "tests/data/scenes/Fixture_SinkableGroups.json";

// The shipped sinkable fixture: "Galleon", "PhantomGalleon", "BezierCurve1", "Chalice3", "Chalice4" and the
// wrecks of groups 0 (two), 1 (three) and 2 (one), run at 1/64 s a frame with scripted keys.
class SinkableTest : public ObjectModelTest {
 public:
  // Hides the base function of the same name, so it has to call it explicitly. The importers must
  // be registered before the first scene load.
  static void SetUpTestSuite() {
    ObjectModelTest::SetUpTestSuite();
    RegisterShippedImporters();
  }

 protected:
  static constexpr float kFrame = 1.0f / 64.0f;

  void SetUp() override {
    if (!GlContext::Acquire()) GTEST_SKIP() << "no display with an OpenGL 4.4 core context";
    Level::UseInput(&m_input);
    Load();
  }
  void TearDown() override {
    // The level holds a pointer to this fixture's input, which has to be dropped before the
    // fixture is destroyed.
    Level::UseInput(nullptr);
    ObjectModelTest::TearDown();
    // The table outlives the scene, so its counts would otherwise reach the next test.
    SinkGroups::Get().Clear();
  }

  static void Load() {
    Scene& scene = Scene::GetInstance();
    // Destroys every object of the previous load, so pointers and references taken before a call
    // to Load must not be used after it.
    scene.DestroySpaces();
    const FileResult result = scene.LoadFromFile(kFixture);
    ASSERT_TRUE(result.Ok()) << result.error;
  }
  static GameObject* Find(const char* name) { return Scene::GetInstance().spaces.front()->FindObjectByName(name); }
  static Sinkable& Wreck(const char* name) { return *Find(name)->GetComponent<Sinkable>(); }
  // Only the name and the components matter to a wreck, so a bare object with a transform can
  // stand in for a ball or a ship.
  GameObject* Weapon(const std::string& name) {
    GameObject* weapon = MakeObject(name, Scene::GetInstance().spaces.front());
    Attach<Transform>(weapon, "Transform");
    return weapon;
  }
  // The wreck goes first and the weapon second. The wreck is looked up on each call, so this also
  // works after a reload.
  static void Hit(const char* wreck, GameObject* weapon) {
    EventManager::GetInstance().Publish(CollisionStartedEvent(Find(wreck), weapon));
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      m_input.Update();
      LogicComp::UpdateAll();
    }
  }
  // Adding one half rounds to the nearest frame: 2.1 s is 134.4 frames and runs 134.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  static float Height(const char* name) { return Find(name)->GetComponent<Transform>()->position.y; }

  // Declared before the input manager, which is built from this array; members are constructed in
  // the order of declaration.
  ScriptedPads::Pad m_pads[kPadCount];
  InputManager m_input{std::make_unique<ScriptedPads>(m_pads)};
  SteppedFrames m_frames{kFrame};
};

TEST_F(SinkableTest, LoadingCountsEveryGroupsMembers) {
  const SinkGroups& groups = SinkGroups::Get();
  ASSERT_EQ(groups.Count(), 3);
  // The index is the group number, so group 1 has three wrecks still to sink.
  EXPECT_EQ(groups.remaining, (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(groups.names[1], (std::vector<std::string>{"WreckB0", "WreckB1", "WreckB2"}));
  EXPECT_EQ(groups.cleared, (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(Find("WreckA0")->GetComponent<RigidBody>()->enabled) << "group 0 never moves under physics";
  EXPECT_TRUE(Find("WreckB0")->GetComponent<RigidBody>()->enabled);
}

TEST_F(SinkableTest, ASecondLoadStartsClean) {
  // Changes the table first, by clearing the single-wreck group 2, so that the reload has
  // something to reset.
  Hit("WreckC0", Weapon("CannonBallGalleon"));
  Seconds(2.5f);
  ASSERT_TRUE(SinkGroups::Get().cleared[2]);
  Load();
  const SinkGroups& groups = SinkGroups::Get();
  EXPECT_EQ(groups.remaining, (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(groups.names[0].size(), 2u);
  EXPECT_EQ(groups.cleared, (std::vector<bool>{false, false, false}));
}

TEST_F(SinkableTest, AGroupClearsWhenItsLastMembersSinkTimeHasPassedAndRaisesItsChalice) {
  GameObject* ball = Weapon("CannonBallGalleon");
  Hit("WreckB0", ball);
  Hit("WreckB1", ball);
  Seconds(1.0f);
  Hit("WreckB2", ball);
  // The first two wrecks were hit 2.5 s ago and have gone down, but the third has had only 1.5 s,
  // so one remains. The next 0.6 s bring it to 2.1 s and clear the group.
  Seconds(1.5f);
  EXPECT_EQ(SinkGroups::Get().remaining[1], 1);
  EXPECT_FALSE(SinkGroups::Get().cleared[1]);
  Seconds(0.6f);
  EXPECT_TRUE(SinkGroups::Get().cleared[1]);
  Seconds(3.0f);
  EXPECT_NEAR(Height("Chalice3"), 5.0f, 0.5f);
  EXPECT_LT(Height("Chalice4"), 0.0f) << "group 2 has not been cleared";
  EXPECT_TRUE(Find("Galleon")->GetComponent<BoatMovement>()->enabled);
}

TEST_F(SinkableTest, OnlyTheNamedWeaponsSinkAndOnlyTheFirstHitCounts) {
  const struct Case {
    const char* name;
    const char* weapon;
    bool dashing;
    // Names have to match in full: "CannonBallGalleon" sinks a wreck, but "CannonBallGalleon0"
    // does not. For "Trirreme" the name is not enough, as the ship must also be dashing.
    bool sinks;
  } cases[] = {
      {"broadside ball", "CannonBallGalleon0", false, false},
      {"frigate turret ball", "FrigateTurretFrigate", false, false},
      {"trireme not dashing", "Trirreme", false, false},
      {"galleon ball", "CannonBallGalleon", false, true},
      {"phantom ball", "CannonBallPhantomGalleon", false, true},
      {"frigate turret bullet", "TurretBulletFrigate", false, true},
      {"frigate blast", "ExplosionFrigate", false, true},
      {"trireme dashing", "Trirreme", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an unhit wreck. The weapon is made after the load, which would have
    // destroyed it.
    Load();
    GameObject* weapon = Weapon(c.weapon);
    if (c.dashing || std::string(c.weapon) == "Trirreme") {
      auto* trireme = Attach<FastShip>(weapon, "FastShip");
      trireme->m_dashing = c.dashing;
    }
    RigidBody& body = *Find("WreckB0")->GetComponent<RigidBody>();
    const float invMass = body.m_invMass;
    Hit("WreckB0", weapon);
    EXPECT_EQ(Wreck("WreckB0").m_sinking, c.sinks);
    // A hit that counts triples the mass, so the inverse mass falls to a third. If the second hit
    // counted too, it would fall to a ninth.
    EXPECT_FLOAT_EQ(body.m_invMass, c.sinks ? invMass / 3.0f : invMass);
    Hit("WreckB0", weapon);
    EXPECT_FLOAT_EQ(body.m_invMass, c.sinks ? invMass / 3.0f : invMass) << "a second hit changes nothing";
  }
}

TEST_F(SinkableTest, F2SinksAllOfGroupOneAndTheFirstToGoDownClearsIt) {
  // The key is held for exactly one frame, long enough for one input poll to see it, and then
  // released.
  m_input.OnKey(nullptr, GLFW_KEY_F2, 0, GLFW_PRESS, 0);
  Frames(1);
  m_input.OnKey(nullptr, GLFW_KEY_F2, 0, GLFW_RELEASE, 0);
  for (const char* name : {"WreckB0", "WreckB1", "WreckB2"}) EXPECT_TRUE(Wreck(name).m_sinking) << name;
  EXPECT_FALSE(Wreck("WreckA0").m_sinking);
  // The whole group is counted off at once, so the first wreck whose sink time passes already
  // finds nothing remaining and clears it.
  EXPECT_EQ(SinkGroups::Get().remaining[1], 0);
  Seconds(2.1f);
  EXPECT_TRUE(SinkGroups::Get().cleared[1]);
  EXPECT_FALSE(Wreck("WreckB0").m_hit) << "the key neither hits nor makes heavier";
}

TEST_F(SinkableTest, ClearingGroupZeroHandsTheGalleonsControlToThePhantomAfterTheFlight) {
  GameObject* ball = Weapon("CannonBallPhantomGalleon");
  Hit("WreckA0", ball);
  Hit("WreckA1", ball);
  Seconds(2.1f);
  ASSERT_TRUE(SinkGroups::Get().cleared[0]);
  EXPECT_FALSE(Find("Galleon")->GetComponent<BoatMovement>()->enabled);
  EXPECT_FALSE(Find("Galleon")->GetComponent<Galleon>()->enabled);
  // Switched off by hand so that finding both components enabled after the flight proves the
  // handover did it.
  Find("PhantomGalleon")->GetComponent<BoatMovement>()->enabled = false;
  Find("PhantomGalleon")->GetComponent<PhantomGalleon>()->enabled = false;
  Seconds(5.1f);
  EXPECT_TRUE(Wreck("WreckA0").m_eventDone);
  EXPECT_TRUE(Find("PhantomGalleon")->GetComponent<BoatMovement>()->enabled);
  EXPECT_TRUE(Find("PhantomGalleon")->GetComponent<PhantomGalleon>()->enabled);
}

TEST_F(SinkableTest, GroupNumbersOutsideTheTablesAreReportedNotWritten) {
  LogCapture log;
  Sinkable stray;
  // With three groups the valid numbers are 0 to 2, so group 7 must be refused before it is used
  // as an index.
  nlohmann::json keys = {{"Owner group idx", 7}, {"Belongs to a group", true}, {"Number of groups", 3}};
  stray.FromJson(keys);
  stray.Initialize();
  EXPECT_FALSE(stray.m_inGroup);
  EXPECT_TRUE(log.Contains("group 7", LogLevel::Warn));
  EXPECT_EQ(SinkGroups::Get().remaining, (std::vector<int>{2, 3, 1}));
  // Puts the wreck at the end of its sink time, so the update runs the going-down step for a wreck
  // that belongs to no group.
  stray.m_sinking = true;
  stray.m_sinkTime = 0.0f;
  stray.Update();

  // 4000000000 fits an unsigned 32-bit number but not a signed one, where it would wrap to
  // -294967296. The count has to be limited to the maximum, and the limited value is what gets
  // saved.
  nlohmann::json huge = {{"Number of groups", 4000000000u}};
  stray.FromJson(huge);
  EXPECT_EQ(SinkGroups::Get().Count(), SinkGroups::kMaxGroups);
  nlohmann::json written;
  stray.ToJson(written);
  EXPECT_EQ(written["Number of groups"], SinkGroups::kMaxGroups);
}
}  // namespace

namespace {
TEST_F(SinkableTest, EditPanelDrawsEveryGroupHeadless) {
  HeadlessImGui imgui;
  imgui.Frame([] { Wreck("WreckB1").Edit(); });
  // Drawing the panel without any input must leave the number of groups as it was loaded.
  EXPECT_EQ(SinkGroups::Get().Count(), 3);
}
}  // namespace
