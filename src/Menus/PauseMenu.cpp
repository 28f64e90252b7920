/*
 * Runs an in-match menu for the ship that owns it. While closed, Update just watches for the
 * opening request; once open, it lays out the buttons, handles a choice, draws the overlay and
 * then moves the selection behind the repeat gate. Initialize creates the button objects through
 * the Factory, and DestroyButtons hands them back. Highlight writes their transforms in
 * viewport-centred units, and DrawOverlay uses a projection of the same units, so the two have to
 * change together.
 */
#include "Menus/PauseMenu.h"

#include <GL/glew.h>

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Core/Factory.h"
#include "Core/GameStateManager.h"
#include "Core/InputManager.h"
#include "Gameplay/BarrelShooting.h"
#include "Gameplay/BoatMovement.h"
#include "Gameplay/FastShip.h"
#include "Gameplay/Frigate.h"
#include "Gameplay/Galleon.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/Junk.h"
#include "Gameplay/PhantomGalleon.h"
#include "Graphics/Camera.h"
#include "Graphics/CurrentContext.h"
#include "Graphics/Renderer.h"
#include "Graphics/Shader.h"
#include "Graphics/Window.h"
#include "Menus/MenuSounds.h"
#include "Model/Mesh.h"
#include "Model/Model.h"

namespace {
constexpr int32_t kResume = 0;
constexpr int32_t kReturn = 1;
constexpr int32_t kRestart = 2;
constexpr float kSelectedGrowth = 0.4f;
// The buttons stand this far in front of the camera, in its own space.
constexpr float kDepth = -1000.0f;

// A ship without a T is left alone, so EnableShipControls can name every ship class without
// knowing which one the owner carries.
template <typename T>
void Enable(GameObject& ship, bool on) {
  if (T* component = ship.GetComponent<T>()) component->enabled = on;
}
}  // namespace

// The order has to match kResume, kReturn and kRestart, because Select acts on the index of the
// button that shows the mesh.
const char* const PauseMenu::kButtonMeshes[3] = {"data/meshes/ResumeGameOff.obj", "data/meshes/ReturnToMainMenuOff.obj",
                                                 "data/meshes/RestartGameOff.obj"};

// The settings serve twice: Initialize passes them to SetMesh, and DrawOverlay takes the shader
// name and colour from them.
PauseMenu::PauseMenu() {
  m_settings.shaderName = "texture";
  m_settings.faceRenderMode = GL_FRONT_AND_BACK;
  m_settings.triangleRenderOrder = GL_CCW;
  m_settings.fillmode = GL_FILL;
  m_settings.colour = {1.0f, 1.0f, 1.0f, 1.0f};
}

PauseMenu::~PauseMenu() { DestroyButtons(); }

// The list is emptied after the objects are returned, so a second call, such as the destructor's
// after Initialize, does not destroy a button twice.
void PauseMenu::DestroyButtons() {
  for (GameObject* button : m_buttonObjects) Factory::GetInstance().Destroy(button);
  m_buttonObjects.clear();
}

void PauseMenu::Initialize() {
  m_current = kResume;
  m_first = 0;
  m_last = kRestart;
  m_repeatTimer = 0.0f;
  m_repeatDelay = 0.3f;
  m_previous = -1;
  m_backToMain = m_backToOptions = false;
  DestroyButtons();  // a second Initialize must not leave the first buttons behind
  Factory& factory = Factory::GetInstance();
  for (int i = 0; i < 3; ++i) {
    auto* button = dynamic_cast<GameObject*>(factory.Create("GameObject"));
    button->name = "button" + std::to_string(i);
    auto* transform = dynamic_cast<Transform*>(factory.Create("Transform"));
    button->AddComponent(transform);
    transform->SetRotation({90.0f, 0.0f, 0.0f});
    auto* model = dynamic_cast<Model*>(factory.Create("Model"));
    button->AddComponent(model);
    model->SetMesh(kButtonMeshes[i], m_settings);
    model->attachedToMainCamera = true;  // drawn by DrawOverlay, not by the scene pass
    m_buttonObjects.push_back(button);
  }
}

// player is written even when the answer is false, and is -1 without an owner. The negative index
// is turned away before it can reach the pad query.
bool PauseMenu::OpenRequested(int32_t& player) const {
  player = owner ? GameManager::PlayerIndexOf(owner->name) : -1;
  if (player < 0) return false;
  const InputManager& input = Input();
  return PadPressed(player, PadButton::Start) ||
         (player == 0 && (input.GetKey(Key::Escape) == KeyState::Pressed || input.GetKey(Key::Enter) == KeyState::Pressed));
}

