/*
 * Tests how a space keeps its objects: freeing the dead ones, moving them between spaces, finding
 * and naming them, and reading and writing them as JSON. An object can be listed in its space, in
 * its parent's children and in the collision system, and the tests check that these lists agree
 * after a change. Destroying an object only marks and counts it, and a later pass frees it
 * together with its children. Names turns a list of objects into names, so comparisons cover the
 * order too. Tests that build a new space for each case destroy the scene's spaces at the end of
 * the case, since the scene is shared.
 */
#include "Composition/Space.h"

#include <gtest/gtest.h>

#include <map>

#include "Composition/Transform.h"
#include "Physics/SphereVolume.h"
#include "support/LogCapture.h"
#include "support/ObjectModelFixture.h"
#include "support/SceneFileFixture.h"

using SpaceTest = ObjectModelTest;

// Builds objects named in listing order, parents them as given, marks the named ones dead, runs the
// removal pass and compares the names left (every object carries a volume, so the collision list is
// compared too).
TEST_F(SpaceTest, DestroyDeadObjectsInEveryOrderOfParentsAndChildren) {
  struct Link {
    const char* child;
    const char* parent;
  };
  struct Case {
    const char* name;
    std::vector<std::string> listing;
    std::vector<Link> links;
    std::vector<std::string> destroyed;  // Destroy() called on these
    std::vector<std::string> left;
  };
  // The listing order varies because the pass removes from the list while children die with their
  // parents. In "child between others" the list is x, a, p, y, b; destroying p takes a and b along
  // and must leave x and y in their old order.
  const Case cases[] = {
      {"parent before its children", {"p", "a", "b", "x"}, {{"a", "p"}, {"b", "p"}}, {"p"}, {"x"}},
      {"children before their parent", {"a", "b", "p", "x"}, {{"a", "p"}, {"b", "p"}}, {"p"}, {"x"}},
      {"child between others", {"x", "a", "p", "y", "b"}, {{"a", "p"}, {"b", "p"}}, {"p"}, {"x", "y"}},
      {"dead child of a live parent", {"p", "a", "b"}, {{"a", "p"}, {"b", "p"}}, {"a"}, {"p", "b"}},
      {"grandchild first, chain dies", {"g", "c", "p", "x"}, {{"g", "c"}, {"c", "p"}}, {"p"}, {"x"}},
      {"child and its parent both destroyed", {"a", "p", "x"}, {{"a", "p"}}, {"a", "p"}, {"x"}},
      {"dead objects on both sides of a live one", {"d1", "x", "d2"}, {}, {"d1", "d2"}, {"x"}},
      {"live child of a dead parent goes with it", {"a", "p"}, {{"a", "p"}}, {"p"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Space* level = MakeSpace();
    // Maps names to objects for the links and the Destroy calls. The pointers to destroyed objects
    // dangle after the pass and are not used again.
    std::map<std::string, GameObject*> byName;
    for (const std::string& objectName : c.listing) {
      byName[objectName] = MakeObject(objectName, level);
      byName[objectName]->AddBoundingVolume(std::make_shared<SphereVolume>(), SOLID, false);
    }
    for (const Link& link : c.links) ASSERT_TRUE(byName[link.parent]->AddChild(byName[link.child]));
    // Parenting must not reorder the space's list, or the case would no longer test the order it
    // names.
    ASSERT_EQ(Names(level->objects), c.listing);
    const GameObject* firstDeadParent = byName[c.destroyed.front()]->parent;
    // Copied before the pass, because the parent may be freed by it. When a and p are both
    // destroyed the name is "p", and the later search finds nothing.
    const std::string parentName = firstDeadParent ? firstDeadParent->name : "";
    for (const std::string& objectName : c.destroyed) byName[objectName]->Destroy();

    level->DestroyDeadObjects();
    EXPECT_EQ(Names(level->objects), c.left);
    EXPECT_EQ(Names(CollisionSystem::GetInstance().m_staticObjects), c.left);
    // The count has to return to zero, as the pass relies on it to know whether there is work to
    // do.
    EXPECT_EQ(level->deadCount, 0);
    // A surviving parent no longer lists a freed child.
    if (const GameObject* survivor = parentName.empty() ? nullptr : level->FindObjectByName(parentName)) {
      for (const GameObject* child : survivor->children) EXPECT_TRUE(child->alive);
      // Reached only where a live parent loses a child: p had a and b, a was destroyed, and b is
      // the one left.
      EXPECT_EQ(survivor->children.size(), 1u);
    }
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(SpaceTest, PassWithoutCountedDeathsChangesNothing) {
  Space* level = MakeSpace();
  GameObject* object = MakeObject("ghost", level);
  // Sets the flag directly instead of calling Destroy, so the space's count of dead objects stays
  // at zero and the pass has nothing to act on.
  object->alive = false;
  level->DestroyDeadObjects();
  EXPECT_EQ(level->objects, std::vector<GameObject*>{object});
  EXPECT_EQ(level->FindObjectByName("ghost"), object) << "dead objects are found until freed";
}

TEST_F(SpaceTest, AddObjectListsOnceAndTakesTheObjectFromItsOldSpace) {
  Space* first = MakeSpace("first");
  Space* second = MakeSpace("second");
  GameObject* object = MakeObject("object", first);
  // The object is already listed here, so adding it again must not create a second entry that
  // would later be freed twice.
  first->AddObject(object);
  EXPECT_EQ(first->objects.size(), 1u);
  // Adding to another space is a move: the old list, the new list and the object's own space
  // pointer all have to change together.
  second->AddObject(object);
  EXPECT_TRUE(first->objects.empty());
  EXPECT_EQ(second->objects, std::vector<GameObject*>{object});
  EXPECT_EQ(object->space, second);
}

TEST_F(SpaceTest, FindObjectByNameIsExactAndFirst) {
  Space* level = MakeSpace();
  GameObject* first = MakeObject("Boat", level);
  MakeObject("Boat", level);
  MakeObject("boat", level);
  // Two objects share this name, and the one listed first wins.
  EXPECT_EQ(level->FindObjectByName("Boat"), first);
  // A prefix is no match, and neither is the same word in another case.
  EXPECT_EQ(level->FindObjectByName("Boa"), nullptr);
  EXPECT_EQ(level->FindObjectByName("BOAT"), nullptr);
}

TEST_F(SpaceTest, MakeNameUnique) {
  struct Case {
    const char* name;
    std::vector<std::string> taken;
    std::string candidate;
    std::string expected;
  };
  // A taken name gets "0" appended, or its last digit counted up if it ends in one, until the
  // result is free. "Boat" with "Boat0" taken gives "Boat1". Only the last digit takes part, and a
  // 9 there becomes "10", so "Boat9" gives "Boat10" but "Boat19" gives "Boat110".
  const Case cases[] = {
      {"free name stays", {"Ship"}, "Boat", "Boat"},
      {"first copy", {"Boat"}, "Boat", "Boat0"},
      {"second copy", {"Boat", "Boat0"}, "Boat", "Boat1"},
      {"nine becomes ten",
       {"Boat", "Boat0", "Boat1", "Boat2", "Boat3", "Boat4", "Boat5", "Boat6", "Boat7", "Boat8", "Boat9"},
       "Boat",
       "Boat10"},
      {"nineteen becomes one-ten", {"Boat19"}, "Boat19", "Boat110"},
      {"trailing digit counts up", {"Chalice1"}, "Chalice1", "Chalice2"},
      {"empty name", {""}, "", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Space* level = MakeSpace();
    for (const std::string& taken : c.taken) MakeObject(taken, level);
    // The object is already in the space when its name is checked, so the search must not count
    // the object itself as the one holding the name.
    GameObject* spawned = MakeObject(c.candidate, level);
    level->MakeNameUnique(spawned);
    EXPECT_EQ(spawned->name, c.expected);
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(SpaceTest, ClearDestroysEveryObjectWhateverTheListOrder) {
  Space* level = MakeSpace();
  // Listed before its root, so clearing meets the child first and must not free it a second time
  // through the parent.
  GameObject* child = MakeObject("child", level);
  GameObject* root = MakeObject("root", level);
  root->AddChild(child);
  // A child whose parent lives outside the space goes with the space too.
  GameObject* outsideParent = MakeObject("outside");
  GameObject* adopted = MakeObject("adopted", level);
  // Both ends of the link are set by hand, which gives a parent outside the space a child inside
  // it.
  outsideParent->children.push_back(adopted);
  adopted->parent = outsideParent;

  level->Clear();
  EXPECT_TRUE(level->objects.empty());
  // The outside parent survives the clear, so an entry left here would point to a freed object.
  EXPECT_TRUE(outsideParent->children.empty());
}

using SpaceFileTest = SceneFileTest;

TEST_F(SpaceFileTest, RepeatedSpawnsGetUniqueNamesAndAreInitialisedOnce) {
  Space* level = MakeSpace();
  const std::string path =
      Write("Boat.json", R"({"Rtti Type": "GameObject", "Name": "Boat",
                              "Components": [{"Rtti Type": "KeyedComp", "label": "hull"}],
                              "Children": [{"Name": "Sail", "Components": [{"Rtti Type": "KeyedComp"}]}]})");
  std::vector<GameObject*> boats;
  // The same file is spawned three times into one space, so the second and third boat find their
  // stored name taken.
  for (int i = 0; i < 3; ++i) boats.push_back(level->CreateObject(path));

  EXPECT_EQ(Names(boats), (std::vector<std::string>{"Boat", "Boat0", "Boat1"}));
  for (GameObject* boat : boats) {
    SCOPED_TRACE(boat->name);
    EXPECT_TRUE(boat->alive);
    EXPECT_EQ(boat->space, level);
    auto* hull = boat->GetComponent<KeyedComp>();
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->label, "hull");
    // Spawning involves both loading and placing in the space, and a second initialisation in
    // either step would show up here as 2.
    EXPECT_EQ(hull->initializeCalls, 1);
    ASSERT_EQ(boat->children.size(), 1u);
    // The child comes from the same file and has to be initialised along with its parent, also
    // just once.
    EXPECT_EQ(boat->children[0]->GetComponent<KeyedComp>()->initializeCalls, 1);
  }
  EXPECT_EQ(level->objects.size(), 6u) << "each boat and its sail";
}

// Each broken file still yields an object, but an empty one, and the log names the file and the
// cause. Several texts are valid up to a point, such as a good KeyedComp before an unknown type,
// to show that what was read before the error is dropped again.
TEST_F(SpaceFileTest, BrokenArchetypesAreReportedWithTheirPathAndSpawnAnEmptyObject) {
  struct Case {
    const char* name;
    const char* text;  // null: no file at all
    const char* message;
  };
  // Builds 300 nested levels, above the limit of 256 named in the message. Each level is closed
  // again, so the text is valid JSON and fails by its depth alone. The string must outlive the
  // table, which keeps only a pointer to its characters.
  std::string nestedTooDeep;
  for (int i = 0; i < 300; ++i) nestedTooDeep += R"({"Children": [)";
  for (int i = 0; i < 300; ++i) nestedTooDeep += "]}";
  const Case cases[] = {
      {"missing file", nullptr, "cannot open the file"},
      {"children nested too deep", nestedTooDeep.c_str(), "objects are nested more than 256 levels deep"},
      {"bad JSON", R"({"Name": "Boat", )", "parse error"},
      {"wrong type for Components", R"({"Name": "Boat", "Components": 5})",
       "\"Components\" must be an array, but is number"},
      {"wrong type for Children", R"({"Children": {"Name": "Sail"}})", "\"Children\" must be an array, but is object"},
      {"unknown component type", R"({"Name": "Boat", "Components": [{"Rtti Type": "KeyedComp"}, {"Rtti Type": "Cannon"}]})",
       "unknown component type \"Cannon\""},
      {"component without a type", R"({"Components": [{"count": 2}]})",
       "a component's \"Rtti Type\" must be a string, but is null"},
      {"a type that is no component", R"({"Components": [{"Rtti Type": "Space"}]})", "\"Space\" is not a component type"},
      {"unknown volume kind", R"({"Name": "Boat", "BVs": [{"Rtti Type": "FakeBox"}, {"Rtti Type": "Cylinder"}]})",
       "unknown volume kind \"Cylinder\""},
      {"volume without a kind", R"({"BVs": [{"Collision group": 1}]})", "a volume without a string \"Rtti Type\""},
      {"collision group out of range", R"({"BVs": [{"Rtti Type": "FakeBox", "Collision group": 9}]})",
       "collision group 9 is not one of 0 to 3"},
      {"wrong value type in a component", R"({"Components": [{"Rtti Type": "KeyedComp", "count": "many"}]})",
       "type must be number, but is string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Space* level = MakeSpace();
    // A null text stands for a file that is not written at all, so the path leads nowhere.
    const std::string path = c.text ? Write("broken.json", c.text) : PathOf("absent.json");
    LogCapture log;
    GameObject* object = level->CreateObject(path);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(log.Contains(path + ": ", LogLevel::Error));
    EXPECT_TRUE(log.Contains(c.message, LogLevel::Error));
    // Some of the texts give the name "Boat", so the default name shows that even a correctly read
    // name is not kept.
    EXPECT_EQ(object->name, "Unnamed");
    EXPECT_TRUE(object->components.empty());
    EXPECT_TRUE(object->children.empty());
    EXPECT_TRUE(object->boundingVolumes.empty());
    EXPECT_EQ(level->objects, std::vector<GameObject*>{object}) << "nothing half-read is left in the space";
    // In the unknown volume case a valid FakeBox comes before the bad entry. Its object must not
    // stay registered for collisions once the volumes are dropped.
    EXPECT_TRUE(CollisionSystem::GetInstance().m_staticObjects.empty());
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(SpaceFileTest, SavedSpaceWritesRootsWithChildrenInside) {
  Space* level = MakeSpace("level");
  GameObject* child = MakeObject("child", level);  // listed before its parent
  GameObject* parent = MakeObject("parent", level);
  parent->AddChild(child);
  MakeObject("rock", level);

  nlohmann::json value;
  // Only objects without a parent are written at the top level, and children go inside their
  // parent. Writing the child in both places would create it twice on the next load.
  level->ToJsonWithType(value);
  const nlohmann::json expected = nlohmann::json::parse(R"({
      "Rtti Type": "Space", "Name": "level",
      "GameObjects": [
          {"Rtti Type": "GameObject", "Name": "parent",
           "Children": [{"Rtti Type": "GameObject", "Name": "child"}]},
          {"Rtti Type": "GameObject", "Name": "rock"}]})");
  // Key order within an object does not matter here, but array order does: "parent" has to come
  // before "rock", as in the space's list.
  EXPECT_EQ(value, expected);

  Space* empty = MakeSpace("empty");
  nlohmann::json emptyValue;
  empty->ToJson(emptyValue);
  // An empty space writes no "GameObjects" key at all, and the plain ToJson leaves out the type.
  EXPECT_EQ(emptyValue, nlohmann::json::parse(R"({"Name": "empty"})"));
}

TEST_F(SpaceFileTest, SpawnPlacementReplacesTheArchetypesTransformUnlessItIsTheDefault) {
  struct Case {
    const char* name;
    SpawnTransform spawn;
    glm::vec3 position, rotation, scale;
  };
  const glm::vec3 storedPosition{1.0f, 2.0f, 3.0f}, storedRotation{0.0f, 45.0f, 0.0f}, storedScale{2.0f, 2.0f, 2.0f};
  // Sets the position only. Rotation and scale keep the defaults of SpawnTransform, 0 and 1, which
  // the second case expects to find on the object.
  SpawnTransform moved;
  moved.position = {5.0f, 0.0f, 0.0f};
  SpawnTransform full;
  full.position = {-1.0f, 0.5f, 4.0f};
  full.rotation = {10.0f, 20.0f, 30.0f};
  full.scale = {0.5f, 1.0f, 3.0f};
  // The placement is applied as a whole or not at all. Moving only the position to (5, 0, 0)
  // therefore also turns the stored 45 degrees into 0 and the stored scale of 2 into 1, while an
  // untouched SpawnTransform leaves the archetype's values alone.
  const Case cases[] = {
      {"default keeps the archetype's values", SpawnTransform(), storedPosition, storedRotation, storedScale},
      {"a position alone also resets rotation and scale", moved, {5.0f, 0.0f, 0.0f}, glm::vec3(0.0f), glm::vec3(1.0f)},
      {"all three", full, full.position, full.rotation, full.scale},
  };
  const std::string path = Write("Buoy.json", R"({"Name": "Buoy", "Components": [{"Rtti Type": "Transform",
      "pos": {"x": 1, "y": 2, "z": 3}, "rot": {"x": 0, "y": 45, "z": 0}, "scale": {"x": 2, "y": 2, "z": 2}}]})");
  Space* level = MakeSpace();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* buoy = level->CreateObject(path, c.spawn);
    auto* transform = buoy->GetComponent<Transform>();
    // Stops on failure, because the comparisons below dereference the pointer.
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->position, c.position);
    EXPECT_EQ(transform->rotation, c.rotation);
    EXPECT_EQ(transform->scale, c.scale);
  }

  // An archetype without a Transform is spawned unplaced.
  const std::string bare = Write("Bare.json", R"({"Name": "Bare"})");
  // Even with a full placement no Transform is added, so the values passed in have no effect on
  // this object.
  GameObject* plain = level->CreateObject(bare, full);
  EXPECT_EQ(plain->GetComponent<Transform>(), nullptr);
  EXPECT_TRUE(plain->components.empty());
}
