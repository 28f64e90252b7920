/*
 * Lists the archetype files as buttons that spawn an object into a chosen Space, and copies the
 * selection through files on disk. CopySelection writes one numbered JSON file per selected object
 * and PasteSelection spawns them back in number order, so the copy folder is the clipboard. Both
 * spawning paths hand the new object to EditObject and Report a failed load.
 */
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Editor/Editor.h"
#include "Editor/EditorWidgets.h"

namespace {
const char* const kArchetypesFolder = "data/archetypes";
const char* const kCopyFolder = "data/archetypes/copy";

// Numbers start at 0, so CopyFile(2) is data/archetypes/copy/copiedTemporaryObject2.json; copying
// and pasting must build the name the same way.
std::string CopyFile(size_t number) {
  return std::string(kCopyFolder) + "/copiedTemporaryObject" + std::to_string(number) + ".json";
}
}  // namespace

void Editor::ShowArchetypes() {
  if (ImGui::Begin("Archetypes")) {
    ImGui::Text("Space to add to:");
    const std::vector<Space*>& spaces = Scene::GetInstance().spaces;
    for (size_t i = 0; i < spaces.size(); ++i) {
      ImGui::PushID(static_cast<int>(i));
      if (ImGui::RadioButton(spaces[i]->name.c_str(), m_archetypeChoice == static_cast<int>(i))) {
        m_archetypeChoice = static_cast<int>(i);
        m_archetypeSpace = spaces[i];
      }
      ImGui::PopID();
      // Three buttons on the first row, two on every later one.
      if (i == 0 || i % 2 == 1) ImGui::SameLine(0.0f, -1.0f);
    }
    ImGui::Separator();
    for (const std::string& path : FilesUnder(kArchetypesFolder)) {
      const std::filesystem::path file(path);
      if (file.extension() != ".json") continue;
      ImGui::PushID(path.c_str());
      if (ImGui::Button(file.stem().string().c_str())) PlaceArchetype(path);
      ImGui::PopID();
    }
  }
  ImGui::End();
}

GameObject* Editor::PlaceArchetype(const std::string& path) {
  if (!m_archetypeSpace) return nullptr;
  FileResult result;
  GameObject* object = m_archetypeSpace->SpawnObject(path, SpawnTransform(), result);
  if (!object) {
    Report(result.error);
    return nullptr;
  }
  EditObject(object);
  return object;
}

void Editor::CopySelection() {
  if (m_selection.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(kCopyFolder, error);
  // The folder itself is tested rather than the error of its creation, so one that was already
  // there passes.
  if (!std::filesystem::is_directory(kCopyFolder, error)) {
    Report(std::string("\"") + kCopyFolder + "\" cannot be made; nothing was copied");
    return;
  }
  // Every old copy goes first, so a paste never picks up a leftover of an earlier, longer copy.
  for (const std::string& old : FilesUnder(kCopyFolder)) std::filesystem::remove(old, error);
  for (size_t i = 0; i < m_selection.size(); ++i) {
    const FileResult saved = m_selection[i]->SaveToFile(CopyFile(i));
    if (!saved) Report(saved.error);
  }
}

// The selection is emptied even when no Space is set, and is then filled with the pasted objects.
// The first number without a file ends the loop: with files 0 to 2 it stops at 3.
void Editor::PasteSelection() {
  m_selection.clear();
  if (!m_listSpace) return;
  for (size_t i = 0;; ++i) {
    const std::string path = CopyFile(i);
    if (!std::ifstream(path).is_open()) break;
    FileResult result;
    GameObject* object = m_listSpace->SpawnObject(path, SpawnTransform(), result);
    if (!object) {
      Report(result.error);
      break;
    }
    EditObject(object);
    m_selection.push_back(object);
  }
}
