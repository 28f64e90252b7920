// Draws every match ship from three sides and every prop with the game's own Renderer into one picture,
// tools/gallery/gallery.png, so the generated content can be checked at a glance. Run from the repository
// root with a display (tools/gallery/make_gallery.sh runs it under Xvfb).

#include <GL/glew.h>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec3.hpp>

#include "Composition/GameObject.h"
#include "Composition/Scene.h"
#include "Composition/Space.h"
#include "Composition/Transform.h"
#include "Core/Factory.h"
#include "Core/Log.h"
#include "Graphics/Camera.h"
#include "Graphics/Renderer.h"
#include "Model/Mesh.h"
#include "Model/Model.h"
#include "Resources/ResourceMgr.h"
#include "support/FrameCapture.h"

#include "LabelFont.h"

namespace {
const char* const kOutput = "tools/gallery/gallery.png";
constexpr int kImageWidth = 2048;
constexpr int kGap = 4;
constexpr int kShipColumns = 3;
constexpr int kShipTileHeight = 360;
constexpr int kPropColumns = 8;
constexpr int kPropTileHeight = 210;
constexpr float kFieldOfView = 30.0f;
constexpr float kBackground[3] = {0.16f, 0.2f, 0.26f};

// One mesh placed as its archetype places it, in world units.
struct Part {
  std::string mesh;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};
  // The galleon family's sails are stored ten times larger in x and y than they show.
  glm::vec3 scale{1.0f};
};

// What one tile or row of tiles shows.
struct Subject {
  std::string label;
  std::vector<Part> parts;
};

// A direction from the subject's centre towards the camera, with the camera's up.
struct View {
  const char* name;
  glm::vec3 towardCamera;
  glm::vec3 up;
};

const View kShipViews[] = {
    {"side", {0.0f, 0.12f, 1.0f}, {0, 1, 0}},
    {"front three-quarter", {1.0f, 0.55f, 0.85f}, {0, 1, 0}},
    {"top", {0.0f, 1.0f, 0.0f}, {0, 0, -1}},
};
const View kPropView = {"three-quarter", {0.8f, 0.6f, 1.0f}, {0, 1, 0}};

std::string MeshFile(const std::string& name) { return "data/meshes/" + name + ".obj"; }

// The galleon: hull, wheel and five sails at their archetype offsets.
Subject SailingShip(const std::string& label, const std::string& prefix) {
  return {label,
          {{MeshFile(prefix + "_hull")},
           {MeshFile(prefix + "_rudder"), {-13, 11.8f, 0}},
           {MeshFile(prefix + "_sail_back"), {-9, 20, 0}, {0, 0, 0}, {0.1f, 0.1f, 1.0f}},
           {MeshFile(prefix + "_sail_mid_low"), {0.5f, 18, 0}, {0, 0, 0}, {0.1f, 0.1f, 1.0f}},
           {MeshFile(prefix + "_sail_mid_high"), {0.5f, 27, 0}, {0, 0, 0}, {0.1f, 0.1f, 1.0f}},
           {MeshFile(prefix + "_sail_front_low"), {9.5f, 16.8f, 0}, {0, 0, 0}, {0.1f, 0.1f, 1.0f}},
           {MeshFile(prefix + "_sail_front_high"), {9.5f, 24, 0}, {0, 0, 0}, {0.1f, 0.1f, 1.0f}}}};
}

Subject Trireme() {
  Subject ship{"trirreme (match parts)", {{MeshFile("trirreme_hull")}}};
  // Twelve oars a side at the oar locks; the left ones are turned round to reach out along +z.
  for (int i = 0; i < 12; ++i) {
    const float x = 12.0f - 1.67f * static_cast<float>(i);
    ship.parts.push_back({MeshFile("trirreme_paddle"), {x, 5, -4}});
    ship.parts.push_back({MeshFile("trirreme_paddle"), {x, 5, 4}, {0, 180, 0}});
  }
  return ship;
}

