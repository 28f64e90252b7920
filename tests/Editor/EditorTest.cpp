/*
 * Works the editor through simulated clicks and keys, and in places through direct calls and
 * fields, then checks the scene, the selection and the JSON files that result. A test usually puts
 * its files under the relative data folder, enters the editor on a level and runs frames, because
 * a window or dialog must have been drawn before the driver can click in it. Items are found by
 * ImGui identifiers rebuilt from the same scopes the editor pushes: window, index, pointer or
 * path, then label. Editor, Scene, GameManager and the other singletons outlive a test, so several
 * tests set fields back at their end.
 */
#include "Editor/Editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Composition/CollisionListener.h"
#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/Factory.h"
#include "Core/Level.h"
#include "Core/TypeName.h"
#include "Gameplay/GameManager.h"
#include "Physics/AABBVolume.h"
#include "Physics/SphereVolume.h"
#include "support/EditorFixture.h"
#include "support/SceneKeySections.h"
#include "support/VectorExpect.h"

namespace {
// Parses with exceptions turned off: a missing or malformed file gives a discarded value instead
// of a throw, which callers can test with is_discarded(). Indexing a discarded value by key does
// throw, so such a file still fails the test that reads it.
nlohmann::json ReadJson(const std::string& path) {
  std::ifstream stream(path);
  return nlohmann::json::parse(stream, nullptr, false);
}

// Names in the scene's own order, so comparing the result with a list also checks where a new
// Space was put.
std::vector<std::string> SpaceNames() {
  std::vector<std::string> names;
  for (const Space* space : Scene::GetInstance().spaces) names.push_back(space->name);
  return names;
}

// Fills in a name dialog the way a user does: a click into its field, the text typed, the confirming button.
void AnswerNameDialog(ImGuiDriver& driver, Editor& editor, const std::string& text, const std::string& confirm,
                      const std::string& field = "Enter name") {
  // Empties the buffer first, so that text left from an earlier dialog does not mix with what is
  // typed. The ASSERTs below leave only this helper: after a failure the calling test is marked
  // failed but runs on to its own next check.
  editor.m_nameBuffer[0] = '\0';
  ASSERT_TRUE(driver.ClickInTopPopup(field)) << "no name field";
  driver.Type(text);
  ASSERT_TRUE(driver.ClickInTopPopup(confirm)) << confirm;
}

// The whole road of a level through the editor, by the windows and keys a user has: open a level, make a
// Space and an object in it, give it a component and a box, rename it, save it as an archetype, place that,
// copy and paste, save the level under a new name, then play it with F5 and come back.
TEST_F(EditorTest, ALevelEditedThroughTheWindowsSavesAsTheExpectedFileAndComesBackAfterPlay) {
  // The fixture is copied to where the editor looks for levels, so the saving below works on the
  // copy and the fixture stays a clean reference for the comparison near the end.
  CopyFixture("Level_Harbour.json", "data/scenes/Level_Harbour.json");
  EnterEditor("Level_Harbour.json");
  ASSERT_NE(Scene::GetInstance().FindSpace("level"), nullptr);
  // Opening a level makes its first Space the place where archetypes go, until another is picked
  // in the Archetypes window further down.
  EXPECT_EQ(editor.m_archetypeSpace, Scene::GetInstance().spaces.front());

  // Edit > Create space, named "Props".
  ASSERT_TRUE(driver.ClickMenuBar("Edit"));
  ASSERT_TRUE(driver.ClickInTopPopup("Create space"));
  ASSERT_TRUE(editor.m_createSpaceOpen);
  AnswerNameDialog(driver, editor, "Props", "Create");
  EXPECT_FALSE(editor.m_createSpaceOpen);
  // The new Space is appended, which fixes its index at 1. The next line and the menu identifiers
  // below depend on that index.
  ASSERT_EQ(SpaceNames(), (std::vector<std::string>{"level", "Props"}));
  Space* props = Scene::GetInstance().spaces[1];

  // Edit > Create object > Props, named "Box": a white cube 10 units in front of the camera.
  ASSERT_TRUE(driver.ClickMenuBar("Edit"));
  ASSERT_TRUE(driver.ClickInTopPopup("Create object"));
  // The submenu just opened is the last entry of the popup stack. Its items are scoped by the
  // Space's index and then its name, so "Props" is found under 1; "level" would be under 0.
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
  // Called directly instead of clicking the entry in the open list; the result tells whether the
  // component was added.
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
  // The archetype must be on disk before the next step, since the Archetypes window offers it by
  // its file path.
  ASSERT_TRUE(std::filesystem::exists("data/archetypes/Crate.json"));
  EXPECT_EQ(ReadJson("data/archetypes/Crate.json")["Name"], "Crate");

  // The archetype placed into Props: the copy gets a unique name.
  const ImGuiID archetypes = ImGuiDriver::WindowId("Archetypes");
  // Chooses the Space that receives archetypes. The scope is again the index of Props, then its
  // name.
  ASSERT_TRUE(driver.ClickId("Archetypes", ImGuiDriver::Scope(ImGuiDriver::Scope(archetypes, 1), "Props")));
  EXPECT_EQ(editor.m_archetypeSpace, props);
  // An archetype's entry is scoped by its whole path and labelled with the file name without its
  // extension.
  ASSERT_TRUE(driver.ClickId(
      "Archetypes", ImGuiDriver::Scope(ImGuiDriver::Scope(archetypes, "data/archetypes/Crate.json"), "Crate")));
  // "Crate" is taken in Props, so the placed copy becomes "Crate0"; the paste below finds both
  // names taken and becomes "Crate1". The placed object also becomes the edited one.
  ASSERT_NE(props->FindObjectByName("Crate0"), nullptr);
  EXPECT_EQ(editor.m_editedObject, props->FindObjectByName("Crate0"));

  // The object list: open Props, select the first crate, copy and paste it into Props.
  const ImGuiID propsScope = ImGuiDriver::Scope(ImGuiDriver::WindowId("Game object list"), props);
  ASSERT_TRUE(driver.ClickId("Game object list", ImGuiDriver::Scope(propsScope, "Props")));
  EXPECT_EQ(editor.m_listSpace, props);
  ASSERT_TRUE(driver.ClickId("Game object list", ImGuiDriver::Scope(ImGuiDriver::Scope(propsScope, 0), "Crate")));
  ASSERT_EQ(editor.m_selection, std::vector<GameObject*>{crate});
  driver.MoveAway();
  // Copying goes through numbered files in the copy folder, and pasting builds new objects from
  // them. One selected object gives one file, number 0.
  PressWithCtrl(GLFW_KEY_C);
  EXPECT_TRUE(std::filesystem::exists("data/archetypes/copy/copiedTemporaryObject0.json"));
  PressWithCtrl(GLFW_KEY_V);
  GameObject* pasted = props->FindObjectByName("Crate1");
  ASSERT_NE(pasted, nullptr);
  // Pasting moves the selection and the object panel from the original to the pasted object, so a
  // following edit changes the copy.
  EXPECT_EQ(editor.m_selection, std::vector<GameObject*>{pasted});
  EXPECT_EQ(editor.m_editedObject, pasted);

  // File > Save level as..., "Harbour2": the file holds exactly what the expected file holds.
  ASSERT_TRUE(driver.ClickMenuBar("File"));
  ASSERT_TRUE(driver.ClickInTopPopup("Save level as..."));
  AnswerNameDialog(driver, editor, "Harbour2", "Save");
  // After saving under a new name the editor is on the new file: the game state carries the name
  // with its extension, the scene the name without it. The F5 below therefore plays Harbour2.
  EXPECT_EQ(GameStateManager::GetInstance().GetCurrent()->name, "Harbour2.json");
  EXPECT_EQ(Scene::GetInstance().name, "Harbour2");
  const nlohmann::json saved = ReadJson("data/scenes/Harbour2.json");
  const nlohmann::json expected = ReadJson(FixturePath("Harbour2.expected.json"));
  ASSERT_FALSE(expected.is_discarded());
  // Only the name and the Spaces are compared; other top-level keys may differ from the expected
  // file without failing here.
  EXPECT_EQ(saved["Name"], expected["Name"]);
  EXPECT_EQ(saved["Spaces"], expected["Spaces"]) << saved["Spaces"].dump(4);
  // Saving under a new name must leave the file the level was opened from as it was.
  EXPECT_EQ(ReadJson("data/scenes/Level_Harbour.json"), ReadJson(FixturePath("Level_Harbour.json")));

  // F5 plays the level (saved first), F5 again edits it: the same objects, and nothing left selected.
  driver.MoveAway();
  // The frame that sees the key leaves the new state pending, and the change has taken place by
  // the end of the second frame. The release between them makes the later F5 count as a new press.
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
  // Looked up again by name: props and crate point into the scene as it was before play and must
  // not be used from here on.
  Space* reloaded = Scene::GetInstance().FindSpace("Props");
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(Names(reloaded->objects), (std::vector<std::string>{"Crate", "Crate0", "Crate1"}));
  EXPECT_TRUE(editor.m_selection.empty());
  EXPECT_EQ(editor.m_editedObject, nullptr);
  // F5 saved the level once more before playing it, so this also shows that saving an unchanged
  // level again gives the same Spaces.
  EXPECT_EQ(ReadJson("data/scenes/Harbour2.json")["Spaces"], expected["Spaces"]);
}
}  // namespace

