/*
 * Drives EditorLevel through Initialize and Update on scene files in a scene folder, with F5 as
 * the only input. The outcome is read from the file on disk, the log and the level that is pending
 * afterwards. F5 leads on to a level of the same name unless a save was tried and failed; a new
 * scene and one that did not load go on without being saved.
 */
#include "Core/EditorLevel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Core/Level.h"
#include "support/LogCapture.h"
#include "support/SceneFolderFixture.h"

namespace {
using EditorLevelTest = SceneFolderTest;

// Reads in binary so that files compare byte for byte. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST_F(EditorLevelTest, ANewSceneStartsWithOneLevelSpaceAndF5PlaysItWithoutSaving) {
  EditorLevel editor(EditorLevel::kNewScene);
  editor.Initialize();
  ASSERT_EQ(Scene::GetInstance().spaces.size(), 1u);
  EXPECT_EQ(Scene::GetInstance().spaces[0]->name, "level");
  EXPECT_EQ(Scene::GetInstance().name, "New scene");

  PressF5();
  editor.Update();

  EXPECT_FALSE(std::filesystem::exists("data/scenes/None"));
  ASSERT_NE(Pending(), nullptr);
  EXPECT_NE(dynamic_cast<Level*>(Pending()), nullptr);
  EXPECT_EQ(Pending()->name, "None");
}

TEST_F(EditorLevelTest, F5SavesTheLoadedSceneToItsFileAndPlaysIt) {
  const std::string path = WriteScene("Harbour.json", "{ \"Name\" : \"Harbour\" }");
  EditorLevel editor("Harbour.json");
  editor.Initialize();

  PressF5();
  editor.Update();

  // The file now holds exactly what saving the scene writes.
  Scene::GetInstance().SaveToFile("expected.json");
  EXPECT_EQ(ReadFile(path), ReadFile("expected.json"));
  ASSERT_NE(Pending(), nullptr);
  EXPECT_NE(dynamic_cast<Level*>(Pending()), nullptr);
  EXPECT_EQ(Pending()->name, "Harbour.json");
}

TEST_F(EditorLevelTest, ASceneThatFailedToLoadIsNeverSavedOverItsFile) {
  // The array is never closed, so parsing fails. Saving after that would replace the file's text
  // with whatever the scene holds.
  const std::string broken = "{ \"Spaces\": [ ";
  const std::string path = WriteScene("Reef.json", broken);
  LogCapture log;
  EditorLevel editor("Reef.json");
  editor.Initialize();
  EXPECT_TRUE(log.Contains("data/scenes/Reef.json", LogLevel::Error));

  PressF5();
  editor.Update();

  EXPECT_EQ(ReadFile(path), broken);
  ASSERT_NE(Pending(), nullptr);
  EXPECT_EQ(Pending()->name, "Reef.json");
}

TEST_F(EditorLevelTest, AFailedSaveKeepsTheEditorOpen) {
  const std::string path = WriteScene("Harbour.json", "{}");
  // The save writes beside the file first; a folder in that place makes the write fail.
  std::filesystem::create_directory(path + ".tmp");
  EditorLevel editor("Harbour.json");
  editor.Initialize();
  // Capturing starts after Initialize, so the message found below comes from the save and not from
  // loading.
  LogCapture log;

  PressF5();
  editor.Update();

  EXPECT_EQ(Pending(), nullptr);
  EXPECT_EQ(ReadFile(path), "{}");
  EXPECT_TRUE(log.Contains("\"Harbour.json\" was not saved; the editor stays open", LogLevel::Error));
}

TEST_F(EditorLevelTest, UpdateRemovesTheDeadButRunsNoLogic) {
  Space* space = MakeSpace();
  int updates = 0;
  auto* logic = Attach<ScriptedLogic>(MakeObject("Turret", space), "ScriptedLogic");
  logic->onUpdate = [&](ScriptedLogic&) { ++updates; };
  MakeObject("Wreck", space)->Destroy();

  // Initialize is left out on purpose: the space built above by hand is the scene that Update
  // works on.
  EditorLevel editor("Harbour.json");
  editor.Update();

  EXPECT_EQ(updates, 0);
  EXPECT_EQ(Names(space->objects), std::vector<std::string>{"Turret"});
  EXPECT_EQ(Pending(), nullptr);
}
}  // namespace
