/*
 * Places an object and a target in a space, runs the logic update and checks that the first keeps
 * its offset from the second. The target is looked up by name on the first update and then held,
 * so settings must be loaded before that. After this the follower either keeps following or, once
 * the target is gone or no longer matches the name, lets go and stays where it is. Log captures
 * check that each such loss is reported once and not on every frame.
 */
#include "Gameplay/FollowAnObject.h"

#include <gtest/gtest.h>

#include "Composition/Transform.h"
#include "Physics/RigidBody/RigidBody.h"
#include "support/HeadlessImGui.h"
#include "support/LogCapture.h"
#include "support/ObjectModelFixture.h"
#include "support/VectorExpect.h"

namespace {
class FollowAnObjectTest : public ObjectModelTest {
 protected:
  // Shared by targets and followers, since both need a Transform: one to be followed, the other to
  // be moved.
  GameObject* MakePlaced(const std::string& objectName, Space* space, const glm::vec3& position) {
    GameObject* object = MakeObject(objectName, space);
    Attach<Transform>(object, "Transform")->position = position;
    return object;
  }
  FollowAnObject* MakeFollower(Space* space, const char* json) {
    // The start at (5, 5, 5) differs from all the expected places, so a follower that never moved
    // is easy to tell.
    GameObject* arrow = MakePlaced("Arrow", space, {5, 5, 5});
    auto* follower = Attach<FollowAnObject>(arrow, "FollowAnObject");
    nlohmann::json value = nlohmann::json::parse(json);
    // Loaded before any update runs, because the name is looked up only once.
    follower->FromJson(value);
    return follower;
  }
  static glm::vec3 PositionOf(const FollowAnObject& follower) {
    return follower.owner->GetComponent<Transform>()->position;
  }
};

TEST_F(FollowAnObjectTest, KeepsItsObjectAtTheOffsetFromTheNamedObject) {
  struct Case {
    const char* name;
    const char* json;
    const char* shipName;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {"default name and offset", "{}", "Player0", {10, 0, -20}},
      {"hovering 10 above", R"({"Offset": {"x": 0, "y": 10, "z": 0}})", "Player0", {10, 10, -20}},
      {"another ship by name", R"({"ToFollow Name": "Player2", "Offset": {"x": 1, "y": 2, "z": 3}})", "Player2",
       {11, 2, -17}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Space* space = MakeSpace();
    // Created before the ship, so a lookup that took the first object with a Transform would fail.
    MakePlaced("Decoy", space, {0, 0, 0});
    GameObject* ship = MakePlaced(c.shipName, space, {10, 0, -20});
    auto* body = Attach<RigidBody>(ship, "RigidBody");
    FollowAnObject* follower = MakeFollower(space, c.json);
    auto* followerBody = Attach<RigidBody>(follower->owner, "RigidBody");
    LogicComp::UpdateAll();
    // The offset is added to the ship's position: (10, 0, -20) plus (1, 2, 3) gives (11, 2, -17).
    ExpectNear(PositionOf(*follower), c.expected);
    // The body's target has to move with the Transform, or physics would draw the follower back
    // toward the old place.
    EXPECT_EQ(followerBody->m_targetPosition, c.expected);
    // It follows the ship as it moves, and leaves its own rotation alone.
    ship->GetComponent<Transform>()->position += glm::vec3(0, 0, 7);
    // A turn given between two updates must survive, since the follower writes the position alone.
    follower->owner->GetComponent<Transform>()->rotation = {0, 45, 0};
    LogicComp::UpdateAll();
    ExpectNear(PositionOf(*follower), c.expected + glm::vec3(0, 0, 7));
    EXPECT_EQ(follower->owner->GetComponent<Transform>()->rotation, glm::vec3(0, 45, 0));
    (void)body;
    // The next case makes its own ship, so the objects of this one must be gone first.
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(FollowAnObjectTest, TheNameIsLookedUpOnce) {
  Space* space = MakeSpace();
  MakePlaced("Player0", space, {1, 0, 0});
  MakePlaced("Player1", space, {2, 0, 0});
  FollowAnObject* follower = MakeFollower(space, "{}");
  LogicComp::UpdateAll();
  // The held target is still Player0, whose name no longer matches. The follower drops it without
  // searching for Player1, so it stays at x 1 and does not jump to 2.
  follower->m_targetName = "Player1";
  LogicComp::UpdateAll();
  // A renamed target would not match the name it was found under; the change itself has no effect.
  EXPECT_EQ(follower->m_target, nullptr);
  ExpectNear(PositionOf(*follower), {1, 0, 0});
}

TEST_F(FollowAnObjectTest, ATargetNeverFoundLeavesTheObjectWhereItIsWithOneLogLine) {
  struct Case {
    const char* name;
    bool shipWithoutTransform;
  };
  for (const Case& c : {Case{"no such name", false}, Case{"a target without a Transform", true}}) {
    SCOPED_TRACE(c.name);
    Space* space = MakeSpace();
    // An object with the right name but no Transform gives no position to follow, so it ends the
    // same way as a missing name.
    if (c.shipWithoutTransform) MakeObject("Player0", space);
    FollowAnObject* follower = MakeFollower(space, "{}");
    LogCapture log;
    // Three updates but one log line: the failed lookup also counts as resolved and is not tried
    // again.
    for (int frame = 0; frame < 3; ++frame) LogicComp::UpdateAll();
    ExpectNear(PositionOf(*follower), {5, 5, 5});
    EXPECT_EQ(log.Count("no object \"Player0\" with a Transform to follow"), 1u);
    EXPECT_TRUE(follower->m_resolved);
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(FollowAnObjectTest, ATargetThatLeavesTheSceneIsLetGoWithoutReadingIt) {
  Space* space = MakeSpace();
  GameObject* ship = MakePlaced("Player1", space, {3, 0, 3});
  FollowAnObject* follower = MakeFollower(space, R"({"ToFollow Name": "Player1"})");
  LogicComp::UpdateAll();
  ExpectNear(PositionOf(*follower), {3, 0, 3});
  // A remote ship leaves: it is freed at the end of the frame (the sanitizer build catches any later read).
  ship->Destroy();
  // Destroy marks the ship and this call frees it, so from here on the pointer held by the
  // follower must not be dereferenced.
  space->DestroyDeadObjects();
  // Capture starts after the ship is gone, and two updates follow to show that the loss is logged
  // once.
  LogCapture log;
  LogicComp::UpdateAll();
  LogicComp::UpdateAll();
  EXPECT_EQ(follower->m_target, nullptr);
  ExpectNear(PositionOf(*follower), {3, 0, 3});
  EXPECT_EQ(log.Count("\"Player1\" has left the scene"), 1u);
  // A ship of that name made later is not picked up: the name is looked up once.
  MakePlaced("Player1", space, {9, 9, 9});
  LogicComp::UpdateAll();
  ExpectNear(PositionOf(*follower), {3, 0, 3});
}

TEST_F(FollowAnObjectTest, KeysRoundTripAndThePanelDraws) {
  auto* follower = Make<FollowAnObject>("FollowAnObject");
  nlohmann::json fresh;
  follower->ToJson(fresh);
  EXPECT_EQ(fresh, nlohmann::json::parse(R"({"ToFollow Name": "Player0", "Offset": {"x": 0.0, "y": 0.0, "z": 0.0}})"));
  // The numbers are exact in binary floating point, so the saved JSON can be compared for
  // equality.
  nlohmann::json stored = nlohmann::json::parse(R"({"ToFollow Name": "Player3", "Offset": {"x": 1.5, "y": 10.0, "z": -2.0}})");
  follower->FromJson(stored);
  nlohmann::json saved;
  follower->ToJson(saved);
  EXPECT_EQ(saved, stored);
  HeadlessImGui imgui;
  // The component has no owner here, so its panel must draw without one.
  imgui.Frame([&] { follower->Edit(); });
  EXPECT_EQ(follower->m_targetName, "Player3");
  Factory::GetInstance().Destroy(follower);
}
}  // namespace
