#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "Graphics/RenderSettings.h"
#include "Graphics/SceneLighting.h"
#include "Graphics/ShaderRegistry.h"

class Camera;
class Shader;

// What the drawing of the game shares: the cameras (camera 0 is the editor camera), the render list of every
// model with a mesh, the shader programs, the fog texture and the shadow target.
class Renderer {
 public:
  // The program's renderer, made on first use with empty lists.
  static Renderer& GetInstance();

  // Start-up: the window and its drawing state, the editor camera as camera 0, every program of
  // "src/Shaders/" and the fog texture.
  void Initialize();
  // Builds every program of "src/Shaders/" into the registry.
  void LoadShaders();
  // The program of that name, or null when none is registered.
  Shader* GetShader(const std::string& name);

  // Draws the render list for camera in the current viewport and framebuffer, after turning every enabled
  // billboard towards it. Entries without a model, sky, torpedo plane, HUD models and a player's own ship
  // markers in that player's follow view are passed over; an entry naming an unknown or broken program is
  // passed over and reported once per name.
  void RenderScene(const std::shared_ptr<Camera>& camera);

  // Takes the first element holding camera out of the camera list; null or an unlisted camera changes nothing.
  void RemoveCamera(const std::shared_ptr<Camera>& camera);

  // The render-list entry of model, or null.
  RenderEntry* FindEntry(const Model* model);
  // Removes model's entry, keeping the order of the others.
  void RemoveEntry(const Model* model);

  // The light matrix of the scene pass: a 120-degree, 16:9 perspective (near 1, far 100000) from the light
  // position towards its target.
  static glm::mat4 LightMatrix(const SceneLighting& lighting);

  std::uint32_t shadowFramebuffer = 0;
  std::uint32_t shadowDepthTexture = 0;
  std::uint16_t shadowWidth = 1024;
  std::uint16_t shadowHeight = 1024;
  // "data/textures/fog.png"; bound by the fog systems.
  std::uint32_t fogTexture = 0;
  // Every camera of the game; index 0 is the EditorCamera made by Initialize.
  std::vector<std::shared_ptr<Camera>> cameras;
  // Every drawable model, in the order the models were given meshes; emptied at every game-state change.
  std::vector<RenderEntry> renderList;
  ShaderRegistry shaders;
  // The light and fog values every scene-pass program receives.
  SceneLighting lighting;
  // A torpedo steered on this machine runs: its frigate's player sees the torpedo view.
  bool torpedoFired = false;

 private:
  Renderer() = default;
  // Whether entry is passed over in camera's view.
  bool IsPassedOver(const RenderEntry& entry, const Camera* camera) const;
  void DrawEntry(const RenderEntry& entry, const Camera& camera, const glm::mat4& lightMat);
  // Shader names already reported as unknown or broken.
  std::set<std::string> m_reportedShaders;
};
