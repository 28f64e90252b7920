/*
 * Runs the level editor's frames. Update opens an interface frame, handles a click into the 3D
 * view, rebuilds the windows, then the dialogs whose flags are set, acts on the shortcuts and
 * closes the frame. These steps share the selection, the edited object and the selected volume.
 * Initialize has to attach the interface layer first, since Update returns at once without it, and
 * Shutdown drops the pointers into the scene.
 */
#include "Editor/Editor.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/FrameTimer.h"
#include "Core/InputManager.h"
#include "Core/Log.h"
#include "Editor/EditorWidgets.h"
#include "Editor/ImGuiLayer.h"
#include "Graphics/DebugDraw.h"
#include "Graphics/EditorCamera.h"
#include "Graphics/EffectView.h"
#include "Graphics/Window.h"
#include "Physics/BoundingVolume.h"

namespace {
// Where a window is put on each entry into the editor.
struct WindowPlacement {
  void (Editor::*show)();
  ImVec2 position;
  ImVec2 size;
};

bool Pressed(const InputManager& input, Key key) { return input.GetKey(key) == KeyState::Pressed; }
// Only Held counts: in a frame where Ctrl itself still reads Pressed, a shortcut letter does
// nothing.
bool CtrlHeld(const InputManager& input) { return input.GetKey(Key::LeftControl) == KeyState::Held; }
}  // namespace

Editor& Editor::GetInstance() {
  static Editor editor;
  return editor;
}

std::pair<float, float> Editor::ViewSize() {
  const Window& window = Window::GetInstance();
  if (window.GetHandle()) {
    const auto [width, height] = window.GetFramebufferSize();
    return {static_cast<float>(width), static_cast<float>(height)};
  }
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  return {display.x, display.y};
}

// The raw pointers would dangle once the scene's objects and spaces are destroyed. Resetting the
// volume gives up the editor's share in it, so the editor does not keep it alive.
void Editor::ClearSceneReferences() {
  m_selection.clear();
  m_editedObject = nullptr;
  m_listSpace = nullptr;
  m_spaceToDelete = nullptr;
  m_archetypeSpace = nullptr;
  m_selectedVolume.reset();
}

void Editor::Initialize() {
  ImGuiLayer& layer = ImGuiLayer::GetInstance();
  layer.Attach(Window::GetInstance().GetHandle());
  ClearSceneReferences();
  const Scene& scene = Scene::GetInstance();
  // Has to follow the clearing, which nulls this pointer; with an empty scene it stays null.
  if (!scene.spaces.empty()) m_archetypeSpace = scene.spaces.front();
  if (!layer.IsAttached()) return;

  layer.BeginFrame();
  const auto [width, height] = ViewSize();
  // Fractions of the framebuffer; the 20 pixels at the top are the main menu bar's.
  const float third = height * 0.33333334f;
  const float quarter = width * 0.25f;
  // In a 1600 by 900 view the left column holds the object list from y 20 to 320, the archetypes
  // to 620 and the selected objects to 900; the right column splits at 470.
  const WindowPlacement placements[] = {
      {&Editor::ShowGameObjectList, ImVec2(0.0f, 20.0f), ImVec2(quarter, third)},
      {&Editor::ShowObjectEditMenu, ImVec2(width - quarter, 20.0f), ImVec2(quarter, height * 0.5f)},
      {&Editor::ShowSelectedObjects, ImVec2(0.0f, third * 2.0f + 20.0f), ImVec2(quarter, third - 20.0f)},
      {&Editor::ShowArchetypes, ImVec2(0.0f, third + 20.0f), ImVec2(quarter, third)},
      {&Editor::ShowCameraWavesAndSkyEditor, ImVec2(width - quarter, height * 0.5f + 20.0f),
       ImVec2(quarter, height * 0.5f - 20.0f)},
  };
  ShowMainMenuBar();
  for (const WindowPlacement& placement : placements) {
    // ImGui gives position and size to the next window begun, so both calls stand right before the
    // show call.
    ImGui::SetNextWindowPos(placement.position, ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(placement.size, ImGuiCond_Always);
    (this->*placement.show)();
  }
  layer.EndFrame();
}

void Editor::Shutdown() { ClearSceneReferences(); }

void Editor::Update() {
  ImGuiLayer& layer = ImGuiLayer::GetInstance();
  if (!layer.IsAttached()) return;
  layer.BeginFrame();
  // Keys typed into a text field belong to it: no shortcut acts on them (this frame's field state is the
  // one of the frame before, which is when the keys were typed).
  const bool keysFree = !ImGuiLayer::WantsTextInput();
  m_gizmo.BeginFrame();
  // A click into the 3D view picks; a click while a window has the focus only takes the focus away.
  if (!ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow) && !ImGui::IsWindowFocused(ImGuiFocusedFlags_AnyWindow) &&
      ImGui::IsMouseClicked(0)) {
    m_selectedVolume.reset();
    PickObject();
  }

  ShowGameObjectList();
  ShowMainMenuBar();
  ShowSelectedObjects();
  ShowObjectEditMenu();
  ShowArchetypes();
  ShowPreloadedResources();
  ShowCameraWavesAndSkyEditor();
  ManipulateGizmo();
  if (m_showResourcesInfo) ShowLoadedResources();

  if (m_loadResourceOpen) ShowLoadResourceDialog();
  if (m_preloadOpen) ShowAddToPreloadDialog();
  if (m_createSpaceOpen) ShowCreateSpaceDialog();
  if (m_createObjectOpen) ShowCreateObjectDialog();
  if (m_saveLevelAsOpen) ShowSaveLevelAsDialog();
  if (m_renameOpen) ShowRenameDialog();
  if (m_saveArchetypeOpen) ShowSaveToArchetypeDialog();
  if (m_createChildOpen) ShowCreateChildDialog(m_editedObject);
  if (m_deleteLevelOpen) ShowDeleteLevelDialog();
  if (m_deleteSpaceOpen) ShowDeleteSpaceDialog();
  if (m_demoWindowOpen) ImGui::ShowDemoWindow();
  // Comes after the windows and dialogs, so a failure they report shows in the same frame; one
  // from the shortcuts below waits for the next.
  ShowMessage();

  const InputManager& input = InputManager::GetInstance();
  // Runs once the windows are done with the selection. It nulls the edited object, so the volume
  // drawing and the copy below are skipped in this frame.
  if (keysFree && Pressed(input, Key::Delete)) DeleteSelection();

  const std::string fps = "FPS: " + SixDecimals(static_cast<float>(FrameTimer::GetInstance().fps()));
  ImGui::TextColored(ImVec4(0.0f, 1.0f, 0.0f, 1.0f), "%s", fps.c_str());

  if (keysFree) {
    if (CtrlHeld(input) && Pressed(input, Key::S)) SaveLevel();
    if (Pressed(input, Key::Digit1)) m_gizmoOperation = 0;
    if (Pressed(input, Key::Digit2)) m_gizmoOperation = 1;
    if (Pressed(input, Key::Digit3)) m_gizmoOperation = 2;
  }
  if (m_editedObject) {
    DrawEditedVolumes();
    if (keysFree && CtrlHeld(input) && Pressed(input, Key::C)) CopySelection();
  }
  if (keysFree && CtrlHeld(input) && Pressed(input, Key::V)) PasteSelection();
  layer.EndFrame();
}