std::vector<Subject> MatchShips() {
  Subject galleon = SailingShip("galleon (match parts)", "galleon");
  // The phantom's parts sit on its leaning masts and its stern castle's staff.
  Subject phantom{"phantom (match parts)",
                  {{MeshFile("phantom_hull")},
                   {MeshFile("phantom_rudder"), {-9.3f, 10, 0}},
                   {MeshFile("phantom_sail_back"), {-15, 23, 0}, {0, 0, 0}, {0.1f, 0.1f, 1.0f}},
                   {MeshFile("phantom_sail_mid_low"), {-1.6f, 17.5f, 1.2f}, {0, 0, 0}, {0.1f, 0.1f, 1.0f}},
                   {MeshFile("phantom_sail_mid_high"), {-2.8f, 25, 1.8f}, {0, 0, 0}, {0.1f, 0.1f, 1.0f}},
                   {MeshFile("phantom_sail_front_low"), {13.4f, 15.5f, -0.8f}, {0, 0, 0}, {0.1f, 0.1f, 1.0f}},
                   {MeshFile("phantom_sail_front_high"), {15.2f, 22, -1.2f}, {0, 0, 0}, {0.1f, 0.1f, 1.0f}}}};
  Subject frigate{"frigate (match parts)",
                  {{MeshFile("frigate_hull")},
                   {MeshFile("frigate_helix_left"), {-14.6f, -1.6f, 2.2f}},
                   {MeshFile("frigate_helix_right"), {-14.6f, -1.6f, -2.2f}},
                   {MeshFile("frigate_sonar"), {-1, 15.5f, 0}}}};
  Subject junk{"junk (match parts)",
               {{MeshFile("junk_hull")},
                {MeshFile("junk_sail_front"), {9, 5, 0}},
                {MeshFile("junk_sail_mid"), {0.5f, 5, 0}},
                {MeshFile("junk_sail_back"), {-9, 7.5f, 0}},
                {MeshFile("junk_rudder"), {-13.6f, 1.5f, 0}}}};
  return {galleon, phantom, frigate, Trireme(), junk};
}

std::vector<Subject> Props() {
  const char* const names[] = {
      "KV_MR_Chalice", "KV_MR_Chalice_2", "KV_MR_Chalice_3", "KV_MR_Chalice_4", "KV_MR_Chalice_5",
      "KV_MR_Chalice_6", "cannon_ball", "our_torpedo", "mortar_shell", "firework_rocket", "explosive_barrel",
      "boid_gull", "follow_arrow", "aim_marker", "landing_marker", "rock_small", "rock_large", "rock_spire",
      "coral_reef", "coral_reef_small", "ice_floe_small", "ice_floe_large", "iceberg", "wind_marker",
      "island_small", "island_large", "turret_tower", "galleon_with_sails", "phantom_with_sails", "frigate",
      "our_trirreme", "junk_with_sails"};
  std::vector<Subject> props;
  for (const char* name : names) props.push_back({name, {{MeshFile(name)}}});
  return props;
}

// A subject's objects in the scene, kept out of the render list until its tiles are drawn.
struct Placed {
  std::string label;
  std::vector<Model*> models;
  std::vector<RenderEntry> entries;
  glm::vec3 boundsMin{std::numeric_limits<float>::max()};
  glm::vec3 boundsMax{std::numeric_limits<float>::lowest()};
  std::vector<glm::vec3> points;
};

Placed Place(const Subject& subject, Space& space) {
  Factory& factory = Factory::GetInstance();
  Renderer& renderer = Renderer::GetInstance();
  Placed placed;
  placed.label = subject.label;
  for (const Part& part : subject.parts) {
    auto* object = dynamic_cast<GameObject*>(factory.Create("GameObject"));
    object->name = subject.label;
    space.AddObject(object);
    auto* transform = dynamic_cast<Transform*>(factory.Create("Transform"));
    transform->position = part.position;
    transform->rotation = part.rotation;
    transform->scale = part.scale;
    object->AddComponent(transform);
    auto* model = dynamic_cast<Model*>(factory.Create("Model"));
    object->AddComponent(model);
    RenderSettings settings;
    settings.shaderName = "light";
    settings.faceRenderMode = GL_FRONT_AND_BACK;
    settings.triangleRenderOrder = GL_CCW;
    settings.fillmode = GL_FILL;
    settings.colour = glm::vec4(1.0f);
    model->SetMesh(part.mesh, settings);
    placed.models.push_back(model);
    if (!model->mesh) continue;
    const glm::mat4 toWorld = model->ModelToWorld();
    for (const Vertex& vertex : model->mesh->GetVertices()) {
      const glm::vec3 world = glm::vec3(toWorld * glm::vec4(vertex.position, 1.0f));
      placed.points.push_back(world);
      placed.boundsMin = glm::min(placed.boundsMin, world);
      placed.boundsMax = glm::max(placed.boundsMax, world);
    }
  }
  for (Model* model : placed.models)
    if (const RenderEntry* entry = renderer.FindEntry(model)) placed.entries.push_back(*entry);
  return placed;
}

