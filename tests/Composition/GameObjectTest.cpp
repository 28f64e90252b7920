/*
 * Exercises the game object tree and what hangs from it: parenting within and between spaces,
 * marking for destruction, component ownership, initialisation, collision volumes and JSON files.
 * An object in a space sits in that space's flat list as well as in the parent and child links, so
 * moving it has to keep both in step. The first volume files the object with the collision system
 * as dynamic or static by its body's state at that moment, so the state must be set earlier. Tests
 * that replace process-wide hooks put them back at the end.
 */
#include "Composition/GameObject.h"

#include <gtest/gtest.h>

#include "Composition/Transform.h"
#include "Model/Model.h"
#include "Physics/AABBVolume.h"
#include "Physics/ConvexPolygonVolume.h"
#include "Physics/OBBVolume.h"
#include "Physics/RigidBody/RigidBody.h"
#include "Physics/SphereVolume.h"
#include "support/LogCapture.h"
#include "support/ObjectModelFixture.h"
#include "support/SceneFileFixture.h"


using GameObjectTest = ObjectModelTest;

TEST_F(GameObjectTest, AddChildRefusals) {
  Space* level = MakeSpace();
  GameObject* root = MakeObject("root", level);
  GameObject* child = MakeObject("child", level);
  GameObject* grandchild = MakeObject("grandchild", level);
  ASSERT_TRUE(root->AddChild(child));
  ASSERT_TRUE(child->AddChild(grandchild));

  struct Case {
    const char* name;
    GameObject* parent;
    GameObject* child;
  };
  // The cases share one chain, root over child over grandchild. A refused call must leave it
  // untouched, or the later cases would start from a different tree.
  const Case cases[] = {
      {"null", root, nullptr},
      {"itself", root, root},
      {"already attached", root, child},
      {"own parent (cycle)", child, root},
      {"own grandparent (cycle)", grandchild, root},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.parent->AddChild(c.child));
  }
  EXPECT_FALSE(root->SetParent(grandchild)) << "a cycle through SetParent";
  // Null is refused as well, so SetParent(nullptr) is not a way to detach an object.
  EXPECT_FALSE(root->SetParent(nullptr));
  EXPECT_EQ(root->parent, nullptr);
  EXPECT_EQ(root->children, std::vector<GameObject*>{child});
  EXPECT_EQ(child->children, std::vector<GameObject*>{grandchild});
}

TEST_F(GameObjectTest, ReparentingDetachesFromTheOldParent) {
  Space* level = MakeSpace();
  GameObject* first = MakeObject("first", level);
  GameObject* second = MakeObject("second", level);
  GameObject* child = MakeObject("child", level);
  ASSERT_TRUE(first->AddChild(child));
  ASSERT_TRUE(child->SetParent(second));
  EXPECT_TRUE(first->children.empty());
  EXPECT_EQ(second->children, std::vector<GameObject*>{child});
  EXPECT_EQ(child->parent, second);
  // Changing the parent inside one space neither adds to its flat list nor drops anything from it.
  EXPECT_EQ(level->objects.size(), 3u);
}

