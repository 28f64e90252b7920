/*
 * Draws the main menu bar and its dialogs, and carries out the level, Space and player changes
 * chosen there. Many menu clicks just set an open flag and a target, such as m_levelToDelete; the
 * matching dialog acts once the answer is Confirmed and clears the flag on any answer. Levels are
 * read and written through the Scene singleton, while the current game state keeps the file name
 * and, when it is an EditorLevel, whether the scene came from that file. Before a Space is
 * destroyed the editor's pointers to it must be dropped, which DeleteSpace does.
 */
#include <imgui.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Core/EditorLevel.h"
#include "Core/Factory.h"
#include "Core/GameStateManager.h"
#include "Editor/Editor.h"
#include "Editor/EditorWidgets.h"
#include "Gameplay/GameManager.h"
#include "Graphics/Window.h"


namespace {
const std::string kScenesFolder = "data/scenes/";

// A resource type the load dialog offers, and the folder it lists.
struct ResourceFolder {
  const char* kind;
  const char* folder;
};
const ResourceFolder kResourceFolders[] = {
    {"Mesh", "data/meshes"}, {"Texture", "data/textures"}, {"Sound", "data/music"}};

// A resolution the Options menu offers.
struct Resolution {
  const char* label;
  unsigned int width, height;
};
const Resolution kResolutions[] = {{"1920 x 1080", 1920, 1080}, {"1600 x 900", 1600, 900}, {"1280 x 720", 1280, 720}};

BaseGameState* CurrentLevel() { return GameStateManager::GetInstance().GetCurrent(); }

// Whether F5 may write the scene back to the level's file.
void SetSceneFromFile(bool fromFile) {
  if (auto* editorLevel = dynamic_cast<EditorLevel*>(CurrentLevel())) editorLevel->SetSceneLoaded(fromFile);
}

// Saves the scene as data/scenes/<fileName>, making the folder when there is none.
FileResult SaveScene(const std::string& fileName) {
  std::error_code ignored;
  std::filesystem::create_directories(kScenesFolder, ignored);
  return Scene::GetInstance().SaveToFile(kScenesFolder + fileName);
}

// A menu with one item per Space of the scene, named after it; the Space clicked this frame, else null.
Space* SpaceMenu(const char* label) {
  // Null means either that the menu is closed or that nothing was clicked, so callers can test the
  // result alone. EndMenu may only follow a BeginMenu that returned true.
  if (!ImGui::BeginMenu(label)) return nullptr;
  Space* clicked = nullptr;
  const std::vector<Space*>& spaces = Scene::GetInstance().spaces;
  for (size_t i = 0; i < spaces.size(); ++i) {
    // Two Spaces may share a name, since CreateSpace does not check for it; the index keeps their
    // items apart.
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::MenuItem(spaces[i]->name.c_str())) clicked = spaces[i];
    ImGui::PopID();
  }
  ImGui::EndMenu();
  return clicked;
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Whether the file holds one JSON value: a file that does not is refused before the scene is touched.
bool Parses(const std::string& path) {
  std::ifstream stream(path);
  if (!stream.is_open()) return false;
  // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw. Only
  // the syntax is tested, so a file that passes can still fail in LoadFromFile.
  return !nlohmann::json::parse(stream, nullptr, false).is_discarded();
}
}  // namespace

void Editor::ShowMainMenuBar() {
  if (!ImGui::BeginMainMenuBar()) return;
  Scene& scene = Scene::GetInstance();
  if (ImGui::BeginMenu("File")) {
    if (ImGui::BeginMenu("Open level")) {
      for (const std::string& path : FilesUnder(kScenesFolder))
        if (ImGui::MenuItem(FileNameOf(path).c_str())) OpenLevel(FileNameOf(path));
      ImGui::EndMenu();
    }
    if (ImGui::MenuItem("Save level", "(Ctrl + S)")) SaveLevel();
    if (ImGui::MenuItem("Save level as...")) m_saveLevelAsOpen = true;
    if (ImGui::BeginMenu("Load resource")) {
      for (const ResourceFolder& entry : kResourceFolders) {
        if (!ImGui::MenuItem(entry.kind)) continue;
        m_loadResourceKind = entry.kind;
        m_loadResourceFolder = entry.folder;
        m_loadResourceOpen = true;
      }
      ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Delete level")) {
      for (const std::string& path : FilesUnder(kScenesFolder)) {
        if (!ImGui::MenuItem(FileNameOf(path).c_str())) continue;
        m_deleteLevelOpen = true;
        // The full path is kept, because DeleteLevel removes exactly this path once the dialog is
        // confirmed.
        m_levelToDelete = path;
      }
      ImGui::EndMenu();
    }
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("Edit")) {
    if (Space* space = SpaceMenu("Create object")) {
      // The create dialog passes m_listSpace to CreateObject, so the choice here also becomes the
      // Space that PasteSelection fills.
      m_listSpace = space;
      m_createObjectOpen = true;
    }
    if (ImGui::MenuItem("Create space")) m_createSpaceOpen = true;
    if (Space* space = SpaceMenu("Delete space")) {
      m_spaceToDelete = space;
      m_deleteSpaceOpen = true;
    }
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("Options")) {
    if (ImGui::BeginMenu("Resolution")) {
      for (const Resolution& resolution : kResolutions)
        if (ImGui::Selectable(resolution.label, false)) Window::GetInstance().Resize(resolution.width, resolution.height);
      ImGui::EndMenu();
    }
    if (ImGui::Checkbox("Fullscreen", &m_fullscreen)) Window::GetInstance().SetFullscreen(m_fullscreen);
    ImGui::SliderFloat("Gizmo size", &m_gizmoSize, 1.0f, 10.0f, "%.3f");
    ImGui::Checkbox("Debug mode", &m_debugMode);
    ImGui::Checkbox("Wireframe mode", &m_wireframeMode);
    ImGui::Checkbox("Show resources debug info", &m_showResourcesInfo);
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("Multiplayer Options")) {
    ShowMultiplayerOptions();
    ImGui::EndMenu();
  }
  if (ImGui::MenuItem("ImGuiDemo")) m_demoWindowOpen = !m_demoWindowOpen;
  ImGui::SameLine(700.0f, -1.0f);
  ImGui::Text("Scene: %s", scene.name.c_str());
  ImGui::EndMainMenuBar();
}