// A camera looking along -view.towardCamera that fits every point of placed into an aspect-wide picture.
std::shared_ptr<Camera> FrameCamera(const Placed& placed, const View& view, float aspect) {
  const glm::vec3 back = glm::normalize(view.towardCamera);
  const glm::vec3 right = glm::normalize(glm::cross(view.up, back));
  const glm::vec3 up = glm::cross(back, right);
  const glm::vec3 centre = (placed.boundsMin + placed.boundsMax) * 0.5f;
  // Centre the picture on the subject's extent across the view, then back off until every point fits.
  glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  for (const glm::vec3& point : placed.points) {
    const glm::vec2 across(glm::dot(point - centre, right), glm::dot(point - centre, up));
    low = glm::min(low, across);
    high = glm::max(high, across);
  }
  glm::vec3 aim = centre + right * (low.x + high.x) * 0.5f + up * (low.y + high.y) * 0.5f;
  const float tanHalf = std::tan(glm::radians(kFieldOfView) * 0.5f);
  const float tanY = tanHalf * 0.8f;  // a margin round the subject
  const float tanX = tanY * aspect;
  float distance = 0.0f, deepest = 0.0f;
  for (const glm::vec3& point : placed.points) {
    const glm::vec3 offset = point - aim;
    const float depth = glm::dot(offset, back);
    distance = std::max({distance, std::abs(glm::dot(offset, right)) / tanX + depth,
                         std::abs(glm::dot(offset, up)) / tanY + depth});
    deepest = std::max(deepest, std::abs(depth));
  }
  // Lower the subject a little, out of the way of the label at the top.
  aim += up * distance * tanHalf * 0.08f;
  const float nearPlane = std::max(distance - deepest * 1.5f, distance * 0.02f);
  const float farPlane = distance + deepest * 1.5f + 1.0f;
  auto camera = std::make_shared<Camera>(aim + back * distance, -back, kFieldOfView, nearPlane, farPlane);
  // The camera's own basis cannot look straight down; the view is formed from the gallery's up instead.
  camera->right = right;
  camera->up = up;
  camera->view = glm::lookAt(camera->position, aim, up);
  camera->projection = glm::perspective(glm::radians(kFieldOfView), aspect, nearPlane, farPlane);
  return camera;
}

// The scene pass over placed alone with every entry drawn by program.
void RenderWith(const Placed& placed, const std::shared_ptr<Camera>& camera, const std::string& program) {
  Renderer& renderer = Renderer::GetInstance();
  renderer.renderList = placed.entries;
  for (RenderEntry& entry : renderer.renderList) entry.settings.shaderName = program;
  renderer.RenderScene(camera);
}

