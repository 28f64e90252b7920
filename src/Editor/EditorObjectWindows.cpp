/*
 * Draws the windows that list objects, show the selection and edit one object's components and
 * bounding volumes, with the dialogs for naming, creating and saving objects. The windows share
 * state through members: m_listSpace for the open Space, m_editedObject for the object on show and
 * m_selectedVolume for the volume whose panel is open. From ShowObjectEditMenu control goes to the
 * component or the volume section; deleting a volume ends the window early, which is passed up by
 * returning false. New objects and components come from the Factory.
 */
#include <imgui.h>

#include <GL/glew.h>

#include <algorithm>
#include <typeinfo>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/Factory.h"
#include "Core/InputManager.h"
#include "Core/TypeName.h"
#include "Editor/Editor.h"
#include "Editor/EditorWidgets.h"
#include "Graphics/EditorCamera.h"
#include "Model/Model.h"
#include "Physics/AABBVolume.h"
#include "Physics/ConvexPolygonVolume.h"
#include "Physics/OBBVolume.h"
#include "Physics/SphereVolume.h"
#include "Model/Mesh.h"
#include "Resources/ResourceMgr.h"

namespace {
const char* const kCubeMesh = "data/meshes/cube.obj";
const char* const kArchetypesFolder = "data/archetypes/";

// The collision groups by value: the name shown and the entry that switches to it.
struct GroupName {
  const char* shown;
  const char* changeTo;
};
// Indexed by the value of CollisionGroup, so the order here must follow the enum, and the bounds
// of 4 in GroupShown and ShowVolumePanel must follow the length.
const GroupName kGroupNames[] = {
    {"SOLID", "Change to Solid"}, {"GHOST", "Change to Ghost"}, {"WATER", "Change to Water"}, {"FLOATER", "Change to Floater"}};

const char* GroupShown(CollisionGroup group) {
  const int value = static_cast<int>(group);
  return value >= 0 && value < 4 ? kGroupNames[value].shown : "";
}

// Takes half sizes and shows full ones: half extents of 0.5, 1 and 2 are shown as 1, 2 and 4.
std::string ThreeSizes(const glm::vec3& halfExtents) {
  return SixDecimals(halfExtents.x * 2.0f) + ", " + SixDecimals(halfExtents.y * 2.0f) + ", " +
         SixDecimals(halfExtents.z * 2.0f);
}

// 10 units in front of the editor camera; the origin when there is none.
glm::vec3 InFrontOfTheEditorCamera() {
  const EditorCamera* camera = EditorCamera::Find();
  return camera ? camera->position + 10.0f * camera->front : glm::vec3(0.0f);
}

bool LeftCtrlHeld() { return InputManager::GetInstance().GetKey(Key::LeftControl) != KeyState::Up; }
}  // namespace

std::string Editor::VolumeText(const BoundingVolume& volume) { return "Volume (m3): " + SixDecimals(volume.GetVolume()); }

// A polygon is measured by its scale and a sphere by its radius, both doubled as the half extents
// are: a radius of 1.5 gives a diameter of 3.
std::string Editor::VolumeSizeText(const BoundingVolume& volume) {
  switch (volume.volumeKind) {
    case VolumeKind::AABB: return "AABB size (m): " + ThreeSizes(volume.GetHalfExtents());
    case VolumeKind::OBB: return "OBB size (m): " + ThreeSizes(volume.GetHalfExtents());
    case VolumeKind::ConvexPolygon:
      return "Polygon size (m): " + ThreeSizes(static_cast<const ConvexPolygonVolume&>(volume).GetScale());
    case VolumeKind::Sphere:
      return "Sphere diameter (m): " + SixDecimals(static_cast<const SphereVolume&>(volume).radius * 2.0f);
  }
  return "";
}

void Editor::ShowGameObjectList() {
  if (ImGui::Begin("Game object list")) {
    for (Space* space : Scene::GetInstance().spaces) {
      // One Space open at a time: once a header is open, every other one is forced shut.
      ImGui::SetNextItemOpen(false, m_listSpace && m_listSpace != space ? ImGuiCond_Always : ImGuiCond_FirstUseEver);
      ImGui::PushID(space);
      if (ImGui::CollapsingHeader(space->name.c_str())) {
        m_listSpace = space;
        // A click may add objects or change the list's order; the frame shows the list as it was.
        const std::vector<GameObject*> objects = space->objects;
        for (size_t i = 0; i < objects.size(); ++i) {
          if (!objects[i]->alive) continue;
          ImGui::PushID(static_cast<int>(i));
          if (ImGui::Selectable(objects[i]->name.c_str(), false)) ClickObject(objects[i], LeftCtrlHeld());
          ImGui::PopID();
        }
        m_selectedVolume.reset();
      }
      ImGui::PopID();
    }
  }
  ImGui::End();
}

