/*
 * Covers the Scene singleton: setting up, finding and destroying spaces, then loading a whole
 * scene file and saving it again. The first tests build spaces and objects by hand and call
 * Initialize themselves. The file tests use a second fixture that hooks a key section and a
 * preload function into the scene and records their calls in m_order. As the scene outlives each
 * test, whatever a test hooks into it has to be taken out again.
 */
#include "Composition/Scene.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/ObjectModelFixture.h"
#include "support/SceneFileFixture.h"

using SceneTest = ObjectModelTest;

TEST_F(SceneTest, InitializeWithoutSpacesMakesTheLevelSpace) {
  Scene& scene = Scene::GetInstance();
  scene.Initialize();
  ASSERT_EQ(scene.spaces.size(), 1u);
  EXPECT_EQ(scene.spaces[0]->name, "level");
  EXPECT_EQ(scene.name, "New scene");
  EXPECT_EQ(scene.FindSpace("level"), scene.spaces[0]);

  scene.name = "Harbour";
  // A space exists by now, so this call neither adds another nor sets the name back to "New
  // scene".
  scene.Initialize();
  EXPECT_EQ(scene.spaces.size(), 1u);
  EXPECT_EQ(scene.name, "Harbour");
}

TEST_F(SceneTest, InitializeRunsEachComponentOnceParentsFirstAndSkipsObjectsMadeMeanwhile) {
  Space* level = MakeSpace();
  std::vector<std::string> order;
  // Builds a callback that appends the given label. It refers to the local order vector, so the
  // callbacks may run only while this test's locals are alive.
  const auto record = [&order](const char* label) { return [&order, label](ScriptedLogic&) { order.push_back(label); }; };

  GameObject* mast = MakeObject("mast", level);  // listed before its parent
  GameObject* ship = MakeObject("ship", level);
  ship->AddChild(mast);
  Attach<ScriptedLogic>(mast, "ScriptedLogic")->onInitialize = record("mast");
  auto* hull = Attach<ScriptedLogic>(ship, "ScriptedLogic");
  hull->onInitialize = [&](ScriptedLogic&) {
    order.push_back("ship");
    // A part object made during initialisation is initialised by whoever made it, not by this walk.
    GameObject* part = MakeObject("part", level);
    Attach<ScriptedLogic>(part, "ScriptedLogic")->onInitialize = record("part");
  };

  Scene::GetInstance().Initialize();
  // Depth in the object tree decides the order, not the position in the list: mast is listed first
  // but waits for its parent. "part" joins the space during the walk and must not appear.
  EXPECT_EQ(order, (std::vector<std::string>{"ship", "mast"}));
}

TEST_F(SceneTest, FindSpaceReturnsTheFirstOfTwoWithOneName) {
  Space* first = MakeSpace("level");
  MakeSpace("level");
  EXPECT_EQ(Scene::GetInstance().FindSpace("level"), first);
  // The whole name has to match; a prefix is not enough.
  EXPECT_EQ(Scene::GetInstance().FindSpace("lev"), nullptr);
}

TEST_F(SceneTest, DestroySpacesKeepsNameAndPreloadListButClearEmptiesThem) {
  Scene& scene = Scene::GetInstance();
  scene.name = "Reef";
  // Stands for the data that DestroySpaces must leave alone and Clear must drop.
  scene.preloadResources["Mesh"] = {"data/meshes/cube.obj"};
  MakeObject("rock", MakeSpace());
  scene.DestroySpaces();
  EXPECT_TRUE(scene.spaces.empty());
  EXPECT_EQ(scene.FindSpace("level"), nullptr);
  EXPECT_EQ(scene.name, "Reef");
  EXPECT_EQ(scene.preloadResources.size(), 1u);
  scene.DestroySpaces();  // already empty

  MakeSpace();
  scene.Clear();
  EXPECT_TRUE(scene.spaces.empty());
  EXPECT_TRUE(scene.preloadResources.empty());
}

