/*
 * Holds a scene's light, fog, water and sky settings and draws the sea and the sky box from them.
 * Initialize and FromJson both set the fields, rebuild the sea through BuildSea and bring the cube
 * map up to date. A cube map asked for without a current context only sets m_cubeMapPending, and
 * the next RenderSky or RenderSea that gets as far as checking the flag loads it. Sky and sea
 * share cubeMapTexture, so replacing it changes both the background and the texture bound for the
 * water.
 */
#include "Graphics/SeaAndSky.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "Composition/JsonHelpers.h"
#include "Composition/Scene.h"
#include "Graphics/CurrentContext.h"
#include "Graphics/ShaderRegistry.h"
#include "Graphics/SkyCubeMap.h"
#include "Model/PrimitiveMeshes.h"
#include "Model/TextureLoader.h"
#include "Physics/CollisionSystem.h"

namespace {
// Enlarges the sky box about the origin. As RenderSky drops the camera's translation, this changes
// the depth of the box but not the direction in which its points are seen.
constexpr float kSkyScale = 10000.0f;

// A program that can be drawn with: loaded and linked (the registry's stand-in for a missing name is 0).
bool Drawable(const Shader& shader) { return shader.IsValid() && shader.m_shaderProgramHandle != 0; }
}  // namespace

SeaAndSky& SeaAndSky::GetInstance() {
  static SeaAndSky* instance = new SeaAndSky();  // GL names stay valid for the whole run
  return *instance;
}

SeaAndSky::SeaAndSky() = default;

SeaAndSky::~SeaAndSky() {
  // The collision system was given the raw pointer, so the shape has to be taken out before the
  // unique_ptr member frees it.
  if (waterVolume) CollisionSystem::GetInstance().RemoveStaticShape(waterVolume.get());
  if (cubeMapTexture != 0) glDeleteTextures(1, &cubeMapTexture);
  if (noiseTexture != 0) glDeleteTextures(1, &noiseTexture);
  if (m_skyVertexArray != 0) glDeleteVertexArrays(1, &m_skyVertexArray);
  if (m_skyVertexBuffer != 0) glDeleteBuffers(1, &m_skyVertexBuffer);
}

void SeaAndSky::Initialize(const glm::vec2& lengths, const std::string& prefix) {
  // On a new instance this needs no GL context: the grid is built in memory only, and
  // ReloadCubeMap below puts its work off when no context is current.
  BuildSea(false, lengths);
  highQuality = false;
  gridLengths = lengths;
  windSpeed = 5.0f;
  amplitude = 0.0000003f;
  cubeMapPrefix = prefix;
  ReloadCubeMap();
}

AABB SeaAndSky::WaterVolumeFor(const glm::vec2& lengths) {
  // Lengths (10, 20) give x from -30 to 30, y from -1000 to -3 and z from -60 to 60; the second
  // length runs along z.
  return AABB({-3.0f * lengths.x, -1000.0f, -3.0f * lengths.y}, {3.0f * lengths.x, -3.0f, 3.0f * lengths.y});
}

void SeaAndSky::BuildSea(bool quality, const glm::vec2& lengths) {
  const AABB corners = WaterVolumeFor(lengths);
  // Later builds change the corners in place. A new AABB would leave the collision system with a
  // pointer to the freed one.
  if (!waterVolume) {
    waterVolume = std::make_unique<AABB>(corners);
  } else {
    waterVolume->min = corners.min;
    waterVolume->max = corners.max;
  }
  CollisionSystem::GetInstance().AddStaticShape(waterVolume.get(), WATER);
  // The old grid goes first, so two grids are never held at once. If it was uploaded, its
  // destructor deletes GL objects and their context must be current.
  seaGrid.reset();
  seaGrid = std::make_unique<SeaGrid>(GridSizeFor(quality));
}