void Editor::ShowMultiplayerOptions() {
  ImGui::Text("Mode: ");
  if (ImGui::RadioButton("Local Multiplayer", m_multiplayerMode == 1)) m_multiplayerMode = 1;
  if (ImGui::RadioButton("Network Multiplayer", m_multiplayerMode == 0)) m_multiplayerMode = 0;
  // Rebuilt every frame the menu is open: local players, or none in a network game.
  ApplyMultiplayerOptions();
  if (m_multiplayerMode == 0) {
    ImGui::Text("Network mode: ");
    if (ImGui::RadioButton("Server", m_networkMode == 0)) m_networkMode = 0;
    ImGui::SameLine(0.0f, -1.0f);
    if (ImGui::RadioButton("Client", m_networkMode == 1)) m_networkMode = 1;
  }
  // The count is offered for local play and for a server; a network client does not see the
  // slider.
  if (m_networkMode == 0 || m_multiplayerMode == 1) {
    ImGui::Text("Number of Players: ");
    ImGui::SliderInt("", &m_playerCount, 1, 4, "%i");
  }
}

// The players are cleared first and rebuilt, so repeated calls do not pile them up. Local mode
// with a count of 3 gives Player0 to Player2 and sets up 3 viewports; any other mode leaves no
// players and returns before the viewports are touched.
void Editor::ApplyMultiplayerOptions() {
  GameManager& match = GameManager::GetInstance();
  match.ClearPlayers();
  if (m_multiplayerMode != 1) {
    match.m_localGame = false;
    return;
  }
  // Ctrl and click on a slider lets a user type a value outside its range, so a typed 9 becomes 4
  // here.
  m_playerCount = std::clamp(m_playerCount, 1, 4);
  for (int i = 0; i < m_playerCount; ++i) {
    PlayerInfo player;
    player.m_boatArchetype = "data/archetypes/Galleon.json";
    player.m_chaliceCount = 1;
    player.m_index = i;
    match.SetPlayer("Player" + std::to_string(i), player);
  }
  Window::GetInstance().SetupViewports(static_cast<unsigned int>(m_playerCount));
  match.m_localGame = true;
}

// Returns true at once when the file is already the open level, so unsaved changes in the scene
// stay. A name that is not a plain file name or a file that is not JSON is refused while the
// selection and the scene are still whole. Past that point the old scene is given up, even if the
// load then fails.
bool Editor::OpenLevel(const std::string& fileName) {
  BaseGameState* level = CurrentLevel();
  if (level && level->name == fileName) return true;
  const std::string path = kScenesFolder + fileName;
  if (!IsPlainFileName(fileName) || !Parses(path)) {
    Report("\"" + path + "\" is not a readable scene file; the open level stays");
    return false;
  }
  ClearSceneReferences();
  m_objectGizmoMatrix = glm::mat4(1.0f);
  m_volumeGizmoMatrix = glm::mat4(1.0f);
  Scene& scene = Scene::GetInstance();
  const FileResult loaded = scene.LoadFromFile(path);
  if (level) level->name = fileName;
  if (!loaded) {
    // Half read: an empty scene in its place, never saved over the file by F5.
    scene.DestroySpaces();
    scene.Initialize();
    SetSceneFromFile(false);
    Report(loaded.error);
  } else {
    SetSceneFromFile(true);
  }
  if (!scene.spaces.empty()) m_archetypeSpace = scene.spaces.front();
  return loaded.Ok();
}