void Editor::DrawEditedVolumes() {
  const EditorCamera* camera = EditorCamera::Find();
  if (!camera) return;
  const auto [width, height] = ViewSize();
  const Viewport whole(0, 0, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
  const EffectView view = EffectViewOf(*camera, whole);
  DebugDraw& debug = DebugDraw::GetInstance();
  if (m_selectedVolume)
    debug.DrawBoundingVolume(*m_editedObject, *m_selectedVolume, view, whole);
  else
    debug.DrawBoundingVolumes(*m_editedObject, view, whole);
}

// The edited object is forgotten even when it was not in the selection, and is itself destroyed
// only if it was.
void Editor::DeleteSelection() {
  for (GameObject* object : m_selection) object->Destroy();
  m_selectedVolume.reset();
  m_editedObject = nullptr;
  m_selection.clear();
}

// Null is accepted and leaves no edited object. In that case, or without a Transform, the gizmo
// matrix keeps its former value.
void Editor::EditObject(GameObject* object) {
  m_editedObject = object;
  if (const Transform* transform = object ? object->GetComponent<Transform>() : nullptr)
    m_objectGizmoMatrix = transform->GetModelMatrix();
}

// With A selected, a Ctrl click on B gives A, B. A further Ctrl click on A does not deselect it:
// the list stays A, B and A becomes the edited object.
void Editor::ClickObject(GameObject* object, bool ctrlHeld) {
  if (!ctrlHeld) m_selection.clear();
  if (std::find(m_selection.begin(), m_selection.end(), object) == m_selection.end()) m_selection.push_back(object);
  EditObject(object);
}

void Editor::Report(const std::string& message) {
  Log::CoreError("Editor: " + message);
  m_message = message;
}

// The text itself is the open flag: the popup is requested again each frame until OK empties it.
// OpenPopup and BeginPopupModal must get the same title, and EndPopup is due only when the latter
// returned true.
void Editor::ShowMessage() {
  if (m_message.empty()) return;
  const char* title = "Editor message";
  CentreNextWindow();
  ImGui::OpenPopup(title);
  if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGui::TextUnformatted(m_message.c_str());
  if (ImGui::Button("OK", ImVec2(120.0f, 0.0f))) {
    m_message.clear();
    ImGui::CloseCurrentPopup();
  }
  // Acts on the last item submitted, so it must follow the button with no other item between.
  ImGui::SetItemDefaultFocus();
  ImGui::EndPopup();
}
