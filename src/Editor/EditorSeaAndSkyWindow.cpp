/*
 * Draws the window that edits the camera, lights, sea, sky and spawn points. Fields write straight
 * into the live EditorCamera, SeaAndSky and GameManager objects, so there is no separate apply
 * step. Each group notes whether its fields changed, and only then refreshes the renderer's
 * lighting or rebuilds the sea. Spawn points are also drawn as boxes in the view while their
 * section is unfolded.
 */
#include <GL/glew.h>
#include <imgui.h>

#include <cmath>
#include <string>

#include "Editor/Editor.h"
#include "Gameplay/GameManager.h"
#include "Graphics/DebugDraw.h"
#include "Graphics/EditorCamera.h"
#include "Graphics/EffectView.h"
#include "Graphics/Renderer.h"
#include "Graphics/SeaAndSky.h"
#include "Physics/AABB.h"

namespace {
// The sky sets the editor offers: menu item and the faces' file prefix in the cube-map folder.
struct SkyChoice {
  const char* item;
  const char* filePrefix;
};
const SkyChoice kSkyChoices[] = {
    {"CosmicCoolCloud", "CosmicCoolCloud_"},
    {"Night", "night_"},
    {"FluffballDay", "FluffballDay_"},
    {"Sun", "MegaSun_"},
};
constexpr const char* kCubeMapFolder = "data/textures/cubemaps/";

const glm::vec4 kPlayerBoxColour(0.9f, 0.75f, 0.45f, 1.0f);
const glm::vec4 kChaliceBoxColour(0.85f, 0.1f, 0.25f, 1.0f);
// Half of each side, so a box is 20 units wide and is centred on its point.
const glm::vec3 kSpawnBoxHalfSize(10.0f);

// The amplitude field shows the amplitude in steps of 1e-7, as an int.
constexpr float kAmplitudeStep = 0.0000001f;
int AmplitudeSteps(float amplitude) {
  // An amplitude of 300 would be 3000000000 steps, more than an int holds, so the field shows
  // 2147483647.
  const float steps = amplitude / kAmplitudeStep;
  // Beyond the int range the field shows its ends rather than an undefined conversion.
  if (!(steps > -2147483520.0f)) return -2147483647;
  if (!(steps < 2147483520.0f)) return 2147483647;
  return static_cast<int>(steps);
}

// An (x, z) field on a spawn point; y stays.
bool EditGroundPoint(const char* label, glm::vec3& point) {
  // InputFloat2 needs two adjacent floats, and x and z have y between them, so they are edited in
  // a copy.
  float ground[2] = {point.x, point.z};
  if (!ImGui::InputFloat2(label, ground, "%.3f")) return false;
  point.x = ground[0];
  point.z = ground[1];
  return true;
}

// A filled box around each point, in the editor camera over the whole framebuffer.
template <std::size_t N>
void DrawSpawnBoxes(const std::array<glm::vec3, N>& points, const glm::vec4& colour, const std::pair<float, float>& size) {
  // Without an editor camera there is no view to draw in, so the boxes are left out.
  const EditorCamera* camera = EditorCamera::Find();
  if (!camera) return;
  const Viewport whole(0, 0, static_cast<unsigned int>(size.first), static_cast<unsigned int>(size.second));
  const EffectView view = EffectViewOf(*camera, whole);
  for (const glm::vec3& point : points)
    DebugDraw::GetInstance().DrawAABB(AABB(point - kSpawnBoxHalfSize, point + kSpawnBoxHalfSize), colour, GL_FILL,
                                      view, whole);
}

// The chalice points of one player count, as one section with its own identifiers.
template <std::size_t N>
void ChaliceSection(const char* header, std::array<glm::vec3, N>& points, const std::pair<float, float>& size) {
  // The labels "Chalice1 position" and so on repeat in each section; without this scope ImGui
  // would take fields of two open sections for the same one.
  ImGui::PushID(header);
  if (ImGui::CollapsingHeader(header)) {
    for (std::size_t i = 0; i < N; ++i)
      EditGroundPoint(("Chalice" + std::to_string(i + 1) + " position").c_str(), points[i]);
    DrawSpawnBoxes(points, kChaliceBoxColour, size);
  }
  ImGui::PopID();
}
}  // namespace