namespace {
// Makes a helper object beside its owner when initialised, as gameplay makes a ship's warning marker.
struct HelperMaker : IComp {
  // Makes one helper as a sibling in the owner's Space and one as the owner's child, both marked
  // as not saved. These are the two ways a helper could get into a file: through the Space's
  // "GameObjects" or through the owner's "Children". The owner must already be in a Space when
  // this runs.
  void Initialize() override {
    auto* helper = dynamic_cast<GameObject*>(Factory::GetInstance().Create("GameObject"));
    helper->name = "WarningMarker";
    helper->savedWithScene = false;
    owner->space->AddObject(helper);
    auto* child = dynamic_cast<GameObject*>(Factory::GetInstance().Create("GameObject"));
    child->name = "ParkedChalice";
    child->savedWithScene = false;
    owner->AddChild(child);
  }
  // The component has no data of its own; what it makes comes from Initialize, so there is nothing
  // to read or write.
  void FromJson(nlohmann::json&) override {}
  void ToJson(nlohmann::json&) override {}
};

void RegisterHelperMaker() {
  // The comma expression registers the type and yields true, and the local static runs it on the
  // first call only. Several tests can therefore call this in one process without registering the
  // type twice. It has to run before a level naming "HelperMaker" is opened.
  static const bool registered = (Factory::GetInstance().Register<HelperMaker>("HelperMaker"), true);
  (void)registered;
}

// The smallest level that shows the rule: one Space with one object whose component makes the two
// helpers.
const char* const kShipLevel = R"({"Name": "Ships", "Spaces": [{"Name": "level", "Rtti Type": "Space",
  "GameObjects": [{"Name": "Player0", "Rtti Type": "GameObject", "Components": [{"Rtti Type": "HelperMaker"}]}]}]})";

TEST_F(EditorTest, HelpersThatGameplayMakesAreNeverSavedIntoTheLevel) {
  RegisterHelperMaker();
  WriteScene("Ships.json", kShipLevel);
  EnterEditor("Ships.json");
  Space* level = Scene::GetInstance().FindSpace("level");
  // Both helpers must exist in the running scene first; without them the checks on the saved file
  // would pass for the wrong reason. The lookup from the Space finds the child as well as the
  // sibling.
  ASSERT_NE(level->FindObjectByName("WarningMarker"), nullptr);
  ASSERT_NE(level->FindObjectByName("ParkedChalice"), nullptr);

  // F5 saves the level before playing it, so one frame with the key down is enough to have the
  // file written.
  Press(GLFW_KEY_F5);
  Frame();
  const nlohmann::json saved = ReadJson("data/scenes/Ships.json");
  ASSERT_EQ(saved["Spaces"][0]["GameObjects"].size(), 1u);
  EXPECT_EQ(saved["Spaces"][0]["GameObjects"][0]["Name"], "Player0");
  // The "Children" key must be missing altogether, not present with an empty list.
  EXPECT_FALSE(saved["Spaces"][0]["GameObjects"][0].contains("Children"));
}

