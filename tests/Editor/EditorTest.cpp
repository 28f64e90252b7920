#include "Editor/Editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Composition/CollisionListener.h"
#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/Level.h"
#include "support/EditorFixture.h"
#include "support/VectorExpect.h"

namespace {
nlohmann::json ReadJson(const std::string& path) {
  std::ifstream stream(path);
  return nlohmann::json::parse(stream, nullptr, false);
}

std::vector<std::string> SpaceNames() {
  std::vector<std::string> names;
  for (const Space* space : Scene::GetInstance().spaces) names.push_back(space->name);
  return names;
}

// Fills in a name dialog the way a user does: a click into its field, the text typed, the confirming button.
void AnswerNameDialog(ImGuiDriver& driver, Editor& editor, const std::string& text, const std::string& confirm,
                      const std::string& field = "Enter name") {
  editor.m_nameBuffer[0] = '\0';
  ASSERT_TRUE(driver.ClickInTopPopup(field)) << "no name field";
  driver.Type(text);
  ASSERT_TRUE(driver.ClickInTopPopup(confirm)) << confirm;
}

// The whole road of a level through the editor, by the windows and keys a user has: open a level, make a
// Space and an object in it, give it a component and a box, rename it, save it as an archetype, place that,
// copy and paste, save the level under a new name, then play it with F5 and come back.
TEST_F(EditorTest, ALevelEditedThroughTheWindowsSavesAsTheExpectedFileAndComesBackAfterPlay) {
  CopyFixture("Level_Harbour.json", "data/scenes/Level_Harbour.json");
  EnterEditor("Level_Harbour.json");
  ASSERT_NE(Scene::GetInstance().FindSpace("level"), nullptr);
  EXPECT_EQ(editor.m_archetypeSpace, Scene::GetInstance().spaces.front());

  // Edit > Create space, named "Props".
  ASSERT_TRUE(driver.ClickMenuBar("Edit"));
  ASSERT_TRUE(driver.ClickInTopPopup("Create space"));
  ASSERT_TRUE(editor.m_createSpaceOpen);
  AnswerNameDialog(driver, editor, "Props", "Create");
  EXPECT_FALSE(editor.m_createSpaceOpen);
  ASSERT_EQ(SpaceNames(), (std::vector<std::string>{"level", "Props"}));
  Space* props = Scene::GetInstance().spaces[1];

  // Edit > Create object > Props, named "Box": a white cube 10 units in front of the camera.
  ASSERT_TRUE(driver.ClickMenuBar("Edit"));
  ASSERT_TRUE(driver.ClickInTopPopup("Create object"));
  ImGuiWindow* spacesMenu = ImGui::GetCurrentContext()->OpenPopupStack.back().Window;
  ASSERT_TRUE(driver.ClickId(spacesMenu, ImGuiDriver::Scope(ImGuiDriver::Scope(spacesMenu->ID, 1), "Props")));
  ASSERT_TRUE(editor.m_createObjectOpen);
  AnswerNameDialog(driver, editor, "Box", "Create");
  GameObject* crate = props->FindObjectByName("Box");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(editor.m_editedObject, crate);
  ExpectNear(crate->GetComponent<Transform>()->position, glm::vec3(0.0f, 0.0f, 10.0f));

  // The object panel: a CollisionListener from the component list, then an AABB in the volume mode.
  ASSERT_TRUE(driver.Click("Object edit menu", "Box"));
  ASSERT_TRUE(driver.Click("Object edit menu", "Add component"));
  ASSERT_TRUE(editor.m_componentListOpen);
  ASSERT_TRUE(editor.AddComponent("CollisionListener"));
  EXPECT_NE(crate->GetComponent<CollisionListener>(), nullptr);
  ASSERT_TRUE(driver.Click("Object edit menu", "Bounding volume edit"));
  ASSERT_TRUE(editor.m_volumeEditMode);
  ASSERT_TRUE(driver.Click("Object edit menu", "Add bounding volume"));
  ASSERT_TRUE(driver.ClickInTopPopup("AABB"));
  ASSERT_EQ(crate->boundingVolumes.size(), 1u);

  // Edit object > Change object name, then Save to archetype.
  ASSERT_TRUE(driver.Click("Object edit menu", "Edit object"));
  ASSERT_TRUE(driver.ClickInTopPopup("Change object name"));
  AnswerNameDialog(driver, editor, "Crate", "Change name");
  EXPECT_EQ(crate->name, "Crate");
  ASSERT_TRUE(driver.Click("Object edit menu", "Crate"));  // the panel's header goes by the new name
  ASSERT_TRUE(driver.Click("Object edit menu", "Edit object"));
  ASSERT_TRUE(driver.ClickInTopPopup("Save to archetype"));
  AnswerNameDialog(driver, editor, "Crate", "Save", "Enter archetype name");
  ASSERT_TRUE(std::filesystem::exists("data/archetypes/Crate.json"));
  EXPECT_EQ(ReadJson("data/archetypes/Crate.json")["Name"], "Crate");

  // The archetype placed into Props: the copy gets a unique name.
  const ImGuiID archetypes = ImGuiDriver::WindowId("Archetypes");
  ASSERT_TRUE(driver.ClickId("Archetypes", ImGuiDriver::Scope(ImGuiDriver::Scope(archetypes, 1), "Props")));
  EXPECT_EQ(editor.m_archetypeSpace, props);
  ASSERT_TRUE(driver.ClickId(
      "Archetypes", ImGuiDriver::Scope(ImGuiDriver::Scope(archetypes, "data/archetypes/Crate.json"), "Crate")));
  ASSERT_NE(props->FindObjectByName("Crate0"), nullptr);
  EXPECT_EQ(editor.m_editedObject, props->FindObjectByName("Crate0"));

  // The object list: open Props, select the first crate, copy and paste it into Props.
  const ImGuiID propsScope = ImGuiDriver::Scope(ImGuiDriver::WindowId("Game object list"), props);
  ASSERT_TRUE(driver.ClickId("Game object list", ImGuiDriver::Scope(propsScope, "Props")));
  EXPECT_EQ(editor.m_listSpace, props);
  ASSERT_TRUE(driver.ClickId("Game object list", ImGuiDriver::Scope(ImGuiDriver::Scope(propsScope, 0), "Crate")));
  ASSERT_EQ(editor.m_selection, std::vector<GameObject*>{crate});
  driver.MoveAway();
  PressWithCtrl(GLFW_KEY_C);
  EXPECT_TRUE(std::filesystem::exists("data/archetypes/copy/copiedTemporaryObject0.json"));
  PressWithCtrl(GLFW_KEY_V);
  GameObject* pasted = props->FindObjectByName("Crate1");
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(editor.m_selection, std::vector<GameObject*>{pasted});
  EXPECT_EQ(editor.m_editedObject, pasted);

  // File > Save level as..., "Harbour2": the file holds exactly what the expected file holds.
  ASSERT_TRUE(driver.ClickMenuBar("File"));
  ASSERT_TRUE(driver.ClickInTopPopup("Save level as..."));
  AnswerNameDialog(driver, editor, "Harbour2", "Save");
  EXPECT_EQ(GameStateManager::GetInstance().GetCurrent()->name, "Harbour2.json");
  EXPECT_EQ(Scene::GetInstance().name, "Harbour2");
  const nlohmann::json saved = ReadJson("data/scenes/Harbour2.json");
  const nlohmann::json expected = ReadJson(FixturePath("Harbour2.expected.json"));
  ASSERT_FALSE(expected.is_discarded());
  EXPECT_EQ(saved["Name"], expected["Name"]);
  EXPECT_EQ(saved["Spaces"], expected["Spaces"]) << saved["Spaces"].dump(4);
  EXPECT_EQ(ReadJson("data/scenes/Level_Harbour.json"), ReadJson(FixturePath("Level_Harbour.json")));

  // F5 plays the level (saved first), F5 again edits it: the same objects, and nothing left selected.
  driver.MoveAway();
  Press(GLFW_KEY_F5);
  Frame();
  Release(GLFW_KEY_F5);
  Frame();
  ASSERT_TRUE(GameStateManager::GetInstance().CurrentIs<Level>());
  EXPECT_EQ(GameStateManager::GetInstance().GetCurrent()->name, "Harbour2.json");
  Press(GLFW_KEY_F5);
  Frame();
  Release(GLFW_KEY_F5);
  Frame();
  ASSERT_TRUE(GameStateManager::GetInstance().CurrentIs<EditorLevel>());
  Space* reloaded = Scene::GetInstance().FindSpace("Props");
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(Names(reloaded->objects), (std::vector<std::string>{"Crate", "Crate0", "Crate1"}));
  EXPECT_TRUE(editor.m_selection.empty());
  EXPECT_EQ(editor.m_editedObject, nullptr);
  EXPECT_EQ(ReadJson("data/scenes/Harbour2.json")["Spaces"], expected["Spaces"]);
}
}  // namespace
