/*
 * Draws the editor's two resource lists and the two dialogs that fill them. Each function redraws
 * from the resource manager's table, the scene's preload table or a folder listing, while the
 * ticks made in a dialog live in Editor members between frames. Ticks become loads or preload
 * entries only when the confirming button is pressed. Either button then clears the ticks and
 * lowers the flag that asked for the dialog.
 */
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "Composition/Scene.h"
#include "Editor/Editor.h"
#include "Editor/EditorWidgets.h"
#include "Resources/ResourceMgr.h"

namespace {
const ImVec4 kTotalColour(0.91f, 0.42f, 0.26f, 1.0f);

// Names of a hash table's keys in name order, so the windows list them the same way every frame.
template <typename Map>
std::vector<std::string> SortedKeys(const Map& map) {
  std::vector<std::string> keys;
  for (const auto& entry : map) keys.push_back(entry.first);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The size of the file on disk, or nothing when it can no longer be read.
bool FileSize(const std::string& path, std::uintmax_t& size) {
  // With an error_code the call does not throw; on failure size holds the largest uintmax_t, so
  // callers must test the result before using it.
  std::error_code error;
  size = std::filesystem::file_size(path, error);
  return !error;
}

// Adds value to list when absent, else takes it out; the others keep their order.
template <typename List, typename Matches, typename Value>
void Toggle(List& list, Matches matches, Value value) {
  // The caller's predicate decides what counts as the same entry, so it may compare only part of a
  // value. Only the first match is taken out.
  const auto found = std::find_if(list.begin(), list.end(), matches);
  if (found == list.end())
    list.push_back(std::move(value));
  else
    list.erase(found);
}

// The scrolling list region of the two resource dialogs.
void BeginResourceList() {
  // The caller must pair this with EndChild, whatever is visible. The fixed height keeps the
  // buttons below the list in view.
  ImGui::BeginChild("Resources", ImVec2(ImGui::GetWindowContentRegionWidth(), 260.0f), false,
                    ImGuiWindowFlags_HorizontalScrollbar);
}
}  // namespace

void Editor::ShowPreloadedResources() {
  // End is called even when Begin returns false for a collapsed window, as ImGui wants these two
  // paired. For popups EndPopup belongs only after a true result.
  if (ImGui::Begin("Pre-loaded resources")) {
    ImGui::Text("These are the resources that will be loaded just");
    ImGui::Text("before loading this level. You should add here resources");
    ImGui::Text("that are needed in gameplay but won't be loaded by the");
    ImGui::Text("fromJson of the scene. For example, models for bullets");
    ImGui::Separator();
    ImGui::Separator();
    // Only raises the flag; ShowAddToPreloadDialog lowers it once it has been answered.
    if (ImGui::Button("Add resource")) m_preloadOpen = true;
    const auto& table = Scene::GetInstance().preloadResources;
    for (const std::string& type : SortedKeys(table)) {
      if (!ImGui::CollapsingHeader(type.c_str())) continue;
      for (const std::string& path : table.at(type)) ImGui::TextUnformatted(path.c_str());
    }
  }
  ImGui::End();
}

void Editor::ShowLoadedResources() {
  if (ImGui::Begin("Loaded resources")) {
    const auto& resources = ResourceMgr::GetInstance().GetResources();
    unsigned long long total = 0;
    for (const std::string& type : SortedKeys(resources)) {
      const bool open = ImGui::CollapsingHeader(type.c_str());
      unsigned long long typeTotal = 0;
      for (const std::string& path : SortedKeys(resources.at(type))) {
        std::uintmax_t size = 0;
        const bool readable = FileSize(path, size);
        // An unreadable file adds nothing: files of 100 and 50 bytes and a missing one total 150.
        if (readable) typeTotal += size;
        // Rows are skipped under a closed header, but only after the size was added, since the
        // grand total counts closed types too.
        if (!open) continue;
        ImGui::TextUnformatted(path.c_str());
        ImGui::SameLine(400.0f, -1.0f);
        // The temporary string lives until the end of the full expression, so its c_str() stays
        // valid during the call.
        ImGui::TextUnformatted(readable ? (std::to_string(size) + " bytes").c_str() : "? bytes (not on disk)");
      }
      if (open) ImGui::TextColored(kTotalColour, "Total (%s): %llu bytes", type.c_str(), typeTotal);
      total += typeTotal;
    }
    ImGui::Separator();
    ImGui::Separator();
    // The figure is the sum of the readable files' sizes on disk.
    ImGui::TextColored(kTotalColour, "Total memory in use: %llu bytes", total);
  }
  ImGui::End();
}

void Editor::ShowLoadResourceDialog() {
  // Must come before BeginPopupModal, because the position applies to the next window begun.
  CentreNextWindow();
  const std::string title = "Load " + m_loadResourceKind;
  ImGui::OpenPopup(title.c_str());
  // EndPopup may only follow a true result, hence the early return.
  if (!ImGui::BeginPopupModal(title.c_str(), nullptr, ImGuiWindowFlags_NoCollapse)) return;
  BeginResourceList();
  const ResourceMgr& resources = ResourceMgr::GetInstance();
  for (const std::string& path : FilesUnder(m_loadResourceFolder)) {
    if (!resources.IsSupported(m_loadResourceKind, path)) continue;
    const bool chosen =
        std::find(m_loadResourceChosen.begin(), m_loadResourceChosen.end(), path) != m_loadResourceChosen.end();
    if (ImGui::Selectable(path.c_str(), chosen, ImGuiSelectableFlags_AllowDoubleClick))
      Toggle(m_loadResourceChosen, [&path](const std::string& other) { return other == path; }, path);
  }
  ImGui::EndChild();
  const DialogAnswer answer = DialogButtons("Load");
  // Files load in the order they were ticked, since Toggle appends.
  if (answer == DialogAnswer::Confirmed)
    for (const std::string& path : m_loadResourceChosen) ResourceMgr::GetInstance().LoadResource(m_loadResourceKind, path);
  if (answer != DialogAnswer::None) {
    // Cleared on cancel as well, so the next opening starts with no ticks.
    m_loadResourceChosen.clear();
    m_loadResourceOpen = false;
  }
  ImGui::EndPopup();
}

void Editor::ShowAddToPreloadDialog() {
  CentreNextWindow();
  const char* title = "Add to pre-load list";
  ImGui::OpenPopup(title);
  if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_NoCollapse)) return;
  BeginResourceList();
  const auto& resources = ResourceMgr::GetInstance().GetResources();
  // Offers only what the resource manager holds now, grouped by type.
  for (const std::string& type : SortedKeys(resources)) {
    if (!ImGui::CollapsingHeader(type.c_str())) continue;
    for (const std::string& path : SortedKeys(resources.at(type))) {
      // Ticks are matched by path alone, whatever the type.
      const auto samePath = [&path](const std::pair<std::string, std::string>& chosen) { return chosen.second == path; };
      const bool chosen = std::any_of(m_preloadChosen.begin(), m_preloadChosen.end(), samePath);
      // One path can be listed under two types; the type in the identifier keeps ImGui from
      // treating both rows as one item.
      ImGui::PushID(type.c_str());
      if (ImGui::Selectable(path.c_str(), chosen, ImGuiSelectableFlags_AllowDoubleClick))
        Toggle(m_preloadChosen, samePath, std::make_pair(type, path));
      ImGui::PopID();
    }
  }
  ImGui::EndChild();
  const DialogAnswer answer = DialogButtons("Add");
  if (answer == DialogAnswer::Confirmed) {
    auto& table = Scene::GetInstance().preloadResources;
    // Indexing with [] starts an empty list for a type the table does not have yet.
    for (const auto& [type, path] : m_preloadChosen) table[type].push_back(path);
  }
  if (answer != DialogAnswer::None) {
    m_preloadChosen.clear();
    m_preloadOpen = false;
  }
  ImGui::EndPopup();
}