// Uses owner unchecked: Update calls this only after OpenRequested returned true, which needs an
// owner.
void PauseMenu::Open(int32_t player) {
  if (Frigate* frigate = owner->GetComponent<Frigate>(); frigate && frigate->m_torpedo) frigate->ExplodeTorpedo();
  m_open = true;
  EnableShipControls(false);
  m_player = player;
}

void PauseMenu::Update() {
  GameManager& match = GameManager::GetInstance();
  if (!m_open) {
    int32_t player = -1;
    const bool requested = OpenRequested(player);
    // A network match has no pause.
    if (match.m_localGame && requested && !m_introWasPlaying) Open(player);
    // Stored after the test above, so the test sees the value of the update before. When the intro
    // flag has just turned false, the stored value is still true and the menu stays shut for that
    // update.
    m_introWasPlaying = match.m_introPlaying;
    // Leaving here keeps the Enter press that opened the menu from also choosing "resume" in the
    // same update.
    return;
  }
  Highlight();
  if (PadPressed(m_player, PadButton::A) || Input().GetKey(Key::Enter) == KeyState::Pressed) {
    MenuSounds::Play(MenuSounds::kSelect);
    Select();
    if (m_leaving) return;
  }
  const PlayerInfo* player = match.FindPlayer("Player" + std::to_string(m_player));
  // m_open is tested again because Select may just have resumed the match. An unknown player gives
  // a null camera, with which DrawOverlay draws no buttons.
  if (m_open) DrawOverlay(player ? player->m_followCamera : nullptr);
  if (m_repeatDelay > m_repeatTimer) {
    m_repeatTimer += FrameTime();
    return;
  }
  const InputManager& input = Input();
  float direction = -StickOutsideDeadZone(m_player, PadAxis::LeftY);  // up is negative on the stick
  if (input.GetKey(Key::Down) == KeyState::Held) direction = -1.0f;
  // Index 0 is the top button: Up steps back, Down on.
  if (input.GetKey(Key::Up) == KeyState::Held || direction > 0.0f) {
    MovePrevious(m_current);
    m_repeatTimer = 0.0f;
  } else if (direction < 0.0f) {
    MoveNext(m_current);
    m_repeatTimer = 0.0f;
  }
  m_introWasPlaying = match.m_introPlaying;
}

void PauseMenu::Select() {
  const bool local = GameManager::GetInstance().m_localGame;
  switch (m_current) {
    case kResume:
      m_open = false;
      EnableShipControls(true);
      break;
    case kReturn:
      if (local) ReturnToMainMenu();
      break;
    case kRestart:
      if (local) Restart();
      break;
    default: break;
  }
}

void PauseMenu::ReturnToMainMenu() {
  GameManager& match = GameManager::GetInstance();
  match.m_numPlayers = 1;
  Window::GetInstance().SetupViewports(1);
  match.CreateCameras();
  match.m_inMenus = true;
  match.m_matchOver = false;
  match.m_introPlaying = false;
  match.ClearPlayers();
  // Makes Update stop right after Select, because the players it would look up next have just been
  // cleared.
  m_leaving = true;
  Renderer::GetInstance().torpedoFired = false;
  ChangeScene("MainMenu.json");
}

void PauseMenu::Restart() {
  GameManager& match = GameManager::GetInstance();
  const BaseGameState* current = GameStateManager::GetInstance().GetCurrent();
  // Checked before anything is cleared, so without a current state the match stays as it was.
  if (!current) return;
  const std::string levelName = current->name;  // copied: the state goes at the change
  match.ClearPlayers();
  Renderer::GetInstance().torpedoFired = false;
  // Has to follow ClearPlayers, which would otherwise remove the players set up here.
  PlayersFromChoices();
  ChangeScene(levelName);
}

void PauseMenu::FitBox(float w, float h, float& boxWidth, float& boxHeight) {
  if (w / 1920.0f > h / 1080.0f) {
    boxWidth = h * 16.0f / 9.0f;
    boxHeight = h;
  } else {
    boxWidth = w;
    boxHeight = w * 9.0f / 16.0f;
  }
}

// The pointer refers to an entry of the window's viewport container, so callers look it up again
// on each use instead of keeping it.
const Viewport* PauseMenu::OwnViewport() const {
  if (!owner) return nullptr;
  const auto& viewports = Window::GetInstance().GetViewports();
  const auto found = viewports.find(owner->name);
  return found == viewports.end() ? nullptr : &found->second;
}