namespace {
// A scene in the form the game saves it: two spaces, objects with children, components and volumes,
// a preload list and the keys of one other part of the game ("Sea_Scale").
const char* const kHarbourScene = R"({
    "Name": "Harbour",
    "Resources to preload": [
        {"Resources": ["data/meshes/cube.obj", "data/meshes/boat.obj"], "Typename": "Mesh"},
        {"Resources": ["data/sfx/bell.wav"], "Typename": "Sound"}
    ],
    "Rtti Type": "Scene",
    "Sea_Scale": 2.5,
    "Spaces": [
        {
            "GameObjects": [
                {
                    "BVs": [{"Collision group": 2, "Rtti Type": "FakeBox", "Updatable": false,
                             "halfSize": {"x": 10.0, "y": 1.0, "z": 10.0}}],
                    "Children": [
                        {"Children": [{"Name": "flag", "Rtti Type": "GameObject"}],
                         "Components": [{"Rtti Type": "KeyedComp", "count": 2, "label": "mast"}],
                         "Name": "mast", "Rtti Type": "GameObject"}
                    ],
                    "Components": [{"Rtti Type": "KeyedComp", "count": 1, "label": "hull"},
                                   {"Rtti Type": "KeyedComp", "count": 5, "label": "second"},
                                   {"Rtti Type": "RigidBody", "drag": 0.5, "ignoregravity": true,
                                    "invmass": 0.0, "rbstate": 0, "restitution": 0.25},
                                   {"Rtti Type": "Transform", "pos": {"x": 1.0, "y": -2.0, "z": 3.5},
                                    "rot": {"x": 0.0, "y": 90.0, "z": 0.0}, "scale": {"x": 1.0, "y": 1.0, "z": 2.0}}],
                    "Name": "ship",
                    "Rtti Type": "GameObject"
                },
                {"Name": "rock", "Rtti Type": "GameObject"}
            ],
            "Name": "level",
            "Rtti Type": "Space"
        },
        {"Name": "menu", "Rtti Type": "Space"}
    ]
})";
}  // namespace

// Loads scene files with hooks that log their calls, so a test can check the order of preloading,
// key reading and building spaces.
class SceneFileLoadTest : public SceneFileTest {
 public:
  void SetUp() override {
    SceneFileTest::SetUp();
    // The first function reads the section's keys from the top level of the file, the second
    // writes them when the scene is saved.
    Scene::GetInstance().SetKeySection(
        "FakeSea",
        [this](nlohmann::json& topLevel) {
          // Notes the scene's state at the moment of the call. "Harbour and 0 spaces" shows that
          // the name is already read and no space has been built yet.
          m_order.push_back("sea read with name " + Scene::GetInstance().name + " and " +
                            std::to_string(Scene::GetInstance().spaces.size()) + " spaces");
          ReadFloat(topLevel["Sea_Scale"], m_seaScale);
        },
        [this](nlohmann::json& topLevel) { topLevel["Sea_Scale"] = m_seaScale; });
    // Called with the type name and one path at a time, so the three paths in the sample scene
    // give three entries.
    Scene::GetInstance().SetPreloadFunction([this](const std::string& typeName, const std::string& path) {
      m_order.push_back(typeName + " " + path);
    });
  }
  // Both hooks capture this fixture, so they must be gone before it is destroyed. The preload list
  // is emptied separately because destroying the spaces does not touch it.
  void TearDown() override {
    Scene::GetInstance().RemoveKeySection("FakeSea");
    Scene::GetInstance().SetPreloadFunction(nullptr);
    Scene::GetInstance().preloadResources.clear();
    SceneFileTest::TearDown();
  }

  std::vector<std::string> m_order;
  float m_seaScale = 1.0f;
};

TEST_F(SceneFileLoadTest, FixtureSceneLoadsInOrderAndSavesBackEqual) {
  Scene& scene = Scene::GetInstance();
  const std::string path = Write("Harbour.json", kHarbourScene);
  ASSERT_TRUE(scene.LoadFromFile(path));

  // Resources come first, in file order, and the section's keys follow.
  EXPECT_EQ(m_order, (std::vector<std::string>{"Mesh data/meshes/cube.obj", "Mesh data/meshes/boat.obj",
                                                "Sound data/sfx/bell.wav", "sea read with name Harbour and 0 spaces"}));
  EXPECT_EQ(m_seaScale, 2.5f);
  EXPECT_EQ(scene.name, "Harbour");
  ASSERT_EQ(scene.spaces.size(), 2u);
  Space* level = scene.FindSpace("level");
  ASSERT_NE(level, nullptr);
  // The space keeps one flat list with children included, depth first: ship, its child mast,
  // mast's child flag, then rock.
  EXPECT_EQ(Names(level->objects), (std::vector<std::string>{"ship", "mast", "flag", "rock"}));
  // Goes through nested objects as well, so mast's component must have been initialised exactly
  // once, like the two on the ship.
  for (GameObject* object : level->objects)
    for (IComp* component : object->components)
      if (auto* keyed = dynamic_cast<KeyedComp*>(component)) {
        EXPECT_EQ(keyed->initializeCalls, 1) << object->name;
      }
  // The ship, first in the list, has the scene's only volume, so it must be the one static object
  // and be registered once.
  EXPECT_EQ(CollisionSystem::GetInstance().m_staticObjects, std::vector<GameObject*>{level->objects[0]});

  const std::string savedPath = PathOf("saved.json");
  ASSERT_TRUE(scene.SaveToFile(savedPath));
  // Comparing parsed values ignores layout and key order but not extra keys. rock has just a name
  // and a type in the source, so empty lists of children or components must not be written for it.
  EXPECT_EQ(nlohmann::json::parse(Read(savedPath)), nlohmann::json::parse(kHarbourScene));
}

