#pragma once

// A small level of the environment and effects, built in code: the sky, the sea, a magenta particle
// emitter in front of the camera and a fog bank to its right, shown by Window::Render through the game's
// renderer and cameras, in one or four split-screen views. Shared by the level's pixel test and the frame
// benchmark. Needs the Renderer started (the window with its context) and the Factory's types.

#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Core/Factory.h"
#include "Graphics/Camera.h"
#include "Graphics/DebugDraw.h"
#include "Graphics/EffectsManager.h"
#include "Graphics/EnvironmentPasses.h"
#include "Graphics/FogSystem.h"
#include "Graphics/MatchPlayers.h"
#include "Graphics/ParticleSystem.h"
#include "Graphics/Renderer.h"
#include "Graphics/SeaAndSky.h"
#include "Graphics/Window.h"
#include "Physics/AABBVolume.h"
#include "Resources/ResourceMgr.h"
#include "ShippedImporters.h"

class EffectsLevel {
 public:
  const glm::vec3 emitterPosition{0.0f, 15.0f, 0.0f};
  const glm::vec3 fogPosition{70.0f, 14.0f, -40.0f};
  const glm::vec3 cameraPosition{0.0f, 30.0f, 120.0f};
  const glm::vec3 cameraTarget{0.0f, 12.0f, -100.0f};

  EffectsLevel() {
    Factory& factory = Factory::GetInstance();
    if (!factory.FindCreator("ParticleSystem")) factory.RegisterTypes();
    RegisterShippedImporters();
    nlohmann::json keys = nlohmann::json::parse(R"({
      "Wave_LightPosition": {"x": 1000.0, "y": 50.0, "z": 0.0}, "Wave_Ambient": {"x": 1.0, "y": 1.0, "z": 1.0},
      "Wave_Scale": {"x": 10.0, "y": 10.0, "z": 10.0}, "Wave_Shininess": 32, "Sea_Scale": {"x": 200.0, "y": 200.0},
      "Sea_Precision": false, "watercolour": {"x": 0.1, "y": 0.4, "z": 0.6},
      "Sky_CubeMap": "data/textures/cubemaps/sky_"
    })");
    sea.FromJson(keys);

    emitter = MakeObject("Emitter", emitterPosition, glm::vec3(1.0f));
    particles = Attach<ParticleSystem>(emitter, "ParticleSystem");
    particles->ColorBegin = particles->ColorEnd = {1.0f, 0.0f, 1.0f, 1.0f};
    particles->SizeBegin = particles->SizeEnd = 6.0f;
    particles->DeltaSize = 0.0f;
    particles->DeltaVelocity = glm::vec3(0.3f);
    particles->SpawnerOffsetL = glm::vec3(-0.5f);
    particles->SpawnerOffsetH = glm::vec3(0.5f);
    particles->LifeTime = 3.0f;
    particles->ParticleAmount = 10;

    fogBank = MakeObject("FogBank", fogPosition, {25.0f, 4.0f, 8.0f});
    fogBank->AddBoundingVolume(std::make_shared<AABBVolume>(glm::vec3(-30.0f), glm::vec3(30.0f)), GHOST, false);
    fog = Attach<FogSystem>(fogBank, "FogSystem");
    ShowPasses(true, true);
  }

  ~EffectsLevel() {
    Window::GetInstance().SetViewPasses({});
    Renderer& renderer = Renderer::GetInstance();
    for (const auto& camera : m_cameras) renderer.RemoveCamera(camera);
    MatchPlayers::Current() = MatchPlayers{};
    Factory::GetInstance().Destroy(emitter);
    Factory::GetInstance().Destroy(fogBank);
  }

  EffectsLevel(const EffectsLevel&) = delete;
  EffectsLevel& operator=(const EffectsLevel&) = delete;

  // Which of the level's passes the window runs; the sky always shows.
  void ShowPasses(bool withSea, bool withEffects) {
    ViewPasses passes =
        MakeEnvironmentPasses(Renderer::GetInstance(), sea, EffectsManager::GetInstance(), DebugDraw::GetInstance());
    if (!withSea) passes.renderSea = nullptr;
    if (!withEffects) passes.renderEffects = nullptr;
    Window::GetInstance().SetViewPasses(std::move(passes));
  }

  // A local match of players players, each looking from the fixed camera through its own viewport.
  void Seat(unsigned int players) {
    Window& window = Window::GetInstance();
    Renderer& renderer = Renderer::GetInstance();
    for (const auto& camera : m_cameras) renderer.RemoveCamera(camera);
    m_cameras.clear();
    window.SetupViewports(players);
    MatchPlayers::Current() = MatchPlayers{};
    for (unsigned int k = 0; k < players; ++k) {
      const Viewport& viewport = window.GetViewport("Player" + std::to_string(k));
      auto camera = std::make_shared<Camera>(cameraPosition, cameraTarget - cameraPosition, 60.0f, 0.5f, 20000.0f);
      camera->SetProjection(static_cast<float>(viewport.width) / static_cast<float>(viewport.height));
      renderer.cameras.push_back(camera);
      m_cameras.push_back(camera);
      MatchPlayer player;
      player.name = "Player" + std::to_string(k);
      player.index = k;
      player.followCamera = camera;
      MatchPlayers::Current().players.push_back(player);
    }
  }

  // One frame of the effects and the sea upload, as the main loop runs them.
  void Step(float dt) {
    EffectsManager::GetInstance().Update(dt, false);
    sea.UploadSea();
  }

  // Clears the window's scene target and draws the match's views with Window::Render.
  void RenderFrame() {
    Window::GetInstance().BindSceneTarget();
    glViewport(0, 0, 1920, 1080);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    FrameViews frame;
    frame.mode = FrameViews::Mode::LocalMatch;
    Window::GetInstance().Render(frame);
  }

  // Where world lands in player k's view, in window pixels from the bottom left.
  glm::ivec2 PixelOf(const glm::vec3& world, unsigned int k = 0) const {
    const Camera& camera = *m_cameras.at(k);
    const Viewport& viewport = Window::GetInstance().GetViewport("Player" + std::to_string(k));
    const glm::vec4 clip = camera.projection * camera.view * glm::vec4(world, 1.0f);
    return {viewport.x + static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(viewport.width)),
            viewport.y + static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(viewport.height))};
  }

  SeaAndSky sea;
  GameObject* emitter = nullptr;
  GameObject* fogBank = nullptr;
  ParticleSystem* particles = nullptr;
  FogSystem* fog = nullptr;

 private:
  static GameObject* MakeObject(const std::string& name, const glm::vec3& position, const glm::vec3& scale) {
    auto* object = dynamic_cast<GameObject*>(Factory::GetInstance().Create("GameObject"));
    object->name = name;
    auto* transform = Attach<Transform>(object, "Transform");
    transform->position = position;
    transform->scale = scale;
    return object;
  }

  template <typename T>
  static T* Attach(GameObject* object, const std::string& typeName) {
    auto* component = dynamic_cast<T*>(Factory::GetInstance().Create(typeName));
    object->AddComponent(component);
    return component;
  }

  std::vector<std::shared_ptr<Camera>> m_cameras;
};
