#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Editor/Gizmo.h"
#include "Editor/ScreenProjection.h"

class BoundingVolume;
class GameObject;
class IComp;
class Space;

// The level editor: an immediate-mode interface drawn over the 3D view while the game state is an
// EditorLevel. Every window is rebuilt each frame from the objects it shows; each dialog is a modal popup
// shown while its flag is set. The record lives for the whole program; only its references to scene
// content are reset each time the editor is entered or left. It owns none of the objects it points to.
class Editor {
 public:
  // The editor's record, made on first use.
  static Editor& GetInstance();

  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // Enters the editor on the scene just loaded: makes sure the shared interface context exists, clears the
  // references to scene content and runs one frame that places the editor's windows.
  void Initialize();
  // One editor frame, after the scene was drawn and before the buffer swap: windows, dialogs, shortcuts.
  void Update();
  // Leaves the editor before the scene's spaces are destroyed: every reference to scene content goes.
  void Shutdown();

  // The main menu bar (File, Edit, Options, Multiplayer Options, ImGuiDemo, the scene name).
  void ShowMainMenuBar();
  // The level dialogs of the menu bar: save as, create space, and the two confirmations that ask before a
  // level file or a Space goes.
  void ShowSaveLevelAsDialog();
  void ShowCreateSpaceDialog();
  void ShowDeleteLevelDialog();
  void ShowDeleteSpaceDialog();
  // The object windows ("Game object list", "Selected objects", "Object edit menu") and their name dialogs
  // (rename, save to archetype, create object, create child of parent).
  void ShowGameObjectList();
  void ShowSelectedObjects();
  void ShowObjectEditMenu();
  void ShowRenameDialog();
  void ShowSaveToArchetypeDialog();
  void ShowCreateObjectDialog();
  void ShowCreateChildDialog(GameObject* parent);
  // The "Archetypes" window.
  void ShowArchetypes();
  // The "Pre-loaded resources" and "Loaded resources" windows, the load-resource and pre-load dialogs.
  void ShowPreloadedResources();
  void ShowLoadedResources();
  void ShowLoadResourceDialog();
  void ShowAddToPreloadDialog();
  // The message of the last failed file operation, with an "OK" button; nothing when there is none.
  void ShowMessage();
  // The "Camera, waves and sky editor" window: the editor camera, the light, the sea, the sky and the spawn
  // layout, each written into its owner as it is edited; light and sea edits reach the renderer's lighting and
  // the sea grid at once.
  void ShowCameraWavesAndSkyEditor();
  // The gizmo of the frame, drawn over the 3D view: on the selected volume in volume edit mode, else on the
  // edited object, whose move the other selected objects follow. Only a drag writes into what it is on.
  void ManipulateGizmo();
  // Rebuilds the volume gizmo's matrix from the selected volume.
  void UpdateVolumeGizmoMatrix();
  // A click into the 3D view: unless the gizmo is under the cursor, the object whose model the ray through the
  // cursor enters first becomes the edited object and joins the selection, which is emptied first unless left
  // Ctrl is down (a click on nothing empties it too).
  void PickObject();
  // Switches the sky to "data/textures/cubemaps/" + filePrefix; a set with a missing or broken face keeps the
  // old sky and is reported.
  bool ChangeSky(const std::string& filePrefix);

  // Actions the windows take; each reports a failure in the editor's message and the log.
  // Opens "data/scenes/" + fileName as the level; the level already open is left as it is. A file that
  // does not parse leaves the scene and the level's name untouched.
  bool OpenLevel(const std::string& fileName);
  // Saves the scene to "data/scenes/" + the scene's name + ".json".
  bool SaveLevel();
  // Renames the scene and the level to levelName and saves it to "data/scenes/" + levelName + ".json".
  // A name that is empty or holds a path separator is refused.
  bool SaveLevelAs(const std::string& levelName);
  // Removes the level file at path (as the Delete level menu listed it).
  void DeleteLevel(const std::filesystem::path& path);
  // Appends an empty Space of that name to the scene.
  Space* CreateSpace(const std::string& spaceName);
  // Clears every reference into space, then takes it out of the scene and destroys it.
  void DeleteSpace(Space* space);
  // A new object named objectName with a Transform 10 units in front of the editor camera and a white cube
  // model, in space, or as a child of parent when parent is set; it becomes the edited object.
  GameObject* CreateObject(Space* space, GameObject* parent, const std::string& objectName);
  // A click on object in a list: without Ctrl the selection is emptied first; the object joins the
  // selection once and becomes the edited object.
  void ClickObject(GameObject* object, bool ctrlHeld);
  // Makes object the edited object (its gizmo matrix from its Transform).
  void EditObject(GameObject* object);
  // Adds a component of that registered name to the edited object, then OnAttach and Initialize; a type
  // the object has already is refused and the new component released.
  bool AddComponent(const std::string& typeName);
  // Renames the edited object (names may repeat).
  void RenameEditedObject(const std::string& objectName);
  // Writes the edited object to "data/archetypes/" + archetypeName + ".json", replacing an existing file.
  bool SaveEditedObjectToArchetype(const std::string& archetypeName);
  // Spawns the archetype file at path into the archetype Space; it becomes the edited object. A file that
  // does not read spawns nothing.
  GameObject* PlaceArchetype(const std::string& path);
  // Writes every selected object to "data/archetypes/copy/copiedTemporaryObject<i>.json", after removing
  // the old copies; nothing with an empty selection.
  void CopySelection();
  // Spawns the copy files, from number 0 to the first missing one, into the listed Space; they become the
  // selection and the last one the edited object. A copy that does not read ends the paste.
  void PasteSelection();
  // Marks every selected object dead and empties the selection and the edited object.
  void DeleteSelection();
  // Makes volume the gizmo's volume when it is set and differs from the one held.
  void SelectBoundingVolume(const std::shared_ptr<BoundingVolume>& volume);
  // The local players of the Multiplayer Options menu (Galleons, one per player) or, in network mode, none.
  void ApplyMultiplayerOptions();
  // Records a failure for the message window and the log.
  void Report(const std::string& message);