// Draws placed in view into the capture's size and copies the picture into image with its top left at (x, y).
// Two scene passes: "light" gives the shading, "texture" over it multiplies in the materials' colours.
void DrawTile(FrameCapture& capture, const Placed& placed, const View& view, RgbImage& image, int x, int y) {
  capture.Bind();
  glDisable(GL_SCISSOR_TEST);
  glClearColor(kBackground[0], kBackground[1], kBackground[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // A subject whose meshes are all missing (already reported by the Model) leaves its tile empty.
  if (!placed.points.empty()) {
    const auto camera = FrameCamera(placed, view, static_cast<float>(capture.Width()) / capture.Height());
    glDepthFunc(GL_LESS);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    RenderWith(placed, camera, "light");
    // The second pass repeats the same triangles: pulled forward a little, it wins the depth test.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -1.0f);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    RenderWith(placed, camera, "texture");
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LESS);
  }
  capture.Read();
  for (int row = 0; row < capture.Height(); ++row)
    for (int column = 0; column < capture.Width(); ++column) {
      const auto pixel = capture.Pixel(column, capture.Height() - 1 - row);
      const size_t at = (static_cast<size_t>(y + row) * image.width + (x + column)) * 3;
      for (int channel = 0; channel < 3; ++channel) image.pixels[at + channel] = pixel[channel];
    }
}

int TileWidth(int columns) { return (kImageWidth - kGap * (columns + 1)) / columns; }

// A light from high over the starboard bow, strong enough to tell faces apart.
void SetGalleryLighting() {
  SceneLighting& light = Renderer::GetInstance().lighting;
  light.lightPosition = {500.0f, 900.0f, 700.0f};
  light.lightTarget = {0.0f, 0.0f, 0.0f};
  light.ambient = {1.0f, 1.0f, 1.0f};
  light.ambientStrength = 0.3f;
  light.diffuse = {1.0f, 1.0f, 1.0f};
  light.diffuseStrength = 0.6f;
  light.specular = {1.0f, 1.0f, 1.0f};
  light.specularStrength = 0.05f;
  light.shininess = 16;
  light.exposure = 1.6f;
  light.fogEnabled = false;
}
}  // namespace

int main() {
  Renderer& renderer = Renderer::GetInstance();
  renderer.Initialize();
  Factory::GetInstance().RegisterTypes();
  ResourceMgr::GetInstance().RegisterImporters();
  SetGalleryLighting();

  auto* space = dynamic_cast<Space*>(Factory::GetInstance().Create("Space"));
  space->name = "gallery";
  Scene::GetInstance().spaces.push_back(space);
  std::vector<Placed> ships, props;
  for (const Subject& subject : MatchShips()) ships.push_back(Place(subject, *space));
  for (const Subject& subject : Props()) props.push_back(Place(subject, *space));
  const std::vector<RenderEntry> everything = renderer.renderList;

  const int shipWidth = TileWidth(kShipColumns), propWidth = TileWidth(kPropColumns);
  const int propRows = static_cast<int>((props.size() + kPropColumns - 1) / kPropColumns);
  const int propTop = kGap + static_cast<int>(ships.size()) * (kShipTileHeight + kGap) + kGap;
  RgbImage image;
  image.width = kImageWidth;
  image.height = propTop + propRows * (kPropTileHeight + kGap);
  image.pixels.assign(static_cast<size_t>(image.width) * image.height * 3, 12);

  FrameCapture shipCapture(shipWidth, kShipTileHeight);
  for (size_t row = 0; row < ships.size(); ++row)
    for (int column = 0; column < kShipColumns; ++column) {
      const int x = kGap + column * (shipWidth + kGap);
      const int y = kGap + static_cast<int>(row) * (kShipTileHeight + kGap);
      DrawTile(shipCapture, ships[row], kShipViews[column], image, x, y);
      DrawLabel(image, x + 8, y + 8, ships[row].label + " - " + kShipViews[column].name, 2);
    }
  FrameCapture propCapture(propWidth, kPropTileHeight);
  for (size_t index = 0; index < props.size(); ++index) {
    const int x = kGap + static_cast<int>(index % kPropColumns) * (propWidth + kGap);
    const int y = propTop + static_cast<int>(index / kPropColumns) * (kPropTileHeight + kGap);
    DrawTile(propCapture, props[index], kPropView, image, x, y);
    DrawLabel(image, x + 6, y + 6, props[index].label, 2);
  }

  renderer.renderList = everything;
  Scene::GetInstance().DestroySpaces();
  stbi_write_png_compression_level = 9;
  if (!stbi_write_png(kOutput, image.width, image.height, 3, image.pixels.data(), image.width * 3)) {
    Log::CoreError(std::string("AssetGallery: could not write ") + kOutput);
    return 1;
  }
  Log::CoreInfo(std::string("AssetGallery: wrote ") + kOutput);
  return 0;
}
