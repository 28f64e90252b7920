/*
 * Exercises the sea and sky settings without checking a picture: reading them from scene JSON,
 * writing them back, and what a read does to the wave grid and to the water volume in the
 * collision system. Most tests load kSceneKeys or a few keys through FromJson and then inspect
 * fields, the grid size or the registered shapes. Scene and CollisionSystem are shared between
 * tests, so key sections and static shapes have to be taken out again before their owner goes.
 */
#include "Graphics/SeaAndSky.h"

#include "Composition/Scene.h"
#include "Physics/CollisionSystem.h"
#include "support/ObjectModelFixture.h"
#include "support/ScratchFolder.h"

namespace {
// A fresh instance per test, with no scene or collision state left behind.
class SeaAndSkyTest : public ObjectModelTest {
 protected:
  // Adds 1 for a static shape in the WATER group and 0 for another, so a duplicate registration
  // shows as 2.
  static std::size_t WaterShapes() {
    std::size_t count = 0;
    for (const StaticShape& entry : CollisionSystem::GetInstance().m_staticShapes) count += entry.group == WATER;
    return count;
  }

  SeaAndSky sea;
};

// Both shininess keys hold 48 because one field is saved under both names; different values would
// not survive the round trip. Name belongs to the scene and is not written by the sea.
const nlohmann::json kSceneKeys = nlohmann::json::parse(R"({
  "Name": "Level_Test.json",
  "Wave_LightPosition": {"x": 500.0, "y": 80.0, "z": -20.0},
  "Wave_Ambient": {"x": 0.9, "y": 0.8, "z": 0.7},
  "color": {"x": 0.3, "y": 0.25, "z": 0.2},
  "specular": {"x": 0.5, "y": 0.5, "z": 0.4},
  "target": {"x": 1.0, "y": -2.0, "z": 3.0},
  "shininess": 48,
  "Wave_Scale": {"x": 10.0, "y": 12.0, "z": 10.0},
  "Wave_Shininess": 48,
  "watercolour": {"x": 0.1, "y": 0.4, "z": 0.6},
  "ambientStrength": 0.25,
  "diffuseStrength": 0.5,
  "specularStrength": 0.75,
  "Sea_Scale": {"x": 150.0, "y": 250.0},
  "Sea_Precision": true,
  "Sea_WindSpeed": 6.5,
  "Sea_Amplitude": 0.125,
  "exposure": 2.5,
  "Sky_CubeMap": "data/textures/cubemaps/sky_",
  "reflectivity": 0.4,
  "clarity": 0.8,
  "colourness": 0.6
})");
}  // namespace

TEST_F(SeaAndSkyTest, SceneKeysLoadAndSaveBackEqual) {
  sea.FromJson(kSceneKeys);
  nlohmann::json saved;
  sea.ToJson(saved);
  nlohmann::json expected = kSceneKeys;
  expected.erase("Name");
  // With Name out, equal sizes together with the contains check below mean that the two key sets
  // are the same.
  ASSERT_EQ(saved.size(), expected.size());
  for (const auto& [key, value] : expected.items()) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(saved.contains(key));
    // JSON numbers are doubles while the sea keeps floats, so 0.3 comes back slightly changed.
    // Decimals are therefore compared as floats and the other values exactly.
    if (value.is_object()) {
      for (const auto& [axis, number] : value.items())
        EXPECT_FLOAT_EQ(saved[key][axis].get<float>(), number.get<float>()) << axis;
    } else if (value.is_number_float()) {
      EXPECT_FLOAT_EQ(saved[key].get<float>(), value.get<float>());
    } else {
      EXPECT_EQ(saved[key], value);
    }
  }
  EXPECT_EQ(sea.seaGrid->size, 256);
}