bool Editor::ChangeSky(const std::string& filePrefix) {
  // For "night_" this gives "data/textures/cubemaps/night_", the start shared by the names of the
  // faces' files.
  const std::string prefix = kCubeMapFolder + filePrefix;
  // An empty list means success. Otherwise each problem becomes its own line under the headline of
  // one report.
  const std::vector<std::string> problems = SeaAndSky::GetInstance().ChangeCubeMap(prefix);
  if (problems.empty()) return true;
  std::string message = "The sky \"" + prefix + "\" cannot be used; the sky stays as it was.";
  for (const std::string& problem : problems) message += "\n" + problem;
  Report(message);
  return false;
}

void Editor::ShowCameraWavesAndSkyEditor() {
  const bool open = ImGui::Begin("Camera, waves and sky editor");
  if (open) {
    ShowCameraAndLightFields();
    ShowSeaFields();
    ImGui::Text("Sky variables");
    if (ImGui::BeginMenu("Cubemap textures")) {
      // MenuItem is true only in the frame of the click, so a pick changes the sky once. The
      // result is not needed here, as ChangeSky reports failures itself.
      for (const SkyChoice& choice : kSkyChoices)
        if (ImGui::MenuItem(choice.item)) ChangeSky(choice.filePrefix);
      ImGui::EndMenu();
    }
    ShowSpawnPointFields();
  }
  ImGui::End();
}

void Editor::ShowCameraAndLightFields() {
  ImGui::Text("Current selected camera variables");
  if (EditorCamera* camera = EditorCamera::Find()) {
    // The field works on a copy, so the camera's position is assigned only on an edit. The three
    // floats of a glm::vec3 lie side by side, which lets &position.x stand for the array ImGui
    // expects.
    glm::vec3 position = camera->position;
    if (ImGui::InputFloat3("CameraPosition", &position.x, "%.3f")) camera->position = position;
    ImGui::InputFloat("Camera movement speed", &camera->movementSpeed, 0.0f, 0.0f, "%.3f");
    ImGui::InputFloat("Camera turn speed", &camera->turnSpeed, 0.0f, 0.0f, "%.3f");
  }

  SeaAndSky& sea = SeaAndSky::GetInstance();
  // The results are gathered with |=, which evaluates its right side every time. With a
  // short-circuiting || the widgets after the first changed one would not be drawn that frame.
  bool lightChanged = false;
  ImGui::Text("Light variables");
  lightChanged |= ImGui::InputFloat3("LightPosition", &sea.lightPosition.x, "%.3f");
  lightChanged |= ImGui::InputFloat3("Light target position", &sea.lightTarget.x, "%.3f");
  lightChanged |= ImGui::ColorEdit3("Ambient light colour", &sea.ambient.x);
  lightChanged |= ImGui::SliderFloat("Ambient strength", &sea.ambientStrength, 0.0f, 1.0f, "%.3f");
  lightChanged |= ImGui::ColorEdit3("Diffuse light colour", &sea.diffuse.x);
  lightChanged |= ImGui::SliderFloat("Diffuse strength", &sea.diffuseStrength, 0.0f, 1.0f, "%.3f");
  lightChanged |= ImGui::ColorEdit3("Specular light colour", &sea.specular.x);
  lightChanged |= ImGui::SliderFloat("Specular strength", &sea.specularStrength, 0.0f, 1.0f, "%.3f");
  int shininess = static_cast<int>(sea.shininess);
  if (ImGui::InputInt("Shininess", &shininess, 1, 100)) {
    // Negative input is raised to 0 before the conversion; -5 would otherwise wrap round to
    // 4294967291.
    sea.shininess = static_cast<std::uint32_t>(shininess < 0 ? 0 : shininess);
    lightChanged = true;
  }
  // Done once after the last field, so the renderer gets every light edit of this frame together.
  if (lightChanged) Renderer::GetInstance().lighting = sea.GetLighting();
}

