#include "Composition/Space.h"

#include <gtest/gtest.h>

#include <map>

#include "Physics/SphereVolume.h"
#include "support/ObjectModelFixture.h"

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
    std::map<std::string, GameObject*> byName;
    for (const std::string& objectName : c.listing) {
      byName[objectName] = MakeObject(objectName, level);
      byName[objectName]->AddBoundingVolume(std::make_shared<SphereVolume>(), SOLID, false);
    }
    for (const Link& link : c.links) ASSERT_TRUE(byName[link.parent]->AddChild(byName[link.child]));
    ASSERT_EQ(Names(level->objects), c.listing);
    const GameObject* firstDeadParent = byName[c.destroyed.front()]->parent;
    const std::string parentName = firstDeadParent ? firstDeadParent->name : "";
    for (const std::string& objectName : c.destroyed) byName[objectName]->Destroy();

    level->DestroyDeadObjects();
    EXPECT_EQ(Names(level->objects), c.left);
    EXPECT_EQ(Names(CollisionSystem::GetInstance().m_staticObjects), c.left);
    EXPECT_EQ(level->deadCount, 0);
    // A surviving parent no longer lists a freed child.
    if (const GameObject* survivor = parentName.empty() ? nullptr : level->FindObjectByName(parentName)) {
      for (const GameObject* child : survivor->children) EXPECT_TRUE(child->alive);
      EXPECT_EQ(survivor->children.size(), 1u);
    }
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(SpaceTest, PassWithoutCountedDeathsChangesNothing) {
  Space* level = MakeSpace();
  GameObject* object = MakeObject("ghost", level);
  object->alive = false;
  level->DestroyDeadObjects();
  EXPECT_EQ(level->objects, std::vector<GameObject*>{object});
  EXPECT_EQ(level->FindObjectByName("ghost"), object) << "dead objects are found until freed";
}

TEST_F(SpaceTest, AddObjectListsOnceAndTakesTheObjectFromItsOldSpace) {
  Space* first = MakeSpace("first");
  Space* second = MakeSpace("second");
  GameObject* object = MakeObject("object", first);
  first->AddObject(object);
  EXPECT_EQ(first->objects.size(), 1u);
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
  EXPECT_EQ(level->FindObjectByName("Boat"), first);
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
    GameObject* spawned = MakeObject(c.candidate, level);
    level->MakeNameUnique(spawned);
    EXPECT_EQ(spawned->name, c.expected);
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(SpaceTest, ClearDestroysEveryObjectWhateverTheListOrder) {
  Space* level = MakeSpace();
  GameObject* child = MakeObject("child", level);
  GameObject* root = MakeObject("root", level);
  root->AddChild(child);
  // A child whose parent lives outside the space goes with the space too.
  GameObject* outsideParent = MakeObject("outside");
  GameObject* adopted = MakeObject("adopted", level);
  outsideParent->children.push_back(adopted);
  adopted->parent = outsideParent;

  level->Clear();
  EXPECT_TRUE(level->objects.empty());
  EXPECT_TRUE(outsideParent->children.empty());
}