// What a text field's keys must not do: every editor shortcut, F5 included, is left to the field.
TEST_F(EditorTest, KeysTypedIntoANameFieldTriggerNoShortcut) {
  RegisterHelperMaker();
  WriteScene("Harbour.json", kShipLevel);
  EnterEditor("Harbour.json");
  GameObject* ship = Scene::GetInstance().FindSpace("level")->FindObjectByName("Player0");
  editor.ClickObject(ship, false);
  // Setting the flag stands in for the menu entry; the dialog is drawn in the next frame, and only
  // then can its field be clicked.
  editor.m_renameOpen = true;
  Frame();
  ASSERT_TRUE(driver.ClickInTopPopup("Enter name"));
  // The premise of the loop below: the click gave the field the keyboard. If this were false the
  // keys would go to the shortcuts and the cases would test nothing.
  ASSERT_TRUE(ImGui::GetIO().WantTextInput);

  struct Case {
    const char* name;
    int key;
  };
  // Outside a field each of these has an effect checked below: Delete empties the selection and
  // kills the ship, 2 changes the gizmo operation, and F5 leaves a new state waiting.
  const Case cases[] = {{"Delete", GLFW_KEY_DELETE}, {"digit 2", GLFW_KEY_2}, {"F5", GLFW_KEY_F5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Press(c.key);
    Frame();
    Release(c.key);
    Frame();
    EXPECT_EQ(editor.m_selection, std::vector<GameObject*>{ship});
    EXPECT_TRUE(ship->alive);
    EXPECT_EQ(editor.m_gizmoOperation, 0);
    EXPECT_TRUE(GameStateManager::GetInstance().CurrentIs<EditorLevel>());
    // Checked beside the current state because a change of state is first only pending; a shortcut
    // that had just asked for play would show here.
    EXPECT_EQ(Pending(), nullptr);
  }
  PressWithCtrl(GLFW_KEY_C);
  // Copying would have created this folder, so its absence shows that Ctrl+C was left to the field
  // too.
  EXPECT_FALSE(std::filesystem::exists("data/archetypes/copy"));

  // Once the dialog is gone the same keys act again.
  ASSERT_TRUE(driver.ClickInTopPopup("Cancel"));
  driver.MoveAway();
  ASSERT_FALSE(ImGui::GetIO().WantTextInput);
  Press(GLFW_KEY_2);
  Frame();
  // The operations count from zero, so key 2 chooses number 1.
  EXPECT_EQ(editor.m_gizmoOperation, 1);
  Press(GLFW_KEY_DELETE);
  Frame();
  EXPECT_TRUE(editor.m_selection.empty());
  EXPECT_EQ(editor.m_editedObject, nullptr);
  // The ship is still read after its deletion: the test relies on the object being marked dead in
  // this frame and not yet freed.
  EXPECT_FALSE(ship->alive);
  // The editor outlives the test, so the gizmo operation goes back to 0 for the tests that follow.
  editor.m_gizmoOperation = 0;
}

// A broken file opened from the editor is a message in the editor; the scene and the level stay as they were.
TEST_F(EditorTest, BrokenFilesOpenedInTheEditorGiveAMessageAndChangeNothing) {
  CopyFixture("Level_Harbour.json", "data/scenes/Level_Harbour.json");
  // Text that stops inside an array and so cannot be parsed. Unknown.json below fails later: it is
  // valid JSON but names a component type that does not exist.
  const std::string notJson = "{ \"Spaces\": [ ";
  WriteScene("Broken.json", notJson);
  WriteFile("data/archetypes/Broken.json", notJson);
  WriteFile("data/archetypes/Unknown.json", R"({"Rtti Type": "GameObject", "Name": "X",
    "Components": [{"Rtti Type": "NoSuchComponent"}]})");
  EnterEditor("Level_Harbour.json");
  Space* level = Scene::GetInstance().FindSpace("level");
  const size_t objects = level->objects.size();

  EXPECT_FALSE(editor.OpenLevel("Broken.json"));
  EXPECT_NE(editor.m_message.find("data/scenes/Broken.json"), std::string::npos) << editor.m_message;
  EXPECT_EQ(GameStateManager::GetInstance().GetCurrent()->name, "Level_Harbour.json");
  // The same Space at the same address: a file that does not parse is turned down before the open
  // scene is touched. A level that parses but cannot be read does replace the scene, as a later
  // test shows.
  EXPECT_EQ(Scene::GetInstance().FindSpace("level"), level);
  Frame();  // the message is shown in a dialog of its own
  EXPECT_NE(ImGui::FindWindowByName("Editor message"), nullptr);
  ASSERT_TRUE(driver.ClickInTopPopup("OK"));
  EXPECT_TRUE(editor.m_message.empty());

  struct Case {
    const char* name;
    const char* file;
  };
  for (const Case& c : {Case{"not JSON", "data/archetypes/Broken.json"}, Case{"unknown component", "data/archetypes/Unknown.json"}}) {
    SCOPED_TRACE(c.name);
    editor.m_message.clear();
    EXPECT_EQ(editor.PlaceArchetype(c.file), nullptr);
    EXPECT_NE(editor.m_message.find(c.file), std::string::npos) << editor.m_message;
    // An archetype that fails part of the way must not leave a half-built object in the Space.
    EXPECT_EQ(level->objects.size(), objects);
  }

  // A copy file that does not read ends the paste with a message; what came before it is pasted.
  editor.m_listSpace = level;
  editor.ClickObject(level->objects.front(), false);
  editor.CopySelection();
  // Copying one object wrote file 0, so the planted file is the next one the paste reads. File 0
  // adds one object, file 1 fails and gives the message, hence objects + 1 and a selection of one.
  WriteFile("data/archetypes/copy/copiedTemporaryObject1.json", notJson);
  editor.m_message.clear();
  editor.PasteSelection();
  EXPECT_EQ(level->objects.size(), objects + 1);
  EXPECT_EQ(editor.m_selection.size(), 1u);
  EXPECT_NE(editor.m_message.find("copiedTemporaryObject1.json"), std::string::npos) << editor.m_message;
  editor.m_message.clear();
}
}  // namespace

