/*
 * Opens shipped scenes and archetypes with the engine, saves them to a scratch folder and compares
 * the saved text with the original. The first two tests list the data folders at run time, so a
 * file added there is covered without a change here. The last test opens ten ship archetypes by
 * name and checks their component order, intro curve, child object and collision groups. Importers
 * are registered once for the suite, and each test is skipped when no GL context can be had. The
 * data paths are relative, so the working directory must be the one that holds the data folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Composition/GameObject.h"
#include "Composition/IComp.h"
#include "Core/TypeName.h"
#include "Composition/Scene.h"
#include "Math/BezierCurveComp.h"
#include "Resources/ResourceMgr.h"
#include "support/GlContext.h"
#include "support/ObjectModelFixture.h"
#include "support/SceneKeySections.h"
#include "support/ScratchFolder.h"
#include "support/ShippedImporters.h"

namespace {
// The .json files of a data folder, in name order.
std::vector<std::string> JsonFilesIn(const std::string& folder) {
  std::vector<std::string> paths;
  // directory_iterator throws on a missing folder. An empty list lets the calling test fail on its
  // own check instead.
  if (!std::filesystem::is_directory(folder)) return paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".json") paths.push_back(entry.path().string());
  // The iterator gives entries in an unspecified order, so sorting keeps the order of failures the
  // same on each machine.
  std::sort(paths.begin(), paths.end());
  return paths;
}

// "" when the texts are equal, else the line where they first differ in both.
std::string FirstDifference(const std::string& saved, const std::string& shipped) {
  if (saved == shipped) return "";
  // Stops at the first differing byte, or at the end of the shorter text when one is a prefix of
  // the other.
  size_t at = 0;
  while (at < saved.size() && at < shipped.size() && saved[at] == shipped[at]) ++at;
  const auto lineAround = [at](const std::string& text) {
    // The search starts one before the difference, so that a difference at a line break reports
    // the line it ends and not the next one. For "ab\ncd" against "ab\ncX" the difference is at 4,
    // the break is found at 2, and the lines shown are "cd" and "cX".
    const size_t begin = text.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = begin == std::string::npos ? 0 : begin + 1;
    // On a last line without a break, find returns npos, and the length stays large enough for
    // substr to run to the end.
    return text.substr(from, text.find('\n', at) - from);
  };
  return "saved \"" + lineAround(saved) + "\" where the file has \"" + lineAround(shipped) +
         "\"; run the generators in tools/scenes/";
}

// Every shipped file comes back byte for byte when the engine opens and saves it, so opening and saving a
// file unchanged (as the editor does) leaves the repository clean.
class ShippedFilesTest : public ObjectModelTest {
 public:
  // Models keep their draw settings only with their mesh loaded, which takes a GL context.
  static void SetUpTestSuite() {
    // This static function hides the one of the base class, so the base setup has to be called
    // explicitly.
    ObjectModelTest::SetUpTestSuite();
    RegisterShippedImporters();
  }
  void SetUp() override {
    if (!GlContext::Acquire()) GTEST_SKIP() << "no display with an OpenGL 4.4 core context";
  }

 protected:
  ScratchFolder m_folder;
};

TEST_F(ShippedFilesTest, EveryScenePlaysBackByteForByte) {
  const std::vector<std::string> scenes = JsonFilesIn("data/scenes");
  // Without this check a wrong working directory would give an empty list and a test that passes
  // without opening a file.
  ASSERT_FALSE(scenes.empty());
  for (const std::string& path : scenes) {
    SCOPED_TRACE(path);
    SceneKeySections sections;
    Scene& scene = Scene::GetInstance();
    ASSERT_TRUE(scene.LoadFromFile(path).Ok());
    const std::string saved = m_folder.File("resaved.json");
    ASSERT_TRUE(scene.SaveToFile(saved).Ok());
    EXPECT_EQ(FirstDifference(ScratchFolder::Read(saved), ScratchFolder::Read(path)), "");
    // The scene is a singleton, so what this file loaded has to go before the next one is opened.
    scene.DestroySpaces();
    scene.Clear();
  }
}

TEST_F(ShippedFilesTest, EveryArchetypePlaysBackByteForByte) {
  const std::vector<std::string> archetypes = JsonFilesIn("data/archetypes");
  ASSERT_FALSE(archetypes.empty());
  for (const std::string& path : archetypes) {
    SCOPED_TRACE(path);
    // A new object for each file keeps the contents of the previous archetype out of this save.
    GameObject* object = MakeObject("Loaded");
    ASSERT_TRUE(object->LoadFromFile(path).Ok());
    const std::string saved = m_folder.File("resaved.json");
    ASSERT_TRUE(object->SaveToFile(saved).Ok());
    EXPECT_EQ(FirstDifference(ScratchFolder::Read(saved), ScratchFolder::Read(path)), "");
  }
}

TEST_F(ShippedFilesTest, ShipArchetypesCarryTheMatchComponentsInOrderAndACupWithoutVolume) {
  // Each ship and the components of its type, after the ship state.
  const struct {
    const char* ship;
    std::vector<std::string> types;
  } ships[] = {{"Galleon", {"Galleon"}},
               {"PhantomGalleon", {"PhantomGalleon"}},
               {"Frigate", {"Frigate"}},
               {"Trirreme", {"FastShip", "BarrelShooting"}},
               {"Junk", {"Junk"}}};
  for (const auto& [ship, types] : ships) {
    // Five ships in two variants make ten files, for example Galleon.json and
    // GalleonNetworking.json.
    for (const std::string variant : {"", "Networking"}) {
      const std::string path = std::string("data/archetypes/") + ship + variant + ".json";
      SCOPED_TRACE(path);
      GameObject* object = MakeObject("Loaded");
      ASSERT_TRUE(object->LoadFromFile(path).Ok());
      std::vector<std::string> order;
      // typeid of the dereferenced pointer names the concrete component type rather than IComp.
      for (const IComp* component : object->components) order.push_back(GetCleanTypeName(typeid(*component)));
      const std::string steering = variant.empty() ? "BoatMovement" : "BoatMovementNetworking";
      std::vector<std::string> expected = {"Transform",    "RigidBody",  "Model",           "CollisionListener",
                                           "SoundEmitter", steering,     "BoatStats",       "HUDOwner",
                                           "MatchIntro",   "BezierCurveComp", "BoatLifebar", "ParticleSystem",
                                           "BoatParticles"};
      // Index 7 is the place just after BoatStats. For the Trirreme, FastShip lands at 7 and
      // BarrelShooting at 8, which moves HUDOwner to 9.
      expected.insert(expected.begin() + 7, types.begin(), types.end());
      // Only a ship steered on this machine can be paused.
      if (variant.empty()) expected.push_back("PauseMenu");
      EXPECT_EQ(order, expected);
      // The intro needs a path to fly.
      const BezierCurveComp* curve = object->GetComponent<BezierCurveComp>();
      ASSERT_NE(curve, nullptr);
      EXPECT_GE(curve->controlPoints.size(), 2u);
      // Has to stop the test on failure, because front() on an empty list is undefined.
      ASSERT_EQ(object->children.size(), 1u);
      EXPECT_EQ(object->children.front()->name, "Billboard");
      EXPECT_TRUE(object->children.front()->boundingVolumes.empty());
      std::vector<int> groups;
      for (const BoundingVolumeEntry& entry : object->boundingVolumes) groups.push_back(entry.collisionGroup);
      // Compares order and count as well: one SOLID volume first, then one FLOATER, and no third.
      EXPECT_EQ(groups, (std::vector<int>{SOLID, FLOATER}));
    }
  }
}
}  // namespace