void PauseMenu::Highlight() {
  // The layout is redone only for a new selection. Initialize sets m_previous to -1, which forces
  // the first one, and the early return below leaves it unchanged, so a missing viewport is tried
  // again at the next update.
  if (m_current == m_previous) return;
  const Viewport* viewport = OwnViewport();
  // Without a viewport (or an empty one) there is no box to lay the buttons out in.
  if (!viewport || viewport->width == 0 || viewport->height == 0) return;
  if (GameManager::GetInstance().m_localGame && HasCurrentGlContext())
    glViewport(viewport->x, viewport->y, static_cast<GLsizei>(viewport->width), static_cast<GLsizei>(viewport->height));
  float w = 0.0f;
  float h = 0.0f;
  FitBox(static_cast<float>(viewport->width), static_cast<float>(viewport->height), w, h);
  for (size_t i = 0; i < m_buttonObjects.size(); ++i) {
    auto* transform = m_buttonObjects[i]->GetComponent<Transform>();
    if (!transform || !m_buttonObjects[i]->GetComponent<Model>()) continue;
    const float index = static_cast<float>(i);
    // The origin is the viewport centre. In a 1920 by 1080 box x is 19200 / 1080 = 17.8, and y
    // starts at 540 - 600 = -60 and drops by 1920 * 0.078125 = 150 a button: -60, -210, -360.
    transform->SetPosition({19200.0f / h, h * 0.5f - (index * w * 0.078125f + w * 0.3125f), kDepth});
    // Assigned afresh instead of adjusted, so the button that was selected before loses its growth
    // and repeated moves do not add up.
    transform->scale = glm::vec3(w / 128.0f, 1.0f, w / 128.0f);
    transform->AddScale(glm::vec3(0.0f));  // refits the updatable volumes to the new scale
    if (static_cast<int32_t>(i) == m_current) transform->AddScale(glm::vec3(kSelectedGrowth));
  }
  m_previous = m_current;
}

void PauseMenu::DrawOverlay(const std::shared_ptr<Camera>& camera) {
  const Viewport* viewport = OwnViewport();
  if (!viewport || !HasCurrentGlContext()) return;
  const GameManager& match = GameManager::GetInstance();
  if (match.m_localGame)
    glViewport(viewport->x, viewport->y, static_cast<GLsizei>(viewport->width), static_cast<GLsizei>(viewport->height));
  if (!owner || match.m_cinematic || match.m_matchOver || !camera) return;
  Shader* shader = Renderer::GetInstance().GetShader(m_settings.shaderName);
  if (!shader || !shader->IsValid()) return;
  shader->Use();
  const float halfWidth = static_cast<float>(viewport->width) * 0.5f;
  const float halfHeight = static_cast<float>(viewport->height) * 0.5f;
  shader->SetUniform("W2C", camera->view);
  // One unit is one pixel, with the origin in the middle: a viewport 960 wide spans -480 to 480.
  // The depth range of 0 to 1000000 takes in the buttons at kDepth.
  shader->SetUniform("C2P", glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, 0.0f, 1000000.0f));
  // OpenGL reports -1 for a uniform the program does not have, so the colour is set only where the
  // shader uses it.
  if (shader->GetUniformLocation("uniform_color") != -1) shader->SetUniform("uniform_color", m_settings.colour);
  const glm::mat4 cameraToWorld = glm::inverse(camera->view);
  for (GameObject* button : m_buttonObjects) {
    const auto* transform = button->GetComponent<Transform>();
    Model* model = button->GetComponent<Model>();
    if (!transform || !model || !model->mesh || model->buffers.empty()) continue;
    // The inverse view placed here cancels the view matrix in W2C, which leaves the button's own
    // transform in camera space. That holds the buttons still on screen while the camera moves.
    shader->SetUniform("M2W", cameraToWorld * transform->GetModelMatrix());
    model->mesh->Draw(*shader, model->buffers);
  }
  glUseProgram(0);
}

void PauseMenu::EnableShipControls(bool on) {
  if (!owner) return;
  Enable<BoatMovement>(*owner, on);
  Enable<Galleon>(*owner, on);
  Enable<Frigate>(*owner, on);
  Enable<PhantomGalleon>(*owner, on);
  Enable<Junk>(*owner, on);
  Enable<FastShip>(*owner, on);
  Enable<BarrelShooting>(*owner, on);
}