namespace {
using EditorWindowsTest = EditorTest;

TEST_F(EditorWindowsTest, ClicksInAListReplaceOrGrowTheSelection) {
  Space* space = MakeSpace();
  GameObject* a = MakeObject("A", space);
  GameObject* b = MakeObject("B", space);
  GameObject* c = MakeObject("C", space);
  struct Click {
    GameObject* object;
    bool ctrl;
  };
  struct Case {
    const char* name;
    std::vector<Click> clicks;
    std::vector<GameObject*> selection;
  };
  const Case cases[] = {
      {"Ctrl adds, a plain click replaces", {{a, false}, {b, true}, {c, false}}, {c}},
      {"Ctrl grows in click order", {{a, false}, {c, true}, {b, true}}, {a, c, b}},
      {"an object is selected once", {{a, false}, {a, true}}, {a}},
  };
  // The cases share the three objects, so the selection is emptied before each. In the second case
  // the clicks a, c, b give {a, c, b}, which is the order of clicking and not of the list. The
  // last object clicked is the edited one, even when it was selected already.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    editor.m_selection.clear();
    for (const Click& click : test.clicks) editor.ClickObject(click.object, click.ctrl);
    EXPECT_EQ(editor.m_selection, test.selection);
    EXPECT_EQ(editor.m_editedObject, test.clicks.back().object);
  }
}

TEST_F(EditorWindowsTest, DeletingASpaceForgetsEverythingInIt) {
  EnterEditor(EditorLevel::kNewScene);
  Space* kept = MakeSpace("kept");
  Space* doomed = MakeSpace("doomed");
  GameObject* keeper = MakeObject("Keeper", kept);
  GameObject* lost = MakeObject("Lost", doomed);
  // Clicked in this order, the selection holds an object from each Space and the edited object is
  // the one about to go. The fields set next point at the doomed Space, so a pointer the deletion
  // failed to clear would be left dangling.
  editor.ClickObject(keeper, false);
  editor.ClickObject(lost, true);
  editor.m_listSpace = doomed;
  editor.m_archetypeSpace = doomed;
  editor.m_spaceToDelete = doomed;
  editor.m_deleteSpaceOpen = true;
  Frame();
  ASSERT_TRUE(driver.ClickInTopPopup("Delete"));

  EXPECT_EQ(SpaceNames(), (std::vector<std::string>{"level", "kept"}));
  EXPECT_EQ(editor.m_selection, std::vector<GameObject*>{keeper});
  // The edited object becomes null; it does not fall back to the keeper, although that stays
  // selected.
  EXPECT_EQ(editor.m_editedObject, nullptr);
  EXPECT_EQ(editor.m_listSpace, nullptr);
  EXPECT_EQ(editor.m_archetypeSpace, nullptr);
  EXPECT_EQ(editor.m_spaceToDelete, nullptr);
  EXPECT_FALSE(editor.m_deleteSpaceOpen);
}

TEST_F(EditorWindowsTest, DeletingALevelAsksFirstAndCancelKeepsTheFile) {
  EnterEditor(EditorLevel::kNewScene);
  const std::string path = WriteScene("Reef.json", "{}");
  editor.m_levelToDelete = path;
  editor.m_deleteLevelOpen = true;
  Frame();
  ASSERT_TRUE(driver.ClickInTopPopup("Cancel"));
  EXPECT_FALSE(editor.m_deleteLevelOpen);
  EXPECT_TRUE(std::filesystem::exists(path));

  // Only the flag is set again. The second dialog still deletes the right file because Cancel
  // closed the first without forgetting the path.
  editor.m_deleteLevelOpen = true;
  Frame();
  ASSERT_TRUE(driver.ClickInTopPopup("Delete"));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(EditorWindowsTest, AddingATypeTheObjectHasIsRefused) {
  GameObject* object = MakeObject("Buoy", MakeSpace());
  editor.EditObject(object);
  ASSERT_TRUE(editor.AddComponent("Transform"));
  EXPECT_FALSE(editor.AddComponent("Transform"));
  // The object starts without components, so a count of one shows that the refused call added
  // nothing.
  EXPECT_EQ(object->components.size(), 1u);
}

TEST_F(EditorWindowsTest, VolumeTextsShowSizesAndVolumeWithSixDecimals) {
  const AABBVolume box(glm::vec3(-1.0f, -2.0f, -3.0f), glm::vec3(1.0f, 2.0f, 3.0f));
  // The size is the upper corner minus the lower: 1 - (-1) = 2, then 4 and 6, and the volume is 2
  // * 4 * 6 = 48. The sphere below shows its diameter, 2 * 1.5 = 3, not its radius.
  EXPECT_EQ(Editor::VolumeSizeText(box), "AABB size (m): 2.000000, 4.000000, 6.000000");
  EXPECT_EQ(Editor::VolumeText(box), "Volume (m3): 48.000000");
  const SphereVolume sphere(glm::vec3(0.0f), 1.5f);
  EXPECT_EQ(Editor::VolumeSizeText(sphere), "Sphere diameter (m): 3.000000");
}

TEST_F(EditorWindowsTest, CopyReplacesEveryOldCopyAndPasteStopsAtTheFirstGap) {
  Space* space = MakeSpace();
  // Six old copies against three new ones: files 3 to 5 must be deleted and not merely left
  // unwritten, or the next paste would run on into them.
  for (int i = 0; i < 6; ++i)
    WriteFile("data/archetypes/copy/copiedTemporaryObject" + std::to_string(i) + ".json", R"({"Name": "Old"})");
  std::vector<GameObject*> rocks;
  for (const char* name : {"Rock", "Reef", "Wreck"}) rocks.push_back(MakeObject(name, space));
  for (GameObject* rock : rocks) editor.ClickObject(rock, true);
  editor.CopySelection();
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator("data/archetypes/copy"))
    files.push_back(entry.path().filename().string());
  // A directory iterator gives entries in no fixed order, so they are sorted before the
  // comparison.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"copiedTemporaryObject0.json", "copiedTemporaryObject1.json",
                                             "copiedTemporaryObject2.json"}));

  // With file 1 gone, the paste reads file 0 and stops, although file 2 is still there. The one
  // object pasted is the rock, named "Rock0" because "Rock" is still in the Space.
  std::filesystem::remove("data/archetypes/copy/copiedTemporaryObject1.json");
  editor.m_listSpace = space;
  editor.PasteSelection();
  ASSERT_EQ(editor.m_selection.size(), 1u);
  EXPECT_EQ(editor.m_selection.front()->name, "Rock0");
  EXPECT_EQ(editor.m_editedObject, editor.m_selection.front());
}