void SeaAndSky::FromJson(const nlohmann::json& value) {
  ReadVec3(MemberOrNull(value, "Wave_LightPosition"), lightPosition);
  ReadVec3(MemberOrNull(value, "Wave_Ambient"), ambient);
  ReadVec3(MemberOrNull(value, "color"), diffuse);
  ReadVec3(MemberOrNull(value, "specular"), specular);
  ReadVec3(MemberOrNull(value, "target"), lightTarget);
  ReadUnsigned(MemberOrNull(value, "shininess"), shininess);
  ReadVec3(MemberOrNull(value, "Wave_Scale"), waveScale);
  // Fills the same field as "shininess" above, so this key wins when both are present: 16 there
  // and 32 here leave 32.
  ReadUnsigned(MemberOrNull(value, "Wave_Shininess"), shininess);
  ReadVec3(MemberOrNull(value, "watercolour"), waterColour);
  ReadFloat(MemberOrNull(value, "ambientStrength"), ambientStrength);
  ReadFloat(MemberOrNull(value, "diffuseStrength"), diffuseStrength);
  ReadFloat(MemberOrNull(value, "specularStrength"), specularStrength);
  ReadVec2(MemberOrNull(value, "Sea_Scale"), gridLengths);
  ReadBool(MemberOrNull(value, "Sea_Precision"), highQuality);
  ReadFloat(MemberOrNull(value, "Sea_WindSpeed"), windSpeed);
  ReadFloat(MemberOrNull(value, "Sea_Amplitude"), amplitude);
  ReadFloat(MemberOrNull(value, "exposure"), exposure);
  ReadString(MemberOrNull(value, "Sky_CubeMap"), cubeMapPrefix);
  ReadFloat(MemberOrNull(value, "reflectivity"), reflectivity);
  ReadFloat(MemberOrNull(value, "clarity"), clarity);
  ReadFloat(MemberOrNull(value, "colourness"), colourness);
  // Runs on every load, even with unchanged settings, so each load draws new random wave
  // directions and leaves a grid waiting for upload.
  BuildSea(highQuality, gridLengths);
  // Every scene names its sky; decoding the same six faces again at each level start would only cost time.
  if (!HoldsCubeMapOf(cubeMapPrefix)) ReloadCubeMap();
}

void SeaAndSky::ToJson(nlohmann::json& value) const {
  WriteVec3(value["Wave_LightPosition"], lightPosition);
  WriteVec3(value["Wave_Ambient"], ambient);
  WriteVec3(value["color"], diffuse);
  WriteVec3(value["specular"], specular);
  WriteVec3(value["target"], lightTarget);
  value["shininess"] = shininess;
  WriteVec3(value["Wave_Scale"], waveScale);
  value["Wave_Shininess"] = shininess;
  value["Sea_Scale"] = nlohmann::json{{"x", gridLengths.x}, {"y", gridLengths.y}};
  value["Sea_Precision"] = highQuality;
  value["Sea_WindSpeed"] = windSpeed;
  value["Sea_Amplitude"] = amplitude;
  value["ambientStrength"] = ambientStrength;
  value["diffuseStrength"] = diffuseStrength;
  value["specularStrength"] = specularStrength;
  value["exposure"] = exposure;
  WriteVec3(value["watercolour"], waterColour);
  value["Sky_CubeMap"] = cubeMapPrefix;
  value["reflectivity"] = reflectivity;
  value["clarity"] = clarity;
  value["colourness"] = colourness;
}

void SeaAndSky::RegisterSceneKeys(Scene& scene, SceneLighting& lighting) {
  // The callbacks keep this instance and lighting by reference, so both must live as long as the
  // scene can call them. The copy into lighting comes after FromJson, so it carries the values
  // just read.
  scene.SetKeySection(
      "SeaAndSky",
      [this, &lighting](nlohmann::json& topLevel) {
        FromJson(topLevel);
        lighting = GetLighting();
      },
      [this](nlohmann::json& topLevel) { ToJson(topLevel); });
}

SceneLighting SeaAndSky::GetLighting() const {
  SceneLighting lighting;
  lighting.ambient = ambient;
  lighting.lightPosition = lightPosition;
  lighting.lightTarget = lightTarget;
  lighting.diffuse = diffuse;
  lighting.specular = specular;
  lighting.shininess = shininess;
  lighting.ambientStrength = ambientStrength;
  lighting.diffuseStrength = diffuseStrength;
  lighting.specularStrength = specularStrength;
  lighting.fogColour = fogColour;
  lighting.fogDensity = fogDensity;
  lighting.fogEnabled = fogEnabled;
  lighting.exposure = exposure;
  return lighting;
}

