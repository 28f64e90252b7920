#pragma once

// A small level of the environment and effects, built in code: the sky, the sea, a magenta particle
// emitter in front of the camera and a fog bank to its right, seen from a fixed camera. Shared by the
// level's pixel test and the effects benchmark. Needs a current GL context and the Factory's types.

#include <GL/glew.h>

#include <glm/gtc/matrix_transform.hpp>

#include "Composition/GameObject.h"
#include "Composition/Transform.h"
#include "Core/Factory.h"
#include "Physics/AABBVolume.h"
#include "Graphics/EffectsManager.h"
#include "Graphics/FogSystem.h"
#include "Graphics/ParticleSystem.h"
#include "Graphics/SeaAndSky.h"
#include "Graphics/ShaderRegistry.h"
#include "Physics/AABB.h"
#include "Resources/ResourceMgr.h"

class EffectsLevel {
 public:
  static constexpr float kEmitterHeight = 15.0f;
  const glm::vec3 emitterPosition{0.0f, kEmitterHeight, 0.0f};
  const glm::vec3 fogPosition{70.0f, 14.0f, -40.0f};
  const glm::vec3 cameraPosition{0.0f, 30.0f, 120.0f};
  const glm::vec3 cameraTarget{0.0f, 12.0f, -100.0f};

  EffectsLevel() {
    Factory& factory = Factory::GetInstance();
    if (!factory.FindCreator("ParticleSystem")) factory.RegisterTypes();
    if (ResourceMgr::GetInstance().GetImporters().count("Mesh") == 0) ResourceMgr::GetInstance().RegisterImporters();
    shaders.LoadShaders();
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
    fogBank->AddBoundingVolume(std::make_shared<AABBVolume>(glm::vec3(-30.0f), glm::vec3(30.0f)),
                               GHOST, false);
    fog = Attach<FogSystem>(fogBank, "FogSystem");
  }

  ~EffectsLevel() {
    Factory::GetInstance().Destroy(emitter);
    Factory::GetInstance().Destroy(fogBank);
  }

  EffectsLevel(const EffectsLevel&) = delete;
  EffectsLevel& operator=(const EffectsLevel&) = delete;

  // One frame of the effects and the sea upload, as the main loop runs them.
  void Step(float dt) {
    EffectsManager::GetInstance().Update(dt, false);
    sea.UploadSea();
  }

  // The fixed camera for a viewport of the given rectangle.
  EffectView View(const glm::vec4& viewport) const {
    EffectView view;
    view.position = cameraPosition;
    view.front = glm::normalize(cameraTarget - cameraPosition);
    view.right = glm::normalize(glm::cross(view.front, glm::vec3(0.0f, 1.0f, 0.0f)));
    view.view = glm::lookAt(cameraPosition, cameraTarget, glm::vec3(0.0f, 1.0f, 0.0f));
    view.projection = glm::perspective(glm::radians(60.0f), viewport.z / viewport.w, 0.5f, 20000.0f);
    view.viewport = viewport;
    return view;
  }

  // Draws one view into the bound framebuffer's rectangle: sky, sea, then the effects.
  void Render(const glm::vec4& viewport, bool withSea = true, bool withEffects = true) {
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y), static_cast<GLsizei>(viewport.z),
               static_cast<GLsizei>(viewport.w));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const EffectView view = View(viewport);
    sea.RenderSky(view, shaders);
    if (withSea) sea.RenderSea(view, shaders);
    if (withEffects) EffectsManager::GetInstance().Render(view, shaders);
  }

  // Where a world point lands in a viewport, in pixels from its bottom left.
  glm::vec2 Project(const glm::vec3& point, const glm::vec4& viewport) const {
    const EffectView view = View(viewport);
    const glm::vec4 clip = view.projection * view.view * glm::vec4(point, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {viewport.x + (ndc.x + 1.0f) * 0.5f * viewport.z, viewport.y + (ndc.y + 1.0f) * 0.5f * viewport.w};
  }

  ShaderRegistry shaders;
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
};
