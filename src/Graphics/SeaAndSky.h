#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "Graphics/EffectView.h"
#include "Graphics/SceneLighting.h"
#include "Graphics/SeaGrid.h"
#include "Physics/AABB.h"

class Scene;
class ShaderRegistry;

// The scene's environment: the light, the water's look, the distance fog, the sea grid with its water volume
// (a static WATER shape of the collision system) and the sky box. Its settings are keys of the scene file's
// top-level object and outlive scenes: keys a scene does not carry keep the previous scene's values.
// Nothing here touches OpenGL before a context exists: GL objects and textures are made on first use.
class SeaAndSky {
 public:
  // The program's instance, made on first use and kept (never destroyed) until the process ends.
  static SeaAndSky& GetInstance();

  // An instance with the initial settings and no sea; the game uses GetInstance, tests may make their own.
  SeaAndSky();
  // Takes the water volume out of the collision system's static shapes and frees the GL objects.
  ~SeaAndSky();
  SeaAndSky(const SeaAndSky&) = delete;
  SeaAndSky& operator=(const SeaAndSky&) = delete;

  // Start-up: the 64-vertex sea over gridLengths, highQuality off, wind speed 5, amplitude 3e-7, and the sky
  // cube map from cubeMapPrefix.
  void Initialize(const glm::vec2& gridLengths, const std::string& cubeMapPrefix);
  // Moves the water volume to (-3 gx, -1000, -3 gy)..(3 gx, -3, 3 gy), registers it with the collision system
  // once, and replaces the sea grid by a new one of 256 (highQuality) or 64 vertices per side.
  void BuildSea(bool highQuality, const glm::vec2& gridLengths);

  // Reads the scene keys (a missing or null key keeps the field), then rebuilds the sea and reloads the sky
  // cube map. A wrongly typed key throws the JSON library's type error; keys before it are kept, and neither
  // the sea nor the sky is rebuilt.
  void FromJson(const nlohmann::json& value);
  // Writes the scene keys into value (shininess under both "shininess" and "Wave_Shininess").
  void ToJson(nlohmann::json& value) const;

  // Makes scene loads and saves read and write this instance's keys in the top-level object of the file
  // (the scene's "SeaAndSky" key section); each load then copies the light and fog into lighting.
  void RegisterSceneKeys(Scene& scene, SceneLighting& lighting);
  // The light and fog records and the exposure, as the scene pass of the renderer takes them.
  SceneLighting GetLighting() const;

  // The frame's sea upload: sends the grid to the GPU when it changed since the last upload (a new grid);
  // otherwise does nothing. Returns whether it uploaded. Needs a GL context.
  bool UploadSea();
  // Draws the sky box for one view with the "cubemap" program; nothing when the cube map is not usable.
  void RenderSky(const EffectView& camera, ShaderRegistry& shaders);
  // Draws the sea for one view with the "surface" program (the sky cube map on unit 0, the noise on unit 1).
  void RenderSea(const EffectView& camera, ShaderRegistry& shaders);
  // Deletes the sky cube map and loads it again from cubeMapPrefix (at once with a GL context, else at the
  // next RenderSky); an empty prefix leaves no sky.
  void ReloadCubeMap();
  // Switches the sky to the cube map of prefix when its six faces are usable: the prefix becomes it and the old
  // texture is replaced (at once with a GL context, else at the next RenderSky). Faces with any problem leave the
  // prefix and the sky as they were. Returns the problems, one line each; empty when the sky was switched.
  std::vector<std::string> ChangeCubeMap(const std::string& prefix);

  // The water volume's corners for grid lengths (gx, gy).
  static AABB WaterVolumeFor(const glm::vec2& gridLengths);
  // Vertices per side of the sea grid for the quality setting.
  static int GridSizeFor(bool highQuality) { return highQuality ? 256 : 64; }

  glm::vec3 waterColour{0.1f, 0.55f, 0.55f};
  std::unique_ptr<SeaGrid> seaGrid;
  // Made by the first BuildSea and kept for the instance's life.
  std::unique_ptr<AABB> waterVolume;
  std::string cubeMapPrefix;
  std::uint32_t cubeMapTexture = 0;
  // The light record, which the Renderer copies for its own uniforms.
  glm::vec3 ambient{1.0f, 1.0f, 1.0f};
  glm::vec3 lightPosition{1000.0f, 50.0f, 0.0f};
  glm::vec3 diffuse{0.23f, 0.22f, 0.2f};
  glm::vec3 specular{0.23f, 0.22f, 0.2f};
  float ambientStrength = 0.2f;
  float diffuseStrength = 0.2f;
  float specularStrength = 0.2f;
  glm::vec3 lightTarget{0.0f};
  std::uint32_t shininess = 0;
  float exposure = 3.0f;
  // The distance-fog record (not stored in scene files).
  glm::vec4 fogColour{0.8f, 0.8f, 0.8f, 1.0f};
  float fogDensity = 0.01f;
  bool fogEnabled = false;
  bool highQuality = false;
  glm::vec2 gridLengths{0.0f};
  // Stored, saved and edited; the drawing does not use them.
  float windSpeed = 0.0f;
  float amplitude = 0.0f;
  // Scale of the sea's model matrix.
  glm::vec3 waveScale{0.0f};
  float reflectivity = 0.3f;
  float clarity = 0.9f;
  float colourness = 0.5f;
  // "data/textures/noise.png", loaded on first draw.
  std::uint32_t noiseTexture = 0;

 private:
  void EnsureSkyBox();
  // Notes that cubeMapTexture now holds the faces of cubeMapPrefix, made in the current context.
  void RememberCubeMapSource();
  // True when cubeMapTexture already holds the faces of prefix and is usable in the current context.
  bool HoldsCubeMapOf(const std::string& prefix) const;

  bool m_cubeMapPending = false;
  std::string m_cubeMapSource;  // the prefix cubeMapTexture was made from
  const void* m_cubeMapContext = nullptr;  // the GL context it was made in
  bool m_noiseLoaded = false;
  std::uint32_t m_skyVertexArray = 0;
  std::uint32_t m_skyVertexBuffer = 0;
};