  // The text of a volume's size line, e.g. "AABB size (m): 2.000000, 4.000000, 6.000000".
  static std::string VolumeSizeText(const BoundingVolume& volume);
  // "Volume (m3): " and the volume with six decimals.
  static std::string VolumeText(const BoundingVolume& volume);

  // Options menu: fullscreen, the debug and wireframe flags (read by nothing else), the resources window.
  bool m_fullscreen = false;
  bool m_debugMode = false;
  bool m_wireframeMode = false;
  bool m_showResourcesInfo = false;
  // The load-resource dialog: shown, its type name ("Mesh", "Texture", "Sound"), its folder, the ticked paths.
  bool m_loadResourceOpen = false;
  std::string m_loadResourceKind;
  std::string m_loadResourceFolder;
  std::vector<std::string> m_loadResourceChosen;
  // The "Add to pre-load list" dialog: shown, and the ticked (type name, path) pairs in ticking order.
  bool m_preloadOpen = false;
  std::vector<std::pair<std::string, std::string>> m_preloadChosen;
  // "Gizmo size" option, 1 to 10; read by nothing else.
  float m_gizmoSize = 1.0f;
  // The selected objects, each once, in selection order (not owned).
  std::vector<GameObject*> m_selection;
  // The Space open in the object list, target of Create object and Paste (not owned).
  Space* m_listSpace = nullptr;
  // Target Space of the "Archetypes" window (not owned).
  Space* m_archetypeSpace = nullptr;
  // The Space the delete-space dialog asks about (not owned).
  Space* m_spaceToDelete = nullptr;
  // The object shown in the "Object edit menu" (not owned).
  GameObject* m_editedObject = nullptr;
  // The volume open in the panel; shares ownership with its object's entry.
  std::shared_ptr<BoundingVolume> m_selectedVolume;
  // The one text buffer of every name dialog; keeps its text from one dialog to the next.
  char m_nameBuffer[128] = {};
  // Preview text of the "Component list" combo; nothing sets it.
  const char* m_componentListPreview = nullptr;
  // Dialogs and lists shown while set.
  bool m_createSpaceOpen = false;
  bool m_createObjectOpen = false;
  bool m_saveLevelAsOpen = false;
  bool m_renameOpen = false;
  bool m_componentListOpen = false;
  bool m_demoWindowOpen = false;
  bool m_saveArchetypeOpen = false;
  bool m_createChildOpen = false;
  bool m_deleteLevelOpen = false;
  // The level file the delete-level dialog asks about, as the folder walk gave it.
  std::filesystem::path m_levelToDelete;
  bool m_deleteSpaceOpen = false;
  // Multiplayer Options: 1 Local, 0 Network; 0 Server, 1 Client; 1 to 4 players.
  int m_multiplayerMode = 1;
  int m_networkMode = 0;
  int m_playerCount = 1;
  // Gizmo: 0 translate, 1 rotate, 2 scale; snapping (no control sets it) and its values.
  int m_gizmoOperation = 0;
  bool m_useSnap = false;
  glm::vec3 m_snap{1.0f, 1.0f, 1.0f};
  // The gizmo matrices of the edited object and of the selected volume.
  glm::mat4 m_objectGizmoMatrix{1.0f};
  glm::mat4 m_volumeGizmoMatrix{1.0f};
  // Which section the "Object edit menu" shows; never both.
  bool m_componentEditMode = true;
  bool m_volumeEditMode = false;
  // The chosen radio button of the "Archetypes" window; changed only by a click.
  int m_archetypeChoice = 0;
  // The last failure of a file operation, shown until "OK"; empty when none.
  std::string m_message;
  // The object and volume gizmo (identifiers 0 and 1).
  Gizmo m_gizmo;

 private:
  Editor() = default;

  // The framebuffer's size, or the interface's display size without a window.
  static std::pair<float, float> ViewSize();
  // Forgets every reference to scene content.
  void ClearSceneReferences();
  // The component section and the volume section of the "Object edit menu".
  void ShowComponentSection();
  // False when the window was ended because a volume was deleted.
  bool ShowVolumeSection();
  // The panel of one volume entry; false when the entry was deleted (the window is then ended).
  bool ShowVolumePanel(size_t index, const std::string& label);
  // The Multiplayer Options menu's contents.
  void ShowMultiplayerOptions();
  // The editor camera's view over the framebuffer; none without an editor camera or a framebuffer.
  static std::optional<ScreenProjection> EditorView();
  // The sections of the "Camera, waves and sky editor".
  void ShowCameraAndLightFields();
  void ShowSeaFields();
  void ShowSpawnPointFields();
  // The keyboard shortcuts of one frame, unless a text field has the keyboard.
  void HandleShortcuts();
  // Queues the edited object's volumes for the debug drawing in the editor camera.
  void DrawEditedVolumes();
};