void Editor::ShowSeaFields() {
  SeaAndSky& sea = SeaAndSky::GetInstance();
  // Set by the fields that need the sea built anew. Exposure sets lookChanged, which only
  // refreshes the lighting; the fields that set neither are just stored in sea.
  bool rebuild = false;
  bool lookChanged = false;
  ImGui::Text("Sea variables");
  ImGui::ColorEdit3("Sea colour", &sea.waterColour.x);
  rebuild |= ImGui::Checkbox("High quality", &sea.highQuality);
  rebuild |= ImGui::InputFloat2("Grid lengths", &sea.gridLengths.x, "%.3f");
  rebuild |= ImGui::InputFloat("Wind speed", &sea.windSpeed, 0.0f, 0.0f, "%.3f");
  int amplitude = AmplitudeSteps(sea.amplitude);
  // A click on the buttons moves the amplitude by 1e-7, and with Ctrl held by 1000000000 steps,
  // which is 100.
  if (ImGui::InputInt("Amplitude", &amplitude, 1, 1000000000)) {
    // Written back only on an edit, because the trip through int drops any fraction of a step and
    // limits large values.
    sea.amplitude = static_cast<float>(amplitude) * kAmplitudeStep;
    rebuild = true;
  }
  lookChanged |= ImGui::SliderFloat("Exposure", &sea.exposure, 0.0f, 10.0f, "%.3f");
  ImGui::SliderFloat("Reflectivity", &sea.reflectivity, 0.0f, 1.0f, "%.3f");
  // The slider runs the opposite way to the stored value: a clarity of 0.25 shows as 0.75, and
  // dragging to 0.9 stores 0.1.
  float shownClarity = 1.0f - sea.clarity;
  if (ImGui::SliderFloat("Clarity", &shownClarity, 0.0f, 1.0f, "%.3f")) sea.clarity = 1.0f - shownClarity;
  ImGui::SliderFloat("Colourness", &sea.colourness, 0.0f, 1.0f, "%.3f");
  ImGui::InputFloat3("Wave Scale", &sea.waveScale.x, "%.3f");
  if (lookChanged || rebuild) Renderer::GetInstance().lighting = sea.GetLighting();
  // Runs after all fields, so several edits in one frame cost one rebuild. The cube map is
  // reloaded once the sea has been built.
  if (rebuild) {
    sea.BuildSea(sea.highQuality, sea.gridLengths);
    sea.ReloadCubeMap();
  }
}

void Editor::ShowSpawnPointFields() {
  GameManager& game = GameManager::GetInstance();
  const std::pair<float, float> size = ViewSize();
  ImGui::Text("Player spawn points");
  if (ImGui::CollapsingHeader("Player spawn points")) {
    for (int k = 0; k < GameManager::kMaxPlayers; ++k) {
      // Player labels count from 0, while the chalice labels count from 1.
      const std::string player = "Player" + std::to_string(k);
      EditGroundPoint((player + " position").c_str(), game.m_playerPositions[static_cast<std::size_t>(k)]);
      // Only the turn about y is offered; x and z of the rotation keep their values.
      ImGui::InputFloat((player + " rotation").c_str(), &game.m_playerRotations[static_cast<std::size_t>(k)].y, 0.0f,
                        0.0f, "%.3f");
    }
    DrawSpawnBoxes(game.m_playerPositions, kPlayerBoxColour, size);
  }
  ImGui::Text("Chalice spawn points");
  // Stored in the game manager only; the y of the chalice points below is not touched here.
  ImGui::InputFloat("ChaliceGenericHeight", &game.m_genericChaliceHeight, 0.0f, 0.0f, "%.3f");
  if (ImGui::CollapsingHeader("Chalice spawn points")) {
    ChaliceSection("Chalice spawn points for 2 players", game.m_chaliceLayout2, size);
    ChaliceSection("Chalice spawn points for 3 players", game.m_chaliceLayout3, size);
    ChaliceSection("Chalice spawn points for 4 players", game.m_chaliceLayout4, size);
  }
}