void Editor::ShowSelectedObjects() {
  if (ImGui::Begin("Selected objects")) {
    for (size_t i = 0; i < m_selection.size(); ++i) {
      ImGui::PushID(static_cast<int>(i));
      const bool clicked = ImGui::Selectable(m_selection[i]->name.substr(0, 63).c_str(), false);
      ImGui::PopID();
      if (clicked) {
        EditObject(m_selection[i]);
        break;
      }
    }
  }
  ImGui::End();
}

void Editor::ShowObjectEditMenu() {
  const bool open = ImGui::Begin("Object edit menu");
  const std::string label = m_editedObject ? m_editedObject->name : "No selected object";
  // The header is drawn even with no object, as a plain label; the last test keeps everything
  // below it from using a null m_editedObject.
  if (open && ImGui::CollapsingHeader(label.c_str()) && m_editedObject) {
    if (ImGui::BeginMenu("Edit object")) {
      if (ImGui::MenuItem("Change object name")) m_renameOpen = true;
      if (ImGui::MenuItem("Save to archetype")) m_saveArchetypeOpen = true;
      if (ImGui::MenuItem("Create child")) m_createChildOpen = true;
      ImGui::EndMenu();
    }
    ImGui::Text("Select edit modes");
    bool volumeModeClicked = false;
    if (ImGui::Button("Component edit")) {
      m_componentEditMode = true;
      m_volumeEditMode = false;
      m_selectedVolume.reset();
    }
    ImGui::SameLine(0.0f, -1.0f);
    if (ImGui::Button("Bounding volume edit")) {
      m_componentEditMode = false;
      m_volumeEditMode = true;
      volumeModeClicked = true;
    }
    if (m_componentEditMode && !volumeModeClicked) ShowComponentSection();
    // False means that ShowVolumePanel has already called End for this window; a second End would
    // break ImGui's pairing of Begin and End.
    if (m_volumeEditMode && !ShowVolumeSection()) return;
  }
  ImGui::End();
}

void Editor::ShowComponentSection() {
  if (ImGui::Button("Add component")) m_componentListOpen = !m_componentListOpen;
  if (m_componentListOpen && ImGui::BeginCombo("Component list", m_componentListPreview)) {
    for (const std::string& name : Factory::GetInstance().GetComponentNames())
      if (ImGui::Selectable(name.c_str(), true)) AddComponent(name);
    ImGui::EndCombo();
  }
  ImGui::Text("Components:");
  const std::vector<IComp*>& components = m_editedObject->components;
  for (size_t i = 0; i < components.size(); ++i) {
    IComp* component = components[i];
    const std::string typeName = GetCleanTypeName(typeid(*component));
    // ImGui does not show what follows ##, but counts it for the ID: a component at index 1 whose
    // type name is Model has the label Model##1 and shows Model.
    if (!ImGui::CollapsingHeader((typeName + "##" + std::to_string(i)).c_str())) continue;
    ImGui::PushID(static_cast<int>(i));
    component->Edit();
    const bool remove = ImGui::Button(("Delete " + typeName).c_str());
    ImGui::PopID();
    if (remove) {
      m_editedObject->RemoveComponent(component);
      // The list has just lost an entry and the component may be gone, so the loop stops; the rest
      // is drawn next frame.
      break;
    }
  }
}

// Returns false once a volume was deleted and the window ended, true otherwise. After false,
// nothing more may be drawn into this window in the frame.
bool Editor::ShowVolumeSection() {
  GameObject& object = *m_editedObject;
  if (ImGui::BeginMenu("Add bounding volume")) {
    bool added = true;
    if (ImGui::Button("AABB"))
      object.AddAABBFromModel(SOLID);
    else if (ImGui::Button("OBB"))
      object.AddOBBFromModel(SOLID);
    else if (ImGui::Button("Sphere"))
      object.AddSphereFromModel(SOLID);
    else if (ImGui::Button("Convex polygon"))
      object.AddConvexPolygonFromModel(kCubeMesh, SOLID);
    else
      added = false;
    // Buttons do not close a menu as its items do; the choice is made, so the menu goes.
    if (added) ImGui::CloseCurrentPopup();
    ImGui::EndMenu();
  }
  ImGui::Text("Bounding volumes:");
  for (size_t i = 0; i < object.boundingVolumes.size(); ++i) {
    // Only the selected volume's header may stay open. A click on a header that was forced shut
    // still opens it in that frame; ShowVolumePanel then selects its volume, and from then on the
    // previous one is forced shut.
    const bool another = m_selectedVolume && m_selectedVolume != object.boundingVolumes[i].volume;
    ImGui::SetNextItemOpen(false, another ? ImGuiCond_Always : ImGuiCond_FirstUseEver);
    const std::string label = object.name + " BV" + std::to_string(i);
    if (ImGui::CollapsingHeader(label.c_str()) && !ShowVolumePanel(i, label)) return false;
  }
  return true;
}