// With 16 and 64 in the input the field becomes 64, and saving writes 64 under both keys, so the
// 16 is not kept.
TEST_F(SeaAndSkyTest, WaveShininessWinsAndIsSavedUnderBothKeys) {
  sea.FromJson(nlohmann::json{{"shininess", 16}, {"Wave_Shininess", 64}});
  EXPECT_EQ(sea.shininess, 64u);
  nlohmann::json saved;
  sea.ToJson(saved);
  EXPECT_EQ(saved["shininess"], 64);
  EXPECT_EQ(saved["Wave_Shininess"], 64);
}

TEST_F(SeaAndSkyTest, MissingKeysKeepThePreviousScenesValues) {
  sea.FromJson(kSceneKeys);
  // Sea_Precision false takes the grid from 256 to 64 points a side, while gridLengths, which this
  // read does not mention, stays at (150, 250).
  sea.FromJson(nlohmann::json{{"exposure", 1.5}, {"Sea_Precision", false}});
  EXPECT_EQ(sea.exposure, 1.5f);
  EXPECT_EQ(sea.cubeMapPrefix, "data/textures/cubemaps/sky_");
  EXPECT_EQ(sea.gridLengths, glm::vec2(150.0f, 250.0f));
  EXPECT_EQ(sea.shininess, 48u);
  EXPECT_EQ(sea.seaGrid->size, 64);
}

// The volume reaches out on both sides of the origin: 3 * 200 = 600 gives x and z from -600 to
// 600, while y runs from -1000 to -3. The last check uses unequal lengths to show that the second
// one goes to z: 3 * 20 = 60.
TEST_F(SeaAndSkyTest, TheWaterVolumeLiesBelowTheSeaOverThreeTimesTheGridLengths) {
  sea.FromJson(nlohmann::json{{"Sea_Scale", {{"x", 200.0}, {"y", 200.0}}}});
  ASSERT_TRUE(sea.waterVolume);
  EXPECT_EQ(sea.waterVolume->min, glm::vec3(-600.0f, -1000.0f, -600.0f));
  EXPECT_EQ(sea.waterVolume->max, glm::vec3(600.0f, -3.0f, 600.0f));
  EXPECT_EQ(SeaAndSky::WaterVolumeFor({10.0f, 20.0f}).max, glm::vec3(30.0f, -3.0f, 60.0f));
}

TEST_F(SeaAndSkyTest, EachSceneLoadLeavesExactlyOneWaterShape) {
  const AABB* first = nullptr;
  for (int scene = 0; scene < 3; ++scene) {
    SCOPED_TRACE(scene);
    CollisionSystem::GetInstance().ClearLists();  // every change of game state empties the lists
    // The volume survives the emptied lists, so a read has to list it again even when it already
    // exists.
    sea.FromJson(kSceneKeys);
    sea.FromJson(kSceneKeys);  // and a second read in the same state does not add another
    EXPECT_EQ(WaterShapes(), 1u);
    // The collision list holds the address of the sea's own volume, so the volume must not move in
    // memory while it is listed.
    EXPECT_EQ(CollisionSystem::GetInstance().m_staticShapes.front().shape, sea.waterVolume.get());
    if (!first) first = sea.waterVolume.get();
    EXPECT_EQ(sea.waterVolume.get(), first);  // kept, only moved
  }
}

TEST_F(SeaAndSkyTest, ADestroyedInstanceLeavesNoWaterShapeBehind) {
  {
    // The fixture's sea has built nothing here, so the counted shape is this instance's.
    // Destruction has to unlist it, or the list would keep a pointer to a freed volume.
    SeaAndSky other;
    other.BuildSea(false, {100.0f, 100.0f});
    EXPECT_EQ(WaterShapes(), 1u);
  }
  EXPECT_EQ(WaterShapes(), 0u);
}

TEST_F(SeaAndSkyTest, InitializeBuildsTheSmallGridWhateverTheQuality) {
  // Set beforehand to show that Initialize turns it off and builds 64 points a side instead of
  // 256.
  sea.highQuality = true;
  sea.Initialize({200.0f, 200.0f}, "data/textures/cubemaps/sky_");
  EXPECT_EQ(sea.seaGrid->size, 64);
  EXPECT_FALSE(sea.highQuality);
  EXPECT_EQ(sea.windSpeed, 5.0f);
  EXPECT_FLOAT_EQ(sea.amplitude, 3e-7f);
  EXPECT_EQ(sea.cubeMapPrefix, "data/textures/cubemaps/sky_");
}

