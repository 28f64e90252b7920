#include "Composition/Scene.h"

#include <gtest/gtest.h>

#include "support/ObjectModelFixture.h"

using SceneTest = ObjectModelTest;

TEST_F(SceneTest, InitializeWithoutSpacesMakesTheLevelSpace) {
  Scene& scene = Scene::GetInstance();
  scene.Initialize();
  ASSERT_EQ(scene.spaces.size(), 1u);
  EXPECT_EQ(scene.spaces[0]->name, "level");
  EXPECT_EQ(scene.name, "New scene");
  EXPECT_EQ(scene.FindSpace("level"), scene.spaces[0]);

  scene.name = "Harbour";
  scene.Initialize();
  EXPECT_EQ(scene.spaces.size(), 1u);
  EXPECT_EQ(scene.name, "Harbour");
}

TEST_F(SceneTest, InitializeRunsEachComponentOnceParentsFirstAndSkipsObjectsMadeMeanwhile) {
  Space* level = MakeSpace();
  std::vector<std::string> order;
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
  EXPECT_EQ(order, (std::vector<std::string>{"ship", "mast"}));
}

TEST_F(SceneTest, FindSpaceReturnsTheFirstOfTwoWithOneName) {
  Space* first = MakeSpace("level");
  MakeSpace("level");
  EXPECT_EQ(Scene::GetInstance().FindSpace("level"), first);
  EXPECT_EQ(Scene::GetInstance().FindSpace("lev"), nullptr);
}

TEST_F(SceneTest, DestroySpacesKeepsNameAndPreloadListButClearEmptiesThem) {
  Scene& scene = Scene::GetInstance();
  scene.name = "Reef";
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