TEST_F(EditorWindowsTest, LevelAndArchetypeNamesMustStayInTheirFolders) {
  MakeSpace();
  // An object has to be under edit, so that saving the archetype is refused for its name and not
  // for want of an object.
  editor.EditObject(MakeObject("Buoy", Scene::GetInstance().spaces.front()));
  // An empty name would give a file called just ".json", and "../escape" would land one folder up
  // in data. These are the two files looked for after the loop.
  for (const char* name : {"", "../escape", "sub/level", ".."}) {
    SCOPED_TRACE(name);
    editor.m_message.clear();
    EXPECT_FALSE(editor.SaveLevelAs(name));
    EXPECT_FALSE(editor.SaveEditedObjectToArchetype(name));
    EXPECT_FALSE(editor.m_message.empty());
  }
  EXPECT_FALSE(std::filesystem::exists("data/escape.json"));
  EXPECT_FALSE(std::filesystem::exists("data/scenes/.json"));
  editor.m_message.clear();
}

TEST_F(EditorWindowsTest, LocalMultiplayerOptionsMakeOneGalleonPerPlayer) {
  GameManager& match = GameManager::GetInstance();
  editor.m_multiplayerMode = 1;
  editor.m_playerCount = 3;
  editor.ApplyMultiplayerOptions();
  ASSERT_EQ(match.m_players.size(), 3u);
  // Three players are numbered from zero, Player0 to Player2, and the index stored in each agrees
  // with the number in its name.
  for (int i = 0; i < 3; ++i) {
    const PlayerInfo* player = match.FindPlayer("Player" + std::to_string(i));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->m_boatArchetype, "data/archetypes/Galleon.json");
    EXPECT_EQ(player->m_chaliceCount, 1);
    EXPECT_EQ(player->m_index, i);
  }
  EXPECT_TRUE(match.m_localGame);

  // Mode 0 undoes the local match: the player list is emptied and the local flag cleared. The
  // fields set after the checks outlive this test, so the later ones start from a known setting.
  editor.m_multiplayerMode = 0;
  editor.ApplyMultiplayerOptions();
  EXPECT_TRUE(match.m_players.empty());
  EXPECT_FALSE(match.m_localGame);
  editor.m_multiplayerMode = 1;
  editor.m_playerCount = 1;
  match.m_localGame = true;
}
}  // namespace