TEST_F(SeaAndSkyTest, AWronglyTypedKeyIsATypeErrorThatLeavesTheSeaAsItWas) {
  sea.FromJson(kSceneKeys);
  const SeaGrid* grid = sea.seaGrid.get();
  // Sea_Precision is valid while exposure is a string. Applying keys as they are read could shrink
  // the grid before the failure; the unchanged grid pointer and exposure show that neither key
  // took effect.
  EXPECT_THROW(sea.FromJson(nlohmann::json{{"Sea_Precision", false}, {"exposure", "3"}}), nlohmann::json::type_error);
  EXPECT_EQ(sea.seaGrid.get(), grid);
  EXPECT_EQ(sea.exposure, 2.5f);
}

TEST_F(SeaAndSkyTest, TheSceneReadsAndWritesTheKeysThroughItsTopLevelObject) {
  Scene& scene = Scene::GetInstance();
  SceneLighting lighting;
  sea.RegisterSceneKeys(scene, lighting);
  nlohmann::json file = kSceneKeys;
  file["Spaces"] = nlohmann::json::array();
  scene.FromJson(file);
  EXPECT_EQ(sea.lightPosition, glm::vec3(500.0f, 80.0f, -20.0f));
  EXPECT_EQ(sea.seaGrid->size, 256);
  EXPECT_EQ(lighting.lightPosition, glm::vec3(500.0f, 80.0f, -20.0f));  // the scene pass lights with it
  EXPECT_EQ(lighting.shininess, 48u);
  EXPECT_EQ(lighting.exposure, 2.5f);
  nlohmann::json saved;
  scene.ToJson(saved);
  // The scene outlives sea and lighting, so their section is removed first. This comes ahead of
  // the loop because a failing ASSERT returns from the test at once.
  scene.RemoveKeySection("SeaAndSky");
  for (const auto& [key, value] : kSceneKeys.items()) {
    SCOPED_TRACE(key);
    if (key == "Name") continue;  // the scene's own key
    ASSERT_TRUE(saved.contains(key));
    if (value.is_object())
      for (const auto& [axis, number] : value.items()) EXPECT_FLOAT_EQ(saved[key][axis].get<float>(), number.get<float>());
    else if (value.is_number_float())
      EXPECT_FLOAT_EQ(saved[key].get<float>(), value.get<float>());
    else
      EXPECT_EQ(saved[key], value);
  }
}

// A sky set with a face missing is refused with a line naming the face, keeping the prefix and so the sky;
// once the face is there the set is taken.
TEST_F(SeaAndSkyTest, ASkySetWithAMissingFaceKeepsTheOldSky) {
  ScratchFolder folder;
  // Face files carry the numbers 0 to 5 after the prefix; leaving out 3 makes an otherwise
  // complete set.
  for (int face = 0; face < 6; ++face) {
    if (face == 3) continue;
    const std::string name = "night_" + std::to_string(face) + ".png";
    std::filesystem::copy_file("data/textures/cubemaps/" + name, folder.File(name));
  }
  sea.cubeMapPrefix = "data/textures/cubemaps/sky_";
  const std::vector<std::string> problems = sea.ChangeCubeMap(folder.Path() + "night_");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("night_3.png"), std::string::npos) << problems[0];
  EXPECT_EQ(sea.cubeMapPrefix, "data/textures/cubemaps/sky_");

  std::filesystem::copy_file("data/textures/cubemaps/night_3.png", folder.File("night_3.png"));
  EXPECT_TRUE(sea.ChangeCubeMap(folder.Path() + "night_").empty());
  EXPECT_EQ(sea.cubeMapPrefix, folder.Path() + "night_");
}