// Edits the entry in place and selects its volume. The deletion waits until all widgets are drawn
// and the ID is popped, because the erase ends the life of the entry reference.
bool Editor::ShowVolumePanel(size_t index, const std::string& label) {
  BoundingVolumeEntry& entry = m_editedObject->boundingVolumes[index];
  const std::shared_ptr<BoundingVolume> volume = entry.volume;
  ImGui::PushID(static_cast<int>(index));
  const std::string groupHeader = std::string("CollisionGroup: ") + GroupShown(entry.collisionGroup) + " of " + label;
  if (ImGui::CollapsingHeader(groupHeader.c_str())) {
    for (int group = 0; group < 4; ++group)
      if (ImGui::Selectable(kGroupNames[group].changeTo, false)) entry.collisionGroup = static_cast<CollisionGroup>(group);
  }
  ImGui::TextUnformatted(VolumeText(*volume).c_str());
  ImGui::TextUnformatted(VolumeSizeText(*volume).c_str());
  SelectBoundingVolume(volume);

  // Edited as a copy: the three floats of the vector are passed from the address of x, and the
  // setter runs only when a value was changed.
  glm::vec3 offset = volume->GetCenter();
  if (ImGui::InputFloat3("Offset", &offset.x, "%.3f")) volume->SetCenter(offset);
  switch (volume->volumeKind) {
    case VolumeKind::AABB: {
      auto& box = static_cast<AABBVolume&>(*volume);
      glm::vec3 half = box.GetHalfExtents();
      if (ImGui::InputFloat3("Scale", &half.x, "%.3f")) {
        // The faces are set directly around the present centre, since the half-extent setter of an
        // AABB centres the box on its world centre. With centre (1, 0, 0) and half (2, 1, 1), min
        // becomes (-1, -1, -1) and max (3, 1, 1).
        const glm::vec3 centre = box.GetCenter();
        box.min = centre - half;
        box.max = centre + half;
      }
      break;
    }
    case VolumeKind::OBB: {
      auto& box = static_cast<OBBVolume&>(*volume);
      glm::vec3 half = box.GetHalfExtents();
      if (ImGui::InputFloat3("Scale", &half.x, "%.3f")) box.SetHalfExtents(half);
      ImGui::InputFloat3("Rotation", &box.rotation.x, "%.3f");
      break;
    }
    case VolumeKind::ConvexPolygon: {
      auto& polygon = static_cast<ConvexPolygonVolume&>(*volume);
      glm::vec3 half = polygon.GetHalfExtents();
      if (ImGui::InputFloat3("Scale", &half.x, "%.3f")) polygon.SetHalfExtents(half);
      glm::vec3 rotation = polygon.GetRotation();
      if (ImGui::InputFloat3("Rotation", &rotation.x, "%.3f")) polygon.SetRotation(rotation);
      if (ImGui::BeginCombo("Collision mesh ", polygon.GetMeshName().c_str())) {
        for (const auto& loaded : ResourceMgr::GetInstance().GetManager<Mesh>())
          if (ImGui::Selectable(loaded.first.c_str(), false)) polygon.SetMesh(loaded.first);
        ImGui::EndCombo();
      }
      break;
    }
    case VolumeKind::Sphere: {
      auto& sphere = static_cast<SphereVolume&>(*volume);
      ImGui::InputFloat("Scale", &sphere.radius, 0.0f, 0.0f, "%.3f");
      break;
    }
  }
  ImGui::InputFloat4("Debug color", &volume->debugColour.x, "%.3f");
  // Decides whether ManipulateGizmo recomputes this volume when its object is moved, turned or
  // scaled by the gizmo.
  ImGui::Checkbox("Recompute bounding volume", &entry.updatable);
  const bool remove = ImGui::Button("Delete bounding volume");
  ImGui::PopID();
  if (!remove) return true;
  auto& entries = m_editedObject->boundingVolumes;
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
  // The window is ended here and the headers still to come are left out, since the entry indices
  // have shifted. ShowVolumeSection must pass the false on to ShowObjectEditMenu, so that End is
  // not called twice.
  ImGui::End();
  return false;
}

// ShowVolumePanel calls this every frame a panel is open; the early return for the same volume
// keeps the matrix from being rebuilt each time.
void Editor::SelectBoundingVolume(const std::shared_ptr<BoundingVolume>& volume) {
  if (!volume || volume == m_selectedVolume) return;
  m_selectedVolume = volume;
  UpdateVolumeGizmoMatrix();
}