// The scene's own name decides the file: a scene named harbour goes to data/scenes/harbour.json,
// whatever file it was opened from.
bool Editor::SaveLevel() {
  Scene& scene = Scene::GetInstance();
  if (!IsPlainFileName(scene.name)) {
    Report("the scene's name \"" + scene.name + "\" is not a file name; nothing was saved");
    return false;
  }
  const FileResult saved = SaveScene(scene.name + ".json");
  if (!saved) Report(saved.error);
  return saved.Ok();
}

bool Editor::SaveLevelAs(const std::string& levelName) {
  if (!IsPlainFileName(levelName)) {
    Report("\"" + levelName + "\" is not a level name: it must be a file name without folders");
    return false;
  }
  Scene& scene = Scene::GetInstance();
  // The new name is in place while the scene is written; a failed save puts the old one back, so
  // the next SaveLevel does not aim at the new file.
  const std::string previousName = scene.name;
  scene.name = levelName;
  const FileResult saved = SaveScene(levelName + ".json");
  if (!saved) {
    scene.name = previousName;
    Report(saved.error);
    return false;
  }
  // The state's name carries the extension, the form OpenLevel compares with: arena gives
  // arena.json.
  if (BaseGameState* level = CurrentLevel()) level->name = levelName + ".json";
  SetSceneFromFile(true);
  return true;
}

void Editor::DeleteLevel(const std::filesystem::path& path) {
  std::error_code error;
  // The call returns false without an error when there was no such file, so both results are
  // tested; the message then has no reason at its end.
  if (!std::filesystem::remove(path, error) || error)
    Report("\"" + path.string() + "\" could not be deleted" + (error ? ": " + error.message() : ""));
}

Space* Editor::CreateSpace(const std::string& spaceName) {
  auto* space = dynamic_cast<Space*>(Factory::GetInstance().Create("Space"));
  space->name = spaceName;
  Scene::GetInstance().spaces.push_back(space);
  return space;
}

// The objects of the Space must still be alive while the selection is filtered, as the test reads
// object->space. Only after the editor's pointers and the scene's list have let go of the Space is
// it destroyed; destroying it earlier could make those reads invalid.
void Editor::DeleteSpace(Space* space) {
  if (!space) return;
  m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(),
                                   [space](const GameObject* object) { return object->space == space; }),
                    m_selection.end());
  if (m_editedObject && m_editedObject->space == space) {
    m_editedObject = nullptr;
    m_selectedVolume.reset();
  }
  if (m_listSpace == space) m_listSpace = nullptr;
  if (m_archetypeSpace == space) m_archetypeSpace = nullptr;
  if (m_spaceToDelete == space) m_spaceToDelete = nullptr;
  std::vector<Space*>& spaces = Scene::GetInstance().spaces;
  const auto found = std::find(spaces.begin(), spaces.end(), space);
  if (found != spaces.end()) spaces.erase(found);
  Factory::GetInstance().Destroy(space);
}

void Editor::ShowSaveLevelAsDialog() {
  const DialogAnswer answer = NameDialog("Enter level name", "Enter name", "Enter level name here", "Save",
                                         m_nameBuffer, sizeof(m_nameBuffer));
  // The dialog closes on any answer, so a refused or failed save is seen only through Report, and
  // the menu must be used to try again.
  if (answer == DialogAnswer::Confirmed) SaveLevelAs(m_nameBuffer);
  if (answer != DialogAnswer::None) m_saveLevelAsOpen = false;
}

void Editor::ShowCreateSpaceDialog() {
  const DialogAnswer answer = NameDialog("Enter space name", "Enter name", "Enter space name here", "Create",
                                         m_nameBuffer, sizeof(m_nameBuffer));
  if (answer == DialogAnswer::Confirmed) CreateSpace(m_nameBuffer);
  if (answer != DialogAnswer::None) m_createSpaceOpen = false;
}

void Editor::ShowDeleteLevelDialog() {
  const DialogAnswer answer =
      ConfirmDialog("Delete Scene Confirmation", "Are you sure you want to delete " + m_levelToDelete.filename().string() + "?",
                    "WARNING: The level will be lost forever.", "Delete");
  if (answer == DialogAnswer::Confirmed) DeleteLevel(m_levelToDelete);
  if (answer != DialogAnswer::None) m_deleteLevelOpen = false;
}

void Editor::ShowDeleteSpaceDialog() {
  const std::string question = m_spaceToDelete ? "Are you sure you want to delete " + m_spaceToDelete->name + "?" : "";
  const DialogAnswer answer = ConfirmDialog("Delete Space Confirmation", question,
                                            "WARNING: The space and its gameobjects will be lost forever.", "Delete");
  if (answer == DialogAnswer::Confirmed) DeleteSpace(m_spaceToDelete);
  if (answer != DialogAnswer::None) {
    m_deleteSpaceOpen = false;
    // Dropped on a cancel as well, so no pointer stays behind to a Space that may go later.
    m_spaceToDelete = nullptr;
  }
}
