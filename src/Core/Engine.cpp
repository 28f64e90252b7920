#include "Core/Engine.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Audio/AudioManager.h"
#include "Audio/AudioSettings.h"
#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Core/EditorLevel.h"
#include "Core/Factory.h"
#include "Core/FrameTimer.h"
#include "Core/GameStateManager.h"
#include "Core/InputManager.h"
#include "Core/Level.h"
#include "Editor/Editor.h"
#include "Editor/ImGuiLayer.h"
#include "Gameplay/GameManager.h"
#include "Gameplay/Level/HUDOwner.h"
#include "Gameplay/MatchRecords.h"
#include "Graphics/DebugDraw.h"
#include "Graphics/EffectsManager.h"
#include "Graphics/EnvironmentPasses.h"
#include "Graphics/FrameViews.h"
#include "Graphics/Renderer.h"
#include "Graphics/SeaAndSky.h"
#include "Graphics/Window.h"
#include "Model/Image.h"
#include "Network/NetworkManager.h"
#include "Physics/CollisionSystem.h"
#include "Physics/RigidBody/PhysicsWorld.h"
#include "Resources/ResourceMgr.h"

namespace {
const char* const kSkyCubeMapPrefix = "data/textures/cubemaps/sky_";

void ClearToBlack() {
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// What this frame shows, from the current state and the match.
FrameViews DescribeFrame() {
  const GameStateManager& states = GameStateManager::GetInstance();
  const GameManager& match = GameManager::GetInstance();
  match.PublishPlayers();
  FrameViews frame;
  if (states.CurrentIs<EditorLevel>())
    frame.mode = FrameViews::Mode::Editor;
  else if (match.m_inMenus)
    frame.mode = FrameViews::Mode::Menus;
  else
    frame.mode = match.m_localGame ? FrameViews::Mode::LocalMatch : FrameViews::Mode::NetworkMatch;
  if (const BaseGameState* current = states.GetCurrent()) frame.stateName = current->name;
  frame.playerCount = static_cast<unsigned int>(match.m_numPlayers);
  frame.menuCameras.assign(match.m_cameras.begin(), match.m_cameras.end());
  frame.intro = match.m_introPlaying;
  frame.winnerName = match.m_winnerName;
  frame.torpedoFired = Renderer::GetInstance().torpedoFired;
  NetworkManager* network = NetworkManager::Exists() ? &NetworkManager::GetInstance() : nullptr;
  if (network && frame.stateName == "ClientMenu.json") frame.lobbyWindow = [network] { network->DrawLobbyWindow(); };
  if (network && network->HasNotice()) frame.noticeWindow = [network] { network->DrawNotice(); };
  frame.localPlayerIndex = static_cast<unsigned int>(std::max(0, MatchRecords::LocalPlayerIndex()));
  return frame;
}
}  // namespace

void Engine::Startup() {
  ShowSplash();
  EnterMainMenu();
}

void Engine::ShowSplash() {
  // There is no console window to hide and no socket library to start on this platform.
  Window& window = Window::GetInstance();
  Renderer& renderer = Renderer::GetInstance();
  renderer.Initialize();
  AudioManager::GetInstance().StartUp();
  window.SetFocusListener([](bool focused) { AudioSettings::GetInstance().OnWindowFocus(focused); });
  // A new window size keeps every view's shape: the cameras take their viewports' new aspects.
  window.SetResizeListener([] { GameManager::GetInstance().RefreshCameraProjections(); });
  Factory::GetInstance().RegisterTypes();
  GameObject::SetEditorStateTest([] { return GameStateManager::GetInstance().CurrentIs<EditorLevel>(); });
  ResourceMgr::GetInstance().RegisterImporters();
  Scene::GetInstance().SetPreloadFunction([](const std::string& typeName, const std::string& path) {
    ResourceMgr::GetInstance().LoadResource(typeName, path);
  });
  DebugDraw::GetInstance().CreateBuffers();
  // The window icon was decoded upright before this point; everything from here on is flipped for OpenGL.
  Image::SetFlipVerticallyOnLoad(true);
  FrameTimer::GetInstance().Start();

  SeaAndSky& sea = SeaAndSky::GetInstance();
  sea.lightPosition = glm::vec3(1000.0f, 50.0f, 0.0f);
  sea.ambient = glm::vec3(1.0f, 1.0f, 1.0f);
  sea.waveScale = glm::vec3(10.0f, 10.0f, 10.0f);
  sea.shininess = 32;
  sea.Initialize(glm::vec2(200.0f, 200.0f), kSkyCubeMapPrefix);
  sea.RegisterSceneKeys(Scene::GetInstance(), renderer.lighting);
  renderer.lighting = sea.GetLighting();
  window.SetViewPasses(MakeEnvironmentPasses());

  GameManager& match = GameManager::GetInstance();
  match.m_inMenus = true;
  match.CreateCameras();

  GameStateManager& states = GameStateManager::GetInstance();
  states.ChangeState(std::make_unique<Level>("Velquor.json"));
  window.Resize(1920, 1080);
  window.SetFullscreen(true);
  states.Update();
  EffectsManager::GetInstance().Initialize(renderer.shaders);

  // The one splash frame goes straight into the window: making the multisampled scene target and resolving
  // it the first time would keep the splash off the screen about twice as long. The menus get the target.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ClearToBlack();
  RenderFrame();
  glfwSwapBuffers(window.GetHandle());
}

void Engine::EnterMainMenu() {
  ResourceMgr::GetInstance().PreloadAll();
  GameStateManager& states = GameStateManager::GetInstance();
  states.ChangeState(std::make_unique<Level>(Level::kMainMenu));
  states.Update();
  // From here on every frame is drawn into the multisampled target.
  Window::GetInstance().BindSceneTarget();
}

void Engine::RenderFrame() {
  Window::GetInstance().Render(DescribeFrame());
  // The head-up displays go over the finished views, so that nothing the scene draws can cover them.
  if (!GameStateManager::GetInstance().CurrentIs<EditorLevel>()) HUDOwner::DrawAll();
}

void Engine::RunFrame() {
  FrameTimer::GetInstance().Tick();
  glfwPollEvents();
  InputManager::GetInstance().Update();
  EffectsManager::GetInstance().Update(FrameTimer::GetInstance().dt(), GameManager::GetInstance().m_matchOver);
  AudioManager::GetInstance().Update();
  // A frame starts in the scene target, whatever the previous frame's last pass left bound.
  Window::GetInstance().BindSceneTarget();
  ClearToBlack();
  GameStateManager& states = GameStateManager::GetInstance();
  states.Update();
  // The editor holds the scene still: no physics and no collisions outside play.
  if (!states.CurrentIs<EditorLevel>()) {
    PhysicsWorld::GetInstance().Step(FrameTimer::GetInstance().rawDt());
    CollisionSystem::GetInstance().Update();
  }
  SeaAndSky::GetInstance().UploadSea();
  RenderFrame();
  // The editor's interface goes over the drawn frame; the shapes it queues show in the next one.
  if (states.CurrentIs<EditorLevel>()) Editor::GetInstance().Update();
  Window::GetInstance().SwapBuffers();
}

bool Engine::ShouldClose() {
  GLFWwindow* handle = Window::GetInstance().GetHandle();
  return !handle || glfwWindowShouldClose(handle);
}

void Engine::Shutdown() {
  if (NetworkManager::IsNetworkActive()) NetworkManager::GetInstance().Shutdown(true);
  DebugDraw::GetInstance().DeleteBuffers();
  GameStateManager& states = GameStateManager::GetInstance();
  states.Quit();
  states.Update();
  // The music's emitter holds channels of the sound system, so it goes first.
  GameManager::GetInstance().DestroyMusic();
  AudioManager::GetInstance().Shutdown();
  ImGuiLayer::GetInstance().Detach();
  Window::GetInstance().Shutdown();
}

int Engine::Run() {
  Startup();
  while (!ShouldClose()) RunFrame();
  Shutdown();
  return 0;
}