namespace {
// The component types in the order the engine registers them; "Bullet" is made by gameplay code only.
const char* const kComponentTable[] = {
    "RigidBody", "Model", "Transform", "SoundEmitter", "Reverberator", "CollisionListener", "Galleon", "FastShip",
    "Frigate", "PhantomGalleon", "Junk", "BezierCurveComp", "RenderPlane", "BoatMovementNetworking",
    "BoatMovement", "TorpedoMovement", "Sinkable", "Chalice", "LevelLimits", "ParticleSystem", "FogSystem",
    "CoralReef", "Crushable", "Pusher", "MenuEffect", "Bullet", "HUDOwner", "MatchIntro", "MatchOutro",
    "Guardian", "MainMenu", "ConfirmationMenu", "ClientMenu", "PlayersTypeMenu", "NumPlayersMenu", "NetworkMenu",
    "Options", "Controls", "CreditsMenu", "Resolution", "LevelSelection", "AudioOptions", "PauseMenu",
    "BarrelShooting", "ExplodingBarrel", "FollowAnObject", "ArrowInterpolator", "BoatParticles", "BoatStats",
    "Flamethrower", "Firework", "FireworkExplosion", "Explotion", "IAmOkayWithParenting", "MortarShot",
    "Deathable", "Flock", "ParticleDisabler", "Billboard", "BoatLifebar", "ChalliceBillboard"};

// The names one registration of the engine's types offers (the tests register them more than once).
std::vector<std::string> OfferedNames() {
  const std::vector<std::string>& names = Factory::GetInstance().GetComponentNames();
  // The list ends where its first name comes round again: A, B, C, A, B, C gives A, B, C. The
  // search starts at the second name so as not to find the first itself. With no names it starts
  // and ends at the same place and the result is empty. This needs the first name to occur once in
  // one registration.
  const auto again = std::find(names.begin() + (names.empty() ? 0 : 1), names.end(), names.empty() ? "" : names.front());
  return std::vector<std::string>(names.begin(), again);
}

// Checks what is registered now: other types join as their subsystems are built. Every registered type of
// the table but "Bullet" is offered, in table order, and nothing else is.
TEST_F(EditorWindowsTest, TheComponentListOffersEveryRegisteredComponentTypeInTableOrder) {
  const std::vector<std::string> offered = OfferedNames();
  std::vector<std::string> expected;
  // Types of the table not registered yet are left out of what is expected, so the result does not
  // depend on which subsystems earlier tests have built. Comparing the vectors checks the order as
  // well as the names.
  for (const char* name : kComponentTable)
    if (std::string(name) != "Bullet" && Factory::GetInstance().FindCreator(name)) expected.push_back(name);
  EXPECT_EQ(offered, expected);
  for (const char* hidden : {"Space", "GameObject", "Bullet"})
    EXPECT_EQ(std::find(offered.begin(), offered.end(), hidden), offered.end()) << hidden;
}

// Every offered component can be added from the list and shows its panel in the "Object edit menu".
TEST_F(EditorWindowsTest, EveryOfferedComponentShowsItsPanelInTheObjectEditMenu) {
  EnterEditor(EditorLevel::kNewScene);
  Space* space = Scene::GetInstance().spaces.front();
  for (const std::string& name : OfferedNames()) {
    SCOPED_TRACE(name);
    GameObject* object = MakeObject("Probe" + name, space);
    editor.EditObject(object);
    // The panel is set to show components and not volumes, so the frames below draw the added
    // component's own fields.
    editor.m_componentEditMode = true;
    editor.m_volumeEditMode = false;
    ASSERT_TRUE(editor.AddComponent(name));
    // Every header of the panel open, as clicks would leave them.
    ImGuiWindow* window = ImGui::FindWindowByName("Object edit menu");
    ASSERT_NE(window, nullptr);
    // ImGui keeps whether a header is open in the window's storage under the header's identifier;
    // writing 1 there opens it without a click.
    window->StateStorage.SetInt(ImGuiDriver::Scope(window->ID, object->name), 1);
    for (size_t i = 0; i < object->components.size(); ++i) {
      // ImGui shows only the part before "##" but hashes the whole label, so the index keeps
      // headers apart whatever their visible text. The label must be built exactly as the panel
      // builds it, or the stored value opens nothing.
      const std::string header = GetCleanTypeName(typeid(*object->components[i])) + "##" + std::to_string(i);
      window->StateStorage.SetInt(ImGuiDriver::Scope(window->ID, header), 1);
    }
    // The fields drawn are not inspected: a panel passes by being drawn without failing, and the
    // count below shows that drawing neither added nor dropped a component.
    Frame();
    Frame();
    EXPECT_EQ(object->components.size(), name == "Model" ? 2u : 1u);  // a model brings its Transform
  }
}
}  // namespace

namespace {
using EditorResourceWindowsTest = EditorTest;

// The list region of the dialog open on top.
ImGuiWindow* DialogList() {
  // The last entry of the popup stack is the dialog on top. Its window is null while the popup has
  // been opened but not drawn, which is why callers run two frames first. The child windows are
  // those of the last drawing, and the first of them is taken as the list.
  ImGuiContext& context = *ImGui::GetCurrentContext();
  if (context.OpenPopupStack.empty() || !context.OpenPopupStack.back().Window) return nullptr;
  ImGuiWindow* dialog = context.OpenPopupStack.back().Window;
  return dialog->DC.ChildWindows.empty() ? nullptr : dialog->DC.ChildWindows.front();
}

TEST_F(EditorResourceWindowsTest, TheLoadDialogListsTheFolderAndLoadsWhatIsTickedAtLoad) {
  EnterEditor(EditorLevel::kNewScene);
  const std::string first = "data/music/EditorProbeFirst.wav";
  const std::string second = "data/music/EditorProbeSecond.mp3";
  // The contents are not real sounds: the list goes by folder and file extension. The .txt file
  // has the wrong type and the sfx file the wrong folder, so neither may appear.
  WriteFile(first, "not a sound");
  WriteFile(second, "not a sound");
  WriteFile("data/music/EditorProbeNotes.txt", "not a sound file type");
  WriteFile("data/sfx/EditorProbeEffect.wav", "another folder");
  editor.m_loadResourceKind = "Sound";
  editor.m_loadResourceFolder = "data/music";
  editor.m_loadResourceOpen = true;
  Frame();
  Frame();
  ImGuiWindow* list = DialogList();
  ASSERT_NE(list, nullptr);
  // Ticking the first, the second, then the first again leaves the second.
  for (const std::string& path : {first, second, first}) ASSERT_TRUE(driver.ClickId(list, ImGuiDriver::Scope(list->ID, path))) << path;
  // A click toggles: {first}, then {first, second}, then {second}.
  EXPECT_EQ(editor.m_loadResourceChosen, std::vector<std::string>{second});
  // The click fails because no item in the list has that identifier, which means the file is not
  // offered.
  EXPECT_FALSE(driver.ClickId(list, ImGuiDriver::Scope(list->ID, "data/music/EditorProbeNotes.txt")));
  EXPECT_FALSE(driver.ClickId(list, ImGuiDriver::Scope(list->ID, "data/sfx/EditorProbeEffect.wav")));

  ASSERT_TRUE(driver.ClickInTopPopup("Load"));
  EXPECT_FALSE(editor.m_loadResourceOpen);
  EXPECT_TRUE(editor.m_loadResourceChosen.empty());
  // The manager holds its resources by path. The ticked file has an entry even though its contents
  // are no sound, and the file unticked again has none.
  const auto& sounds = ResourceMgr::GetInstance().GetManager("Sound");
  EXPECT_EQ(sounds.count(second), 1u);
  EXPECT_EQ(sounds.count(first), 0u);
}

TEST_F(EditorResourceWindowsTest, AddedResourcesJoinThePreloadListAndTheNextSave) {
  EnterEditor(EditorLevel::kNewScene);
  const std::string mesh = "data/meshes/cube.obj";
  // The dialog offers resources that are loaded, so the mesh has to be loaded before it opens.
  ResourceMgr::GetInstance().LoadResource("Mesh", mesh);
  editor.m_preloadOpen = true;
  Frame();
  Frame();
  ImGuiWindow* list = DialogList();
  ASSERT_NE(list, nullptr);
  // The kind's header is also the scope of its entries. It has to be clicked open first, since the
  // entries under a closed header are not drawn and cannot be clicked.
  const ImGuiID meshHeader = ImGuiDriver::Scope(list->ID, "Mesh");
  ASSERT_TRUE(driver.ClickId(list, meshHeader));
  ASSERT_TRUE(driver.ClickId(list, ImGuiDriver::Scope(meshHeader, mesh)));
  ASSERT_EQ(editor.m_preloadChosen.size(), 1u);
  ASSERT_TRUE(driver.ClickInTopPopup("Add"));
  EXPECT_FALSE(editor.m_preloadOpen);
  EXPECT_EQ(Scene::GetInstance().preloadResources["Mesh"], std::vector<std::string>{mesh});

  ASSERT_TRUE(editor.SaveLevelAs("Preloading"));
  const nlohmann::json saved = ReadJson("data/scenes/Preloading.json");
  // In the file the list is an array with one entry per kind, not an object keyed by kind as in
  // memory.
  EXPECT_EQ(saved["Resources to preload"], nlohmann::json::parse(R"([{"Typename": "Mesh", "Resources": ["data/meshes/cube.obj"]}])"));
  Scene::GetInstance().preloadResources.clear();
}

TEST_F(EditorResourceWindowsTest, TheLoadedResourcesWindowStandsAFileGoneFromTheDisk) {
  EnterEditor(EditorLevel::kNewScene);
  WriteFile("data/textures/EditorProbeGone.png", "soon gone");
  ResourceMgr::GetInstance().LoadResource("Texture", "data/textures/EditorProbeGone.png");
  // Removed only after loading, so the resource is still known by a path that no longer leads to a
  // file.
  std::filesystem::remove("data/textures/EditorProbeGone.png");
  editor.m_showResourcesInfo = true;
  ImGuiWindow* window = nullptr;
  // The window may not exist before the first pass draws it, in which case the header is opened on
  // the second. That second frame, with the missing file's entry in view, is what the test is
  // about.
  for (int frame = 0; frame < 2; ++frame) {
    if ((window = ImGui::FindWindowByName("Loaded resources")))
      window->StateStorage.SetInt(ImGuiDriver::Scope(window->ID, "Texture"), 1);
    Frame();
  }
  EXPECT_NE(ImGui::FindWindowByName("Loaded resources"), nullptr);
  editor.m_showResourcesInfo = false;
}
}  // namespace

