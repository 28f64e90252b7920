/*
 * Gives the menus their shared tools: input tests, wrapping steps, changes to objects on show and
 * the way from one scene to another. The helpers that alter a model read its render entry, copy
 * the settings and set the mesh again, so whatever is not being changed carries over. Player
 * count, viewports and cameras are set together, because the split screen needs all three to
 * agree.
 */
#include "Menus/GameMenus.h"

#include <imgui.h>

#include <memory>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Gameplay/GameManager.h"
#include "Graphics/Camera.h"
#include "Graphics/Renderer.h"
#include "Graphics/Window.h"
#include "Menus/MenuSounds.h"
#include "Model/Model.h"

namespace {
// The stick counts as centred up to this far from the middle.
constexpr float kDeadZone = 0.2f;
// The x every split-view camera takes with three or four players.
constexpr float kSplitCameraX = 150.0f;
}  // namespace

void GameMenus::Edit() {
  ImGui::Text("Selected %d of %d to %d", m_current, m_first, m_last);
}

void GameMenus::MoveNext(int32_t& index) {
  MenuSounds::Play(MenuSounds::kMove);
  // The wrap tests for equality, so index must already lie within m_first to m_last. With bounds 0
  // and 4, 3 goes to 4 and 4 goes to 0.
  index = index == m_last ? m_first : index + 1;
}

void GameMenus::MovePrevious(int32_t& index) {
  MenuSounds::Play(MenuSounds::kMove);
  index = index == m_first ? m_last : index - 1;
}

float GameMenus::FrameTime() { return FrameTimer::GetInstance().dt(); }

const InputManager& GameMenus::Input() { return Level::Input(); }

float GameMenus::StickOutsideDeadZone(int pad, PadAxis axis) {
  const float value = Input().GetPadAxis(pad, axis);
  // Values past the dead zone are not rescaled: 0.5 comes back as 0.5, and 0.1 as 0.
  return value > kDeadZone || value < -kDeadZone ? value : 0.0f;
}

bool GameMenus::PadPressed(int pad, PadButton button) {
  const InputManager& input = Input();
  return input.IsPadPresent(pad) && input.GetPadButton(pad, button) == KeyState::Pressed;
}

bool GameMenus::PadZeroOrKeyPressed(PadButton button, Key key) {
  return PadPressed(0, button) || Input().GetKey(key) == KeyState::Pressed;
}

GameObject* GameMenus::FindObject(const std::string& objectName) {
  // Every call searches by name again, and an earlier Space hides an object of the same name in a
  // later one.
  for (const Space* space : Scene::GetInstance().spaces)
    if (GameObject* found = space->FindObjectByName(objectName)) return found;
  return nullptr;
}

void GameMenus::SwapMesh(GameObject* object, const std::string& meshPath) {
  Model* model = object ? object->GetComponent<Model>() : nullptr;
  const RenderEntry* entry = model ? Renderer::GetInstance().FindEntry(model) : nullptr;
  if (!entry) return;
  // Copied before the call, so what SetMesh receives does not depend on the entry it may be
  // changing.
  const RenderSettings settings = entry->settings;
  model->SetMesh(meshPath, settings);
}

void GameMenus::SwapShader(GameObject* object, const std::string& shaderName) {
  Model* model = object ? object->GetComponent<Model>() : nullptr;
  const RenderEntry* entry = model ? Renderer::GetInstance().FindEntry(model) : nullptr;
  if (!entry) return;
  RenderSettings settings = entry->settings;
  settings.shaderName = shaderName;
  model->SetMesh(model->MeshPath(), settings);
}

void GameMenus::DressShip(GameObject* ship, const std::string& meshPath, float scale, float height) {
  SwapMesh(ship, meshPath);
  auto* transform = ship ? ship->GetComponent<Transform>() : nullptr;
  if (!transform) return;
  transform->scale = glm::vec3(scale);
  transform->AddScale(glm::vec3(0.0f));  // refits the updatable volumes to the new scale
  transform->SetPosition({transform->position.x, height, transform->position.z});
}

void GameMenus::SetUpPlayers(int count) {
  GameManager& match = GameManager::GetInstance();
  match.m_numPlayers = count;
  Window::GetInstance().SetupViewports(static_cast<unsigned int>(count));
  // The cameras have to be made before MoveSplitCameras, which only shifts those already in
  // m_cameras.
  match.CreateCameras();
  if (count > 2) MoveSplitCameras(count);
}

void GameMenus::MoveSplitCameras(int count) {
  GameManager& match = GameManager::GetInstance();
  // Camera 0 is left alone: a count of 3 moves cameras 1, 2 and 3. The second bound keeps the
  // index inside the default cameras, and empty slots are skipped.
  for (int i = 1; i <= count && i < GameManager::kDefaultCameraCount; ++i)
    if (match.m_cameras[i]) match.m_cameras[i]->position.x = kSplitCameraX;
}

void GameMenus::GoBack(const std::string& sceneName) {
  GameManager::GetInstance().m_numPlayers = 1;
  Window::GetInstance().SetupViewports(1);
  MenuSounds::Play(MenuSounds::kBack);
  // The calling menu's Update carries on after this returns, unless it returns by itself.
  ChangeScene(sceneName);
}

void GameMenus::EnterMenus() {
  GameManager& match = GameManager::GetInstance();
  match.m_introPlaying = false;
  match.m_cinematic = false;
  match.m_inMenus = true;
}

void GameMenus::ChangeScene(const std::string& sceneName) {
  GameStateManager::GetInstance().ChangeState(std::make_unique<Level>(sceneName));
}