bool SeaAndSky::UploadSea() { return seaGrid && seaGrid->Upload(); }

void SeaAndSky::ReloadCubeMap() {
  // Deleting and creating textures both need a current context, so without one the old texture
  // name stays and only the flag is set.
  if (!HasCurrentGlContext()) {
    m_cubeMapPending = true;
    return;
  }
  if (cubeMapTexture != 0) glDeleteTextures(1, &cubeMapTexture);
  // No prefix means no sky has been set up yet: nothing to load or report.
  cubeMapTexture = cubeMapPrefix.empty() ? 0 : LoadSkyCubeMap(cubeMapPrefix);
  // Cleared whatever the load returned, so a failed load is not repeated on every frame.
  // HoldsCubeMapOf still rejects a texture name of 0, which lets the next FromJson try again.
  m_cubeMapPending = false;
  RememberCubeMapSource();
}

void SeaAndSky::RememberCubeMapSource() {
  m_cubeMapSource = cubeMapPrefix;
  m_cubeMapContext = glfwGetCurrentContext();
}

bool SeaAndSky::HoldsCubeMapOf(const std::string& prefix) const {
  // The checks run from left to right: glIsTexture may only be called once a context is known to
  // be current. It also catches a name that no longer exists although prefix and context pointer
  // match.
  return !m_cubeMapPending && cubeMapTexture != 0 && m_cubeMapSource == prefix && HasCurrentGlContext() &&
         m_cubeMapContext == glfwGetCurrentContext() && glIsTexture(cubeMapTexture) == GL_TRUE;
}

std::vector<std::string> SeaAndSky::ChangeCubeMap(const std::string& prefix) {
  // All faces are read and checked before any field changes, which is what keeps the present sky
  // intact when there are problems.
  const CubeMapFaces faces = ReadCubeMapFaces(prefix);
  std::vector<std::string> problems = CubeMapFaceProblems(faces, prefix);
  if (!problems.empty()) return problems;
  cubeMapPrefix = prefix;
  if (!HasCurrentGlContext()) {
    // The decoded faces are dropped here; ReloadCubeMap reads them again from the new
    // cubeMapPrefix once a context is there.
    m_cubeMapPending = true;
    return problems;
  }
  if (cubeMapTexture != 0) glDeleteTextures(1, &cubeMapTexture);
  cubeMapTexture = UploadSkyCubeMap(faces);
  m_cubeMapPending = false;
  RememberCubeMapSource();
  return problems;
}

void SeaAndSky::EnsureSkyBox() {
  // The vertex array name doubles as the "already made" mark, so the buffer is filled once.
  if (m_skyVertexArray != 0) return;
  glGenVertexArrays(1, &m_skyVertexArray);
  glGenBuffers(1, &m_skyVertexBuffer);
  glBindVertexArray(m_skyVertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, m_skyVertexBuffer);
  // sizeof gives the byte size only while CubeVertices is a fixed-size array; for a std::vector it
  // would measure just the vector object.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(CubeVertices)), CubeVertices.data(), GL_STATIC_DRAW);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  glEnableVertexAttribArray(0);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void SeaAndSky::RenderSky(const EffectView& camera, ShaderRegistry& shaders) {
  // Must come before the texture test below, since a pending first load still has cubeMapTexture
  // at 0.
  if (m_cubeMapPending) ReloadCubeMap();
  const Shader& shader = shaders.FindOrAdd("cubemap");
  if (cubeMapTexture == 0 || !Drawable(shader)) return;
  EnsureSkyBox();
  shader.Use();
  shader.SetUniform("M2W", glm::scale(glm::mat4(1.0f), glm::vec3(kSkyScale)));
  shader.SetUniform("W2C", glm::mat4(glm::mat3(camera.view)));  // the sky does not move with the camera
  shader.SetUniform("C2P", camera.projection);
  shader.SetUniform("cubemap", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMapTexture);
  // With the translation removed the camera sits inside the box and sees the inner sides of its
  // faces, so culling is turned off to keep them whatever their winding.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  // Also passes fragments whose depth equals the stored one, such as 1.0 against a buffer cleared
  // to 1.0, which GL_LESS would reject.
  glDepthFunc(GL_LEQUAL);
  // Opaque: blending would only read back every pixel of the view to multiply it by zero.
  glDisable(GL_BLEND);
  glBindVertexArray(m_skyVertexArray);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(CubeVertices.size()));
  glBindVertexArray(0);
  // Sets fixed values instead of the caller's earlier ones: after a drawn sky, blending, culling
  // and depth writes are on and the depth test is GL_LESS. The early return above changes none of
  // these.
  glEnable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glUseProgram(0);
}