TEST_F(GameObjectTest, ReparentingAcrossSpacesMovesTheWholeSubtree) {
  struct Case {
    const char* name;
    bool throughSetParent;
  };
  for (const Case& c : {Case{"AddChild", false}, Case{"SetParent", true}}) {
    SCOPED_TRACE(c.name);
    Space* from = MakeSpace("from");
    Space* to = MakeSpace("to");
    GameObject* ship = MakeObject("ship", from);
    GameObject* mast = MakeObject("mast", from);
    GameObject* flag = MakeObject("flag", from);
    ASSERT_TRUE(ship->AddChild(mast));
    ASSERT_TRUE(mast->AddChild(flag));
    GameObject* harbour = MakeObject("harbour", to);

    // Just the ship is handed over; the mast and the flag have to follow through the child links,
    // two levels down.
    ASSERT_TRUE(c.throughSetParent ? ship->SetParent(harbour) : harbour->AddChild(ship));
    EXPECT_EQ(Names(from->objects), std::vector<std::string>{});
    // The moved objects join behind the harbour, parent before child.
    EXPECT_EQ(Names(to->objects), (std::vector<std::string>{"harbour", "ship", "mast", "flag"}));
    for (const GameObject* moved : {ship, mast, flag}) EXPECT_EQ(moved->space, to);

    // The old space goes first; the moved objects must not refer to it afterwards.
    Scene::GetInstance().spaces.erase(Scene::GetInstance().spaces.begin());
    // The old space is already out of the scene's list, so DestroySpaces below cannot free it a
    // second time. Taking it out through begin() relies on it being the first space made in this
    // round.
    Factory::GetInstance().Destroy(from);
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(GameObjectTest, DestroyMarksTheSubtreeAndCountsEachMark) {
  Space* level = MakeSpace();
  GameObject* parent = MakeObject("parent", level);
  GameObject* left = MakeObject("left", level);
  GameObject* right = MakeObject("right", level);
  parent->AddChild(left);
  parent->AddChild(right);
  GameObject* bystander = MakeObject("bystander", level);

  parent->Destroy();
  // The parent and its two children make three marks; the bystander adds none.
  EXPECT_EQ(level->deadCount, 3);
  for (const GameObject* marked : {parent, left, right}) EXPECT_FALSE(marked->alive);
  EXPECT_TRUE(bystander->alive);
  EXPECT_EQ(level->objects.size(), 4u) << "nothing is freed by marking";
  parent->Destroy();
  // Marking again counts again, so deadCount is a tally of marks and not of dead objects: here it
  // is 6 with just four objects in the space. Code that reads it must not use it as an exact
  // number of objects to free.
  EXPECT_EQ(level->deadCount, 6);
}

TEST_F(GameObjectTest, OneComponentPerCleanTypeName) {
  GameObject* object = MakeObject("object");
  auto* data = Attach<DataComp>(object, "DataComp");
  EXPECT_EQ(data->owner, object);

  auto* second = Make<DataComp>("DataComp");
  EXPECT_FALSE(object->AddComponent(second));
  EXPECT_EQ(second->owner, nullptr) << "a refused component stays with the caller";
  // The refusal left ownership here, so the caller has to give the component back to the factory.
  Factory::GetInstance().Destroy(second);

  // A subclass has its own name and is accepted; lookups find the first match in order.
  auto* logic = Attach<ScriptedLogic>(object, "ScriptedLogic");
  auto* derived = Attach<OtherScriptedLogic>(object, "OtherScriptedLogic");
  EXPECT_EQ(object->components, (std::vector<IComp*>{data, logic, derived}));
  EXPECT_EQ(object->GetComponent<ScriptedLogic>(), logic);
  EXPECT_EQ(object->GetComponent<OtherScriptedLogic>(), derived);
  EXPECT_EQ(object->GetComponent<CollisionListener>(), nullptr);
}

TEST_F(GameObjectTest, AddComponentFatalChecks) {
  GameObject* object = MakeObject("object");
  auto* owned = Attach<DataComp>(object, "DataComp");
  GameObject* other = MakeObject("other");
  // The death checks run their statement in a child process and match the text against its error
  // output, so the objects here stay usable after both failures.
  EXPECT_DEATH(other->AddComponent(nullptr), "component != nullptr");
  // The component already belongs to the first object; a second owner would lead to it being freed
  // twice.
  EXPECT_DEATH(other->AddComponent(owned), "owner == nullptr");
}

TEST_F(GameObjectTest, RemoveComponentFreesTheCompleteObjectAndLeavesTheLiveList) {
  GameObject* object = MakeObject("object");
  auto* multi = Attach<MultiBaseComp>(object, "MultiBaseComp");
  // Keeps the start of the complete object. The object's list holds IComp pointers, and in a class
  // with several bases such a pointer may lie further in, so the release has to work out the real
  // start.
  void* slot = multi;
  object->RemoveComponent(multi);
  EXPECT_TRUE(object->components.empty());
  const auto& live = LogicComp::GetAll();
  // The pointer is compared as an address and not followed, since the component is gone.
  EXPECT_EQ(std::find(live.begin(), live.end(), static_cast<LogicComp*>(multi)), live.end());
  auto* next = Make<MultiBaseComp>("MultiBaseComp");
  // Getting the same address for the next component of this type shows that the whole slot went
  // back to the allocator.
  EXPECT_EQ(static_cast<void*>(next), slot) << "its slot is reused";
  Factory::GetInstance().Destroy(next);

  // This one lives on the stack, so an attempt to free it would be an error; the call must find
  // that it is not in the list and do nothing.
  DataComp stranger;
  object->RemoveComponent(&stranger);  // not on the object: ignored
}

TEST_F(GameObjectTest, InitializeAllVisitsComponentsBeforeChildrenAndToleratesGrowth) {
  Space* level = MakeSpace();
  GameObject* ship = MakeObject("ship", level);
  std::vector<std::string> order;
  auto* hull = Attach<ScriptedLogic>(ship, "ScriptedLogic");
  // The hook changes the ship while InitializeAll is walking it, which adds both to its children
  // and to its components.
  hull->onInitialize = [&](ScriptedLogic& self) {
    order.push_back("hull");
    // A life bar makes a child of its ship and a component the walk does not visit.
    GameObject* bar = MakeObject("bar", level);
    self.owner->AddChild(bar);
    auto* barLogic = Attach<ScriptedLogic>(bar, "ScriptedLogic");
    barLogic->onInitialize = [&](ScriptedLogic&) { order.push_back("bar"); };
    // Attaching may make the component vector reallocate, so the walk must not hold iterators or
    // references into it across a call.
    auto* late = Attach<OtherScriptedLogic>(self.owner, "OtherScriptedLogic");
    late->onInitialize = [&](ScriptedLogic&) { order.push_back("late"); };
  };
  ship->InitializeAll();
  // The bar is called because the children's turn comes after the components, when it is already
  // linked. The late component gets no call, as it joined after the component walk had begun;
  // whoever adds one this way must initialise it.
  EXPECT_EQ(order, (std::vector<std::string>{"hull", "bar"}));
}

TEST_F(GameObjectTest, FirstVolumeFilesTheObjectOnceAndDestructionUnfilesIt) {
  CollisionSystem& collisions = CollisionSystem::GetInstance();
  Space* level = MakeSpace();
  GameObject* rock = MakeObject("rock", level);
  GameObject* ball = MakeObject("ball", level);
  // Set before the first volume, because the filing reads the state just then.
  Attach<RigidBody>(ball, "RigidBody")->m_state = RigidBodyState::Dynamic;

  auto volume = std::make_shared<SphereVolume>();
  // One shared volume is passed three times, to two objects; since an object stores its own copy,
  // the owner set on one copy does not disturb another.
  rock->AddBoundingVolume(volume, SOLID, false);
  rock->AddBoundingVolume(volume, GHOST, true);
  ball->AddBoundingVolume(volume, GHOST, false);

  // The rock has two volumes but one entry: the second volume does not file it again.
  EXPECT_EQ(collisions.m_staticObjects, std::vector<GameObject*>{rock});
  EXPECT_EQ(collisions.m_dynamicObjects, std::vector<GameObject*>{ball});
  ASSERT_EQ(rock->boundingVolumes.size(), 2u);
  EXPECT_NE(rock->boundingVolumes[0].volume, volume) << "the object keeps its own copy";
  EXPECT_EQ(rock->boundingVolumes[0].volume->owner, rock);
  EXPECT_EQ(rock->boundingVolumes[1].collisionGroup, GHOST);
  EXPECT_TRUE(rock->boundingVolumes[1].updatable);

  AABB sea(glm::vec3(-1.0f), glm::vec3(1.0f));
  // Filled by hand so that the current and previous sets, for object pairs and for shapes, all
  // name an object about to be freed. They hold raw pointers, so an entry left behind would dangle
  // in the next collision pass.
  collisions.m_currentContacts = {{rock, ball}, {ball, rock}};
  collisions.m_previousContacts = {{ball, rock}};
  collisions.m_currentShapeContacts = {{&sea, ball}};
  collisions.m_previousShapeContacts = {{&sea, ball}};
  Scene::GetInstance().DestroySpaces();
  EXPECT_TRUE(collisions.m_staticObjects.empty());
  EXPECT_TRUE(collisions.m_dynamicObjects.empty());
  EXPECT_TRUE(collisions.m_currentContacts.empty()) << "no contact may name a freed object";
  EXPECT_TRUE(collisions.m_previousContacts.empty());
  EXPECT_TRUE(collisions.m_currentShapeContacts.empty());
  EXPECT_TRUE(collisions.m_previousShapeContacts.empty());
}

TEST_F(GameObjectTest, FirstVolumeFilesByTheBodyStateThen) {
  struct Case {
    const char* name;
    const char* storedState;  // null: the object has no body before its first volume
    bool dynamic;
  };
  // Just a stored 2 files the object as dynamic. A kinematic body, and a stored 3, go with the
  // static ones.
  const Case cases[] = {{"no body", nullptr, false},
                        {"Static", "0", false},
                        {"Kinematic", "1", false},
                        {"Dynamic", "2", true},
                        {"stored 3", "3", false}};
  CollisionSystem& collisions = CollisionSystem::GetInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The objects of earlier rounds are still filed, and the sizes checked below must count this
    // round's object alone.
    collisions.ClearLists();
    GameObject* object = MakeObject("hull");
    if (c.storedState) {
      nlohmann::json value = {{"rbstate", nlohmann::json::parse(c.storedState)}};
      Attach<RigidBody>(object, "RigidBody")->FromJson(value);
    }
    object->AddBoundingVolume(std::make_shared<SphereVolume>(), SOLID, false);
    auto* body = object->GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    if (!c.storedState) {
      EXPECT_EQ(body->m_state, RigidBodyState::Static);
    }
    // An object without a body gets a static one with its first volume, and one that has a body
    // keeps it, so the count is 1 in every case.
    EXPECT_EQ(object->components.size(), 1u);
    EXPECT_EQ(collisions.m_dynamicObjects.size(), c.dynamic ? 1u : 0u);
    EXPECT_EQ(collisions.m_staticObjects.size(), c.dynamic ? 0u : 1u);

    // Filing happens once: a later state change and more volumes leave the object where it is.
    body->m_state = c.dynamic ? RigidBodyState::Static : RigidBodyState::Dynamic;
    object->AddBoundingVolume(std::make_shared<SphereVolume>(), SOLID, false);
    // The state was flipped before the second volume, so a filing that looked again would put the
    // object in the other list or in both.
    EXPECT_EQ(collisions.m_dynamicObjects.size() + collisions.m_staticObjects.size(), 1u);
    EXPECT_EQ(collisions.m_dynamicObjects.size(), c.dynamic ? 1u : 0u);
  }
}

TEST_F(GameObjectTest, VolumeRotationsTurnOnlyOrientedBoxes) {
  struct Case {
    const char* name;
    bool editing;
    bool rotate;  // RotateBoundingVolumes by (10, 20, 30), otherwise SetBoundingVolumeRotation to it
    glm::vec3 boxRotation;
  };
  // The object stands at rotation (0, 5, 0) and its box at (1, 1, 1).
  const Case cases[] = {{"Rotate while playing", false, true, {1, 21, 1}},
                        {"Rotate in the editor", true, true, {11, 21, 31}},
                        {"Set while playing", false, false, {1, 16, 1}},
                        {"Set in the editor", true, false, {11, 16, 31}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The hook is shared by all objects, so it is set anew for each case and must be in place
    // before the rotation call.
    GameObject::SetEditorStateTest([editing = c.editing] { return editing; });
    GameObject* ship = MakeObject("ship");
    Attach<Transform>(ship, "Transform")->rotation = {0, 5, 0};
    ship->AddBoundingVolume(std::make_shared<OBBVolume>(AABB(glm::vec3(-1), glm::vec3(1)), glm::vec3(1)), SOLID, false);
    ship->AddBoundingVolume(std::make_shared<AABBVolume>(glm::vec3(-1), glm::vec3(1)), SOLID, false);
    ship->AddBoundingVolume(std::make_shared<SphereVolume>(glm::vec3(0), 2.0f), SOLID, false);
    if (c.rotate)
      ship->RotateBoundingVolumes({10, 20, 30});
    else
      ship->SetBoundingVolumeRotation({10, 20, 30});
    EXPECT_EQ(dynamic_cast<OBBVolume&>(*ship->boundingVolumes[0].volume).rotation, c.boxRotation);
    // An axis-aligned box has no rotation to store and a sphere looks the same from all sides, so
    // both must come through unchanged.
    const auto& box = dynamic_cast<AABBVolume&>(*ship->boundingVolumes[1].volume);
    EXPECT_EQ(box.min, glm::vec3(-1));
    EXPECT_EQ(box.max, glm::vec3(1));
    EXPECT_EQ(dynamic_cast<SphereVolume&>(*ship->boundingVolumes[2].volume).radius, 2.0f);
  }
  // Clears the hook, which would otherwise go on answering for the tests that run after this one.
  GameObject::SetEditorStateTest(nullptr);
}

using GameObjectFileTest = SceneFileTest;

namespace {
// The exact text of a save. Keys come sorted because the JSON library keeps objects in a sorted
// map, capitals before small letters, which puts halfSize after Updatable. The long 0.1 is the
// float 0.1f widened to double. The lamp has no volumes, children or components, and those lists
// are left out instead of being written empty.
const char* const kSavedBuoy =
    "{\n"
    "    \"BVs\": [\n"
    "        {\n"
    "            \"Collision group\": 1,\n"
    "            \"Rtti Type\": \"FakeBox\",\n"
    "            \"Updatable\": true,\n"
    "            \"halfSize\": {\n"
    "                \"x\": 1.0,\n"
    "                \"y\": 2.0,\n"
    "                \"z\": 0.10000000149011612\n"
    "            }\n"
    "        }\n"
    "    ],\n"
    "    \"Children\": [\n"
    "        {\n"
    "            \"Name\": \"Lamp\",\n"
    "            \"Rtti Type\": \"GameObject\"\n"
    "        }\n"
    "    ],\n"
    "    \"Components\": [\n"
    "        {\n"
    "            \"Rtti Type\": \"KeyedComp\",\n"
    "            \"count\": 3,\n"
    "            \"label\": \"bell\"\n"
    "        },\n"
    "        {\n"
    "            \"Rtti Type\": \"RigidBody\",\n"
    "            \"drag\": 0.25,\n"
    "            \"ignoregravity\": false,\n"
    "            \"invmass\": 0.5,\n"
    "            \"rbstate\": 2,\n"
    "            \"restitution\": 0.5\n"
    "        }\n"
    "    ],\n"
    "    \"Name\": \"Buoy\",\n"
    "    \"Rtti Type\": \"GameObject\"\n"
    "}";
}  // namespace

TEST_F(GameObjectFileTest, SavedArchetypeTextAndItsReload) {
  Space* level = MakeSpace();
  GameObject* buoy = MakeObject("Buoy", level);
  auto* bell = Attach<KeyedComp>(buoy, "KeyedComp");
  bell->label = "bell";
  bell->count = 3;
  auto* body = Attach<RigidBody>(buoy, "RigidBody");
  body->m_invMass = 0.5f;
  body->m_drag = 0.25f;
  body->m_restitution = 0.5f;
  // Must come before AddBoundingVolume below, or the buoy would be filed as static and the list
  // check after the load would fail.
  body->m_state = RigidBodyState::Dynamic;
  buoy->AddChild(MakeObject("Lamp", level));
  FakeBox box;
  box.halfSize = {1.0f, 2.0f, 0.1f};
  buoy->AddBoundingVolume(std::make_shared<FakeBox>(box), GHOST, true);

  const std::string path = PathOf("Buoy.json");
  ASSERT_TRUE(buoy->SaveToFile(path));
  EXPECT_EQ(Read(path), kSavedBuoy);

  // Made under another name, so that the check for Buoy proves the name was read from the file.
  GameObject* loaded = MakeObject("before", level);
  ASSERT_TRUE(loaded->LoadFromFile(path));
  EXPECT_EQ(loaded->name, "Buoy");
  ASSERT_EQ(loaded->components.size(), 2u);
  // The volumes stand before the components in the text, so the loader cannot simply follow the
  // order of the keys: it has to read the components first.
  EXPECT_EQ(CollisionSystem::GetInstance().m_dynamicObjects, (std::vector<GameObject*>{buoy, loaded}))
      << "the body's state is read before the first volume files the object";
  auto* loadedBell = loaded->GetComponent<KeyedComp>();
  ASSERT_NE(loadedBell, nullptr);
  EXPECT_EQ(loadedBell->owner, loaded);
  EXPECT_EQ(loadedBell->label, "bell");
  EXPECT_EQ(loadedBell->count, 3);
  // Whoever loads an object has to call InitializeAll on it afterwards.
  EXPECT_EQ(loadedBell->initializeCalls, 0) << "a load does not initialise";
  ASSERT_EQ(loaded->children.size(), 1u);
  EXPECT_EQ(loaded->children[0]->name, "Lamp");
  EXPECT_EQ(loaded->children[0]->parent, loaded);
  EXPECT_EQ(loaded->children[0]->space, level);
  ASSERT_EQ(loaded->boundingVolumes.size(), 1u);
  EXPECT_EQ(loaded->boundingVolumes[0].collisionGroup, GHOST);
  EXPECT_TRUE(loaded->boundingVolumes[0].updatable);
  EXPECT_EQ(loaded->boundingVolumes[0].volume->owner, loaded);
  EXPECT_EQ(dynamic_cast<FakeBox&>(*loaded->boundingVolumes[0].volume).halfSize, box.halfSize);

  const std::string again = PathOf("again.json");
  ASSERT_TRUE(loaded->SaveToFile(again));
  // Saving the loaded object must give the same text again, so nothing is lost or added on the
  // way. The widened 0.1 reads back to the same float and is written alike.
  EXPECT_EQ(Read(again), kSavedBuoy);
}

TEST_F(GameObjectFileTest, StructureOfReadObjects) {
  struct Case {
    const char* name;
    const char* json;
    std::function<void(GameObject&)> check;
  };
  const Case cases[] = {
      {"only a type and a name", R"({"Rtti Type": "GameObject", "Name": "Rock"})",
       [](GameObject& object) {
         EXPECT_EQ(object.name, "Rock");
         EXPECT_TRUE(object.components.empty());
         EXPECT_TRUE(object.children.empty());
         EXPECT_TRUE(object.boundingVolumes.empty());
       }},
      {"no name keeps Unnamed", R"({"Rtti Type": "GameObject"})",
       [](GameObject& object) { EXPECT_EQ(object.name, "Unnamed"); }},
      {"a name that is not a string is ignored", R"({"Name": 5})",
       [](GameObject& object) { EXPECT_EQ(object.name, "Unnamed"); }},
      {"Transform listed twice gives two",
       R"({"Components": [{"Rtti Type": "Transform", "pos": {"x": 1, "y": 0, "z": 0}},
                          {"Rtti Type": "Transform", "pos": {"x": 2, "y": 0, "z": 0}}]})",
       [](GameObject& object) {
         // Reading does not apply the one-per-type rule that AddComponent enforces: both entries
         // are kept, in file order, and both get their owner.
         ASSERT_EQ(object.components.size(), 2u);
         EXPECT_EQ(dynamic_cast<Transform&>(*object.components[0]).position.x, 1.0f);
         EXPECT_EQ(dynamic_cast<Transform&>(*object.components[1]).position.x, 2.0f);
         EXPECT_EQ(object.components[1]->owner, &object);
       }},
      {"a child whose type says Space is a GameObject",
       R"({"Children": [{"Rtti Type": "Space", "Name": "mast", "Children": [{"Name": "flag"}]}]})",
       [](GameObject& object) {
         ASSERT_EQ(object.children.size(), 1u);
         const GameObject* mast = object.children[0];
         // The type written for a child is not used to pick its class, so a space cannot end up
         // inside the tree.
         EXPECT_EQ(GetCleanTypeName(typeid(*mast)), "GameObject");
         EXPECT_EQ(mast->name, "mast");
         EXPECT_EQ(mast->space, object.space);
         ASSERT_EQ(mast->children.size(), 1u);
         EXPECT_EQ(mast->children[0]->name, "flag");
         // Read children join the space of the object that is being read, parent before child,
         // down to the grandchild.
         EXPECT_EQ(Names(object.space->objects), (std::vector<std::string>{"Unnamed", "mast", "flag"}));
       }},
      {"a volume without group and updatable is a solid fixed one", R"({"BVs": [{"Rtti Type": "FakeBox"}]})",
       [](GameObject& object) {
         ASSERT_EQ(object.boundingVolumes.size(), 1u);
         // Without the keys the volume falls back to SOLID and not updatable; the box keeps the
         // default half size of its own class.
         EXPECT_EQ(object.boundingVolumes[0].collisionGroup, SOLID);
         EXPECT_FALSE(object.boundingVolumes[0].updatable);
         EXPECT_EQ(dynamic_cast<FakeBox&>(*object.boundingVolumes[0].volume).halfSize, glm::vec3(0.5f));
         // No body was listed, so the volume files the object as static.
         EXPECT_EQ(CollisionSystem::GetInstance().m_staticObjects, std::vector<GameObject*>{&object});
       }},
      {"a dynamic body read before the volumes files the object as dynamic",
       R"({"BVs": [{"Rtti Type": "FakeBox"}], "Components": [{"Rtti Type": "RigidBody", "rbstate": 2}]})",
       [](GameObject& object) {
         // The volume found the body that was read and did not add a second one.
         EXPECT_EQ(object.components.size(), 1u);
         EXPECT_EQ(CollisionSystem::GetInstance().m_dynamicObjects, std::vector<GameObject*>{&object});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionSystem::GetInstance().ClearLists();
    // A new space for each case, so that the list of names checked above holds just this object
    // and its children.
    GameObject* object = MakeObject("Unnamed", MakeSpace());
    nlohmann::json value = nlohmann::json::parse(c.json);
    object->FromJson(value);
    c.check(*object);
  }
}

TEST_F(GameObjectTest, FittingAddersFitTheTurnedAndScaledMesh) {
  // Stands in for the model mesh: the corners of a cube of half size 1.
  MeshPositionsSource previousSource =
      SetMeshPositionsSource([](const GameObject& object) -> std::optional<std::vector<glm::vec3>> {
    // The name picks the answer, which lets one object below stand for a model without a mesh.
    if (object.name == "no mesh") return std::nullopt;
    std::vector<glm::vec3> corners;
    for (float x : {-1.0f, 1.0f})
      for (float y : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) corners.push_back({x, y, z});
    return corners;
  });
  // Each hull gets its own space and, if asked, a transform that makes the order of scaling and
  // turning visible in the result.
  const auto makeHull = [this](const char* name, bool withTransform) {
    GameObject* hull = MakeObject(name, MakeSpace());
    if (withTransform) {
      auto* transform = Attach<Transform>(hull, "Transform");
      transform->position = {100, 0, 0};  // not applied: volumes are relative to the owner
      transform->rotation = {0, 90, 0};
      transform->scale = {2, 1, 1};
    }
    return hull;
  };

  GameObject* boxed = makeHull("boxed", true);
  boxed->AddAABBFromModel(GHOST);
  ASSERT_EQ(boxed->boundingVolumes.size(), 1u);
  EXPECT_EQ(boxed->boundingVolumes[0].collisionGroup, GHOST);
  EXPECT_FALSE(boxed->boundingVolumes[0].updatable);
  const auto& box = dynamic_cast<AABBVolume&>(*boxed->boundingVolumes[0].volume);
  // Scaling comes first: the corner (1, 1, 1) becomes (2, 1, 1), and the quarter turn about y
  // carries the long side from x to z, giving half sizes of 1, 1 and 2. Turning first would leave
  // the long side on x. The tolerance covers the rounding of the sine and cosine.
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(box.min[axis], glm::vec3(-1, -1, -2)[axis], 1e-5f);
    EXPECT_NEAR(box.max[axis], glm::vec3(1, 1, 2)[axis], 1e-5f);
  }

  GameObject* oriented = makeHull("oriented", true);
  oriented->AddOBBFromModel(SOLID);
  ASSERT_EQ(oriented->boundingVolumes.size(), 1u);
  const auto& obb = dynamic_cast<OBBVolume&>(*oriented->boundingVolumes[0].volume);
  // The turn is already in the fitted points, so the box starts unrotated; storing the 90 degrees
  // as well would apply them twice.
  EXPECT_EQ(obb.rotation, glm::vec3(0.0f));
  EXPECT_NEAR(obb.box.max.z, 2.0f, 1e-5f);

  GameObject* round = makeHull("round", true);
  round->AddSphereFromModel(SOLID);
  ASSERT_EQ(round->boundingVolumes.size(), 1u);
  const auto& sphere = dynamic_cast<SphereVolume&>(*round->boundingVolumes[0].volume);
  // A centre at zero also shows that the position of 100 was left out.
  EXPECT_NEAR(glm::length(sphere.center), 0.0f, 1e-5f);
  // The radius reaches the farthest scaled corner, (2, 1, 1): the root of 4 + 1 + 1, about 2.45.
  // Turning does not change that length.
  EXPECT_NEAR(sphere.radius, std::sqrt(6.0f), 1e-5f);

  GameObject* hulled = makeHull("hulled", true);
  // This adder takes a mesh path, unlike the three above, so its shape is not compared; the checks
  // cover the owner and the group.
  hulled->AddConvexPolygonFromModel("data/meshes/cube.obj", FLOATER);
  ASSERT_EQ(hulled->boundingVolumes.size(), 1u);
  EXPECT_EQ(hulled->boundingVolumes[0].volume->owner, hulled);
  EXPECT_EQ(hulled->boundingVolumes[0].collisionGroup, FLOATER);

  // Each of the two lacks one thing: this hull has mesh points but no transform, the next a
  // transform but no mesh. In both cases the adder must leave the object without a volume.
  GameObject* bare = makeHull("bare", false);
  bare->AddAABBFromModel(SOLID);
  GameObject* meshless = makeHull("no mesh", true);
  meshless->AddSphereFromModel(SOLID);
  EXPECT_TRUE(bare->boundingVolumes.empty()) << "no Transform, no volume";
  EXPECT_TRUE(meshless->boundingVolumes.empty()) << "no mesh, no volume";

  // The source is shared by the whole process, so the one saved at the start goes back for the
  // tests that follow.
  SetMeshPositionsSource(std::move(previousSource));
}