namespace {
TEST_F(EditorWindowsTest, OpeningALevelStartsFreshAndAHalfReadOneIsNeverSavedOverItsFile) {
  CopyFixture("Level_Harbour.json", "data/scenes/Level_Harbour.json");
  const std::string reef = R"({"Name": "Reef", "Spaces": [{"Name": "rocks", "Rtti Type": "Space", "GameObjects": []}]})";
  WriteScene("Reef.json", reef);
  const std::string unknown = R"({"Name": "Odd", "Spaces": [{"Name": "odd", "Rtti Type": "Space",
    "GameObjects": [{"Name": "X", "Rtti Type": "GameObject", "Components": [{"Rtti Type": "NoSuchComponent"}]}]}]})";
  WriteScene("Odd.json", unknown);
  EnterEditor("Level_Harbour.json");
  GameObject* lighthouse = Scene::GetInstance().spaces.front()->objects.front();
  editor.ClickObject(lighthouse, false);

  // The level already open: nothing changes.
  EXPECT_TRUE(editor.OpenLevel("Level_Harbour.json"));
  // Opening the level that is already open succeeds without reloading, so the selection and the
  // pointer in it stay good.
  EXPECT_EQ(editor.m_selection, std::vector<GameObject*>{lighthouse});

  EXPECT_TRUE(editor.OpenLevel("Reef.json"));
  EXPECT_EQ(GameStateManager::GetInstance().GetCurrent()->name, "Reef.json");
  EXPECT_EQ(SpaceNames(), std::vector<std::string>{"rocks"});
  EXPECT_TRUE(editor.m_selection.empty());
  EXPECT_EQ(editor.m_editedObject, nullptr);
  // The fields that pointed into the old scene are cleared or moved to the new one; the archetype
  // Space is the first of the level just opened.
  EXPECT_EQ(editor.m_archetypeSpace, Scene::GetInstance().spaces.front());

  // A file that parses but does not read: an empty scene in the editor, a message, and F5 plays without
  // writing the empty scene over the file.
  EXPECT_FALSE(editor.OpenLevel("Odd.json"));
  EXPECT_NE(editor.m_message.find("NoSuchComponent"), std::string::npos) << editor.m_message;
  EXPECT_EQ(Scene::GetInstance().name, "New scene");
  editor.m_message.clear();
  Press(GLFW_KEY_F5);
  Frame();
  // Compared as raw text and not as JSON, so even a save that only changed the layout of the file
  // would show.
  EXPECT_EQ(ScratchFolder::Read("data/scenes/Odd.json"), unknown);
  // Play is still asked for, under the broken file's name. This is looked at after one frame,
  // while the new state is still waiting.
  ASSERT_NE(Pending(), nullptr);
  EXPECT_EQ(Pending()->name, "Odd.json");
}
}  // namespace