void SeaAndSky::RenderSea(const EffectView& camera, ShaderRegistry& shaders) {
  const Shader& shader = shaders.FindOrAdd("surface");
  if (!seaGrid || !Drawable(shader)) return;
  if (m_cubeMapPending) ReloadCubeMap();
  if (!m_noiseLoaded) {
    LoadTexture("data/textures/noise.png", noiseTexture);
    // Set whether or not the file loaded, so a missing image is not looked for again on every
    // frame.
    m_noiseLoaded = true;
  }
  // Does nothing when UploadSea already sent this grid; otherwise it makes the vertex array that
  // Draw needs.
  seaGrid->Upload();
  shader.Use();
  shader.SetUniform("light.position", lightPosition);
  shader.SetUniform("light.ambient", ambient);
  // Points from the light to its target and is not normalised, so its length is their distance.
  shader.SetUniform("light.dir", lightTarget - lightPosition);
  shader.SetUniform("light.diffuse", diffuse);
  shader.SetUniform("light.specular", specular);
  shader.SetUniform("light.shininess", static_cast<int>(shininess));
  shader.SetUniform("model", glm::scale(glm::mat4(1.0f), waveScale));
  shader.SetUniform("view", camera.view);
  shader.SetUniform("projection", camera.projection);
  shader.SetUniform("exposure", exposure);
  shader.SetUniform("waterColour", waterColour);
  shader.SetUniform("light.diffuseStrength", diffuseStrength);
  shader.SetUniform("cameraPos", camera.position);
  shader.SetUniform("reflectivity", reflectivity);
  shader.SetUniform("clarity", clarity);
  shader.SetUniform("colourness", colourness);
  // Twice the vertices per side, passed as an int: 128 for the 64 grid and 512 for the 256 grid.
  shader.SetUniform("scale", 2 * seaGrid->size);
  shader.SetUniform("t", static_cast<float>(glfwGetTime()));
  shader.SetUniform("viewport", camera.viewport);
  for (std::size_t i = 0; i < seaGrid->waves.size(); ++i) {
    // Builds names such as "params[0].amp" up to "params[5].phase", which must match the shader's
    // array and member names, because SetUniform silently skips unknown ones.
    const std::string wave = "params[" + std::to_string(i) + "].";
    shader.SetUniform(wave + "amp", seaGrid->waves[i].amp);
    shader.SetUniform(wave + "Xdir", seaGrid->waves[i].Xdir);
    shader.SetUniform(wave + "Zdir", seaGrid->waves[i].Zdir);
    shader.SetUniform(wave + "phase", seaGrid->waves[i].phase);
  }
  shader.SetUniform("skybox", 0);
  shader.SetUniform("noiseTexture", 1);
  glActiveTexture(GL_TEXTURE0);
  // Without a sky this binds 0, and the sea is still drawn.
  glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMapTexture);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, noiseTexture);
  // The sea is opaque (its alpha is 1): no blending, which would read back every pixel it covers.
  glDisable(GL_BLEND);
  seaGrid->Draw();
  glEnable(GL_BLEND);
  // Clears the noise from unit 1 and then makes unit 0 active again for later code that binds
  // without choosing a unit.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glUseProgram(0);
}