// Returns false with no edited object, when the Factory's result is not a component, or when the
// object refuses it.
bool Editor::AddComponent(const std::string& typeName) {
  if (!m_editedObject) return false;
  Factory& factory = Factory::GetInstance();
  auto* component = dynamic_cast<IComp*>(factory.Create(typeName));
  if (!component) return false;
  if (!m_editedObject->AddComponent(component)) {
    // A refused component has no owner, so it is given back to the Factory here.
    factory.Destroy(component);
    return false;
  }
  // Both calls come after AddComponent, so the component has already been accepted by its object
  // when it sets itself up.
  component->OnAttach();
  component->Initialize();
  return true;
}

void Editor::RenameEditedObject(const std::string& objectName) {
  if (m_editedObject) m_editedObject->name = objectName;
}

bool Editor::SaveEditedObjectToArchetype(const std::string& archetypeName) {
  if (!m_editedObject) return false;
  if (!IsPlainFileName(archetypeName)) {
    Report("\"" + archetypeName + "\" is not an archetype name: it must be a file name without folders");
    return false;
  }
  std::error_code ignored;
  std::filesystem::create_directories(kArchetypesFolder, ignored);
  const FileResult saved = m_editedObject->SaveToFile(kArchetypesFolder + archetypeName + ".json");
  if (!saved) Report(saved.error);
  return saved.Ok();
}

// Needs a Space or a parent; with both given the parent wins and the Space is not used. Builds an
// object with a Transform placed by InFrontOfTheEditorCamera and a white cube Model, then makes it
// the edited object.
GameObject* Editor::CreateObject(Space* space, GameObject* parent, const std::string& objectName) {
  if (!space && !parent) return nullptr;
  Factory& factory = Factory::GetInstance();
  auto* object = dynamic_cast<GameObject*>(factory.Create("GameObject"));
  object->name = objectName;
  auto* transform = dynamic_cast<Transform*>(factory.Create("Transform"));
  object->AddComponent(transform);
  transform->SetPosition(InFrontOfTheEditorCamera());
  // Placed before the model is given its mesh, so the model's render entry belongs to a scene object.
  if (parent)
    parent->AddChild(object);
  else
    space->AddObject(object);
  auto* model = dynamic_cast<Model*>(factory.Create("Model"));
  object->AddComponent(model);
  RenderSettings settings;
  settings.shaderName = "simple";
  settings.faceRenderMode = GL_FRONT_AND_BACK;
  settings.triangleRenderOrder = GL_CCW;
  settings.fillmode = GL_FILL;
  settings.colour = glm::vec4(1.0f);
  model->SetMesh(kCubeMesh, settings);
  EditObject(object);
  return object;
}

void Editor::ShowRenameDialog() {
  // The naming dialogs share m_nameBuffer, so the text is used in the same frame as the
  // confirmation.
  const DialogAnswer answer = NameDialog("Enter selected object's new name", "Enter name", "Enter object name here",
                                         "Change name", m_nameBuffer, sizeof(m_nameBuffer));
  if (answer == DialogAnswer::Confirmed) RenameEditedObject(m_nameBuffer);
  if (answer != DialogAnswer::None) m_renameOpen = false;
}

void Editor::ShowSaveToArchetypeDialog() {
  const DialogAnswer answer =
      NameDialog("Enter archetype's name: (if it already exists, it will overrite it)", "Enter archetype name",
                 "Enter archetype name here", "Save", m_nameBuffer, sizeof(m_nameBuffer));
  if (answer == DialogAnswer::Confirmed) SaveEditedObjectToArchetype(m_nameBuffer);
  if (answer != DialogAnswer::None) m_saveArchetypeOpen = false;
}

void Editor::ShowCreateObjectDialog() {
  const DialogAnswer answer = NameDialog("Enter object name", "Enter name", "Enter object name here", "Create",
                                         m_nameBuffer, sizeof(m_nameBuffer));
  // The Space is the one chosen in the Create object menu or last opened in the object list. If
  // DeleteSpace has removed it since, the pointer is null and CreateObject does nothing.
  if (answer == DialogAnswer::Confirmed) CreateObject(m_listSpace, nullptr, m_nameBuffer);
  if (answer != DialogAnswer::None) m_createObjectOpen = false;
}

void Editor::ShowCreateChildDialog(GameObject* parent) {
  const DialogAnswer answer = NameDialog("Enter object name", "Enter name", "Enter object name here", "Create",
                                         m_nameBuffer, sizeof(m_nameBuffer));
  // Without a parent, a confirmation creates nothing but still closes the dialog.
  if (answer == DialogAnswer::Confirmed && parent) CreateObject(nullptr, parent, m_nameBuffer);
  if (answer != DialogAnswer::None) m_createChildOpen = false;
}