namespace {
TEST_F(EditorWindowsTest, DeletingTheSecondOfThreeVolumesKeepsTheOthersInOrder) {
  EnterEditor(EditorLevel::kNewScene);
  GameObject* object = MakeObject("Hull", Scene::GetInstance().spaces.front());
  Attach<Transform>(object, "Transform");
  std::vector<std::shared_ptr<BoundingVolume>> volumes;
  // Boxes of different sizes, with the pointers read back from the object, so the checks below can
  // tell which volume went and not just how many are left.
  for (float size : {1.0f, 2.0f, 3.0f}) {
    object->AddBoundingVolume(std::make_shared<AABBVolume>(glm::vec3(-size), glm::vec3(size)), 0, false);
    volumes.push_back(object->boundingVolumes.back().volume);
  }
  editor.EditObject(object);
  editor.m_componentEditMode = false;
  editor.m_volumeEditMode = true;
  Frame();
  ImGuiWindow* panel = ImGui::FindWindowByName("Object edit menu");
  panel->StateStorage.SetInt(ImGuiDriver::Scope(panel->ID, "Hull"), 1);
  // A volume's header is the object's name, " BV" and the volume's index, so this opens the second
  // of the three.
  panel->StateStorage.SetInt(ImGuiDriver::Scope(panel->ID, "Hull BV1"), 1);
  Frame();
  EXPECT_EQ(editor.m_selectedVolume, volumes[1]);  // the open volume is the gizmo's
  // The delete buttons share one label and are told apart by the volume's index pushed as a scope
  // before it.
  ASSERT_TRUE(driver.ClickId(panel, ImGuiDriver::Scope(ImGuiDriver::Scope(panel->ID, 1), "Delete bounding volume")));
  ASSERT_EQ(object->boundingVolumes.size(), 2u);
  EXPECT_EQ(object->boundingVolumes[0].volume, volumes[0]);
  EXPECT_EQ(object->boundingVolumes[1].volume, volumes[2]);
  Frame();  // the window is whole again in the next frame
}
}  // namespace

namespace {
// The shipped first match level through the editor: opened, given an object with a component and a box, saved
// under a new name with every shipped object kept as it was, then played with F5 and edited again.
TEST_F(EditorTest, TheShippedOpenSeaLevelIsEditedSavedAsAndPlayedBack) {
  const MatchLayoutSnapshot layout;  // the level's spawn layout is put back for the tests that follow
  // The level and the archetype are copied because the editor writes into these folders.
  std::filesystem::create_directories("data/scenes");
  std::filesystem::copy_file(m_repository / "data/scenes/Level_OpenSeaLevel.json",
                             "data/scenes/Level_OpenSeaLevel.json");
  std::filesystem::create_directories("data/archetypes");
  std::filesystem::copy_file(m_repository / "data/archetypes/DefaultBoid.json", "data/archetypes/DefaultBoid.json");
  std::filesystem::create_directory_symlink(m_repository / "data/textures", "data/textures");  // read only here
  // Read before the editor opens the level, as the reference for both the new file and the
  // untouched original.
  const nlohmann::json shipped = ReadJson("data/scenes/Level_OpenSeaLevel.json");
  ASSERT_FALSE(shipped.is_discarded());
  EnterEditor("Level_OpenSeaLevel.json");
  Space* level = Scene::GetInstance().FindSpace("level");
  ASSERT_NE(level, nullptr);

  // Edit > Create object > level, named "Buoy", with a CollisionListener and an AABB.
  ASSERT_TRUE(driver.ClickMenuBar("Edit"));
  ASSERT_TRUE(driver.ClickInTopPopup("Create object"));
  ImGuiWindow* spacesMenu = ImGui::GetCurrentContext()->OpenPopupStack.back().Window;
  ASSERT_TRUE(driver.ClickId(spacesMenu, ImGuiDriver::Scope(ImGuiDriver::Scope(spacesMenu->ID, 0), "level")));
  AnswerNameDialog(driver, editor, "Buoy", "Create");
  GameObject* buoy = level->FindObjectByName("Buoy");
  ASSERT_NE(buoy, nullptr);
  ASSERT_TRUE(driver.Click("Object edit menu", "Buoy"));
  ASSERT_TRUE(editor.AddComponent("CollisionListener"));
  ASSERT_TRUE(driver.Click("Object edit menu", "Bounding volume edit"));
  ASSERT_TRUE(driver.Click("Object edit menu", "Add bounding volume"));
  ASSERT_TRUE(driver.ClickInTopPopup("AABB"));
  ASSERT_EQ(buoy->boundingVolumes.size(), 1u);

  // File > Save level as..., "OpenSea2": the shipped objects as they were, then the buoy; the original untouched.
  ASSERT_TRUE(driver.ClickMenuBar("File"));
  ASSERT_TRUE(driver.ClickInTopPopup("Save level as..."));
  AnswerNameDialog(driver, editor, "OpenSea2", "Save");
  const nlohmann::json saved = ReadJson("data/scenes/OpenSea2.json");
  ASSERT_FALSE(saved.is_discarded());
  const nlohmann::json& shippedObjects = shipped["Spaces"][0]["GameObjects"];
  const nlohmann::json& savedObjects = saved["Spaces"][0]["GameObjects"];
  ASSERT_EQ(savedObjects.size(), shippedObjects.size() + 1);
  // Objects are compared by position, so the shipped ones must keep their order with the buoy
  // added last. JSON values are compared, not text: the order of keys and the spacing do not
  // matter.
  for (size_t i = 0; i < shippedObjects.size(); ++i) EXPECT_EQ(savedObjects[i], shippedObjects[i]) << i;
  EXPECT_EQ(savedObjects.back()["Name"], "Buoy");
  EXPECT_EQ(ReadJson("data/scenes/Level_OpenSeaLevel.json"), shipped);

  // F5 plays it, F5 again edits it: the buoy is back with its box.
  driver.MoveAway();
  // The first pass goes from the editor to play, the second from play back to the editor.
  for (int pass = 0; pass < 2; ++pass) {
    Press(GLFW_KEY_F5);
    Frame();
    Release(GLFW_KEY_F5);
    Frame();
  }
  ASSERT_TRUE(GameStateManager::GetInstance().CurrentIs<EditorLevel>());
  // The buoy was saved to OpenSea2.json and not to the shipped level, so finding it shows that the
  // new file was the one played and read back.
  GameObject* reloaded = Scene::GetInstance().FindSpace("level")->FindObjectByName("Buoy");
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->boundingVolumes.size(), 1u);
}
}  // namespace