TEST_F(SceneFileLoadTest, FileWithoutSpacesGivesOneLevelSpaceAndTheNameNewScene) {
  Scene& scene = Scene::GetInstance();
  // The file's name does not survive: with no spaces to load, the scene gets the default "level"
  // space and is renamed, as with Initialize on an empty scene.
  ASSERT_TRUE(scene.LoadFromFile(Write("Bare.json", R"({"Rtti Type": "Scene", "Name": "Bare"})")));
  ASSERT_EQ(scene.spaces.size(), 1u);
  EXPECT_EQ(scene.spaces[0]->name, "level");
  EXPECT_EQ(scene.name, "New scene");

  nlohmann::json saved;
  scene.ToJson(saved);
  EXPECT_FALSE(saved.contains("Resources to preload")) << "an empty preload list is not written";
}

TEST_F(SceneFileLoadTest, BrokenScenesAreReportedWithTheirPath) {
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  // The messages are fragments searched for anywhere in the error, which itself must begin with
  // the file's path. The Kraken case puts the bad component in a child object, so the error has to
  // travel up through several nested levels.
  const Case cases[] = {
      {"bad JSON", R"({"Spaces": [)", "parse error"},
      {"wrong type for Spaces", R"({"Spaces": {"Name": "level"}})", "\"Spaces\" must be an array, but is object"},
      {"wrong type for GameObjects", R"({"Spaces": [{"GameObjects": "ship"}]})",
       "\"GameObjects\" must be an array, but is string"},
      {"a preload path that is no string", R"({"Resources to preload": [{"Typename": "Mesh", "Resources": [3]}]})",
       "a \"Resources\" path must be a string, but is number"},
      {"unknown component deep in a space",
       R"({"Spaces": [{"GameObjects": [{"Children": [{"Components": [{"Rtti Type": "Kraken"}]}]}]}]})",
       "unknown component type \"Kraken\""},
      {"a top level that is no object", R"([1, 2])", "cannot use operator[] with a string argument with array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("Broken.json", c.text);
    LogCapture log;
    const FileResult result = Scene::GetInstance().LoadFromFile(path);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.error.rfind(path + ": ", 0), 0u) << result.error;
    EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    EXPECT_TRUE(log.Contains(result.error, LogLevel::Error));
    // Removes whatever spaces the failed load left behind, so that the next case starts without
    // any.
    Scene::GetInstance().DestroySpaces();
  }
}

TEST_F(SceneFileLoadTest, KeySectionSetAgainIsReplacedInPlace) {
  Scene& scene = Scene::GetInstance();
  // Both writers use the same key under one section name, so the saved number tells whose function
  // was in effect: 2 belongs to the second.
  scene.SetKeySection(
      "Camera", [](nlohmann::json&) {}, [](nlohmann::json& topLevel) { topLevel["Camera_TurnSpeed"] = 1; });
  scene.SetKeySection(
      "Camera", [](nlohmann::json&) {}, [](nlohmann::json& topLevel) { topLevel["Camera_TurnSpeed"] = 2; });
  nlohmann::json saved;
  scene.ToJson(saved);
  // Taken out before the checks; the saved JSON already holds the result, and the section would
  // otherwise stay in the shared scene.
  scene.RemoveKeySection("Camera");
  EXPECT_EQ(saved["Camera_TurnSpeed"], 2);
  // No file was loaded in this test, so the fixture's section writes its starting value of 1.
  EXPECT_EQ(saved["Sea_Scale"], 1.0f);
}
