/*
 * Ties a game object to a shared mesh, with its own GPU copy of the geometry, measurements for
 * culling and an entry in the renderer's list. SetMesh, FromJson and the editor all go through
 * ApplyMesh, which replaces the buffers, measures the mesh and adds or updates that entry. The
 * render settings live in the entry and not in the model, so saving and editing read them back
 * through CurrentSettings. Drawing combines the mesh with a matrix built from the object's
 * Transform, its ancestors and its Billboard.
 */
#include "Model/Model.h"

#include <GL/glew.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "Composition/GameObject.h"
#include "Composition/JsonHelpers.h"
#include "Composition/Transform.h"
#include "Core/Factory.h"
#include "Core/Log.h"
#include "Graphics/Billboard.h"
#include "Graphics/Camera.h"
#include "Graphics/Renderer.h"
#include "Graphics/Shader.h"
#include "Math/ViewFrustum.h"
#include "Model/Mesh.h"
#include "Physics/BoundingVolume.h"
#include "Resources/ResourceMgr.h"

namespace {
// A combo offering two named values for setting; true when one was picked (setting then holds it).
bool ChooseOneOfTwo(const char* label, GLenum& setting, GLenum first, const char* firstName, GLenum second,
                    const char* secondName) {
  // Any value other than first is shown under the second name.
  const bool isFirst = setting == first;
  bool picked = false;
  if (ImGui::BeginCombo(label, isFirst ? firstName : secondName)) {
    if (ImGui::Selectable(firstName, isFirst)) {
      setting = first;
      picked = true;
    }
    if (ImGui::Selectable(secondName, !isFirst)) {
      setting = second;
      picked = true;
    }
    ImGui::EndCombo();
  }
  return picked;
}
}  // namespace

// The renderer's entry holds this model's pointer, so it has to go with the model. Deleting the
// buffers needs a current GL context.
Model::~Model() {
  ReleaseBuffers();
  Renderer::GetInstance().RemoveEntry(this);
}

void Model::SetMesh(const std::string& path, const RenderSettings& settings) { ApplyMesh(path, settings, true); }

void Model::ApplyMesh(const std::string& path, const RenderSettings& settings, bool addTransform) {
  ENGINE_ASSERT(owner != nullptr);
  // The old GL names must be deleted before the list is overwritten below, or nothing could free
  // them any more.
  ReleaseBuffers();
  if (addTransform) AddMissingTransform();
  // Kept even when the lookup fails, so that MeshPath, and through it ToJson, still gives the path
  // asked for.
  m_requestedPath = path;
  Mesh* found = ResourceMgr::GetInstance().GetPayload<Mesh>(path);
  if (!found) {
    // The old mesh goes too: its buffers are gone, and readers walk the mesh's sub-meshes over them.
    mesh = nullptr;
    // Shared by all models, so a missing path is logged once however many objects ask for it.
    static std::set<std::string> reported;
    if (reported.insert(path).second)
      Log::CoreError("Model: no mesh for \"" + path + "\" (first asked for by \"" + owner->name +
                     "\"); models of this path draw nothing");
    return;
  }
  std::vector<MeshBuffers> uploaded;
  found->Upload(uploaded);
  mesh = found;
  buffers = std::move(uploaded);
  // Holds the squared distance from the mesh origin, with one square root at the end: a farthest
  // vertex at (3, 4, 0) gives 25, then radius 5.
  float farthest = 0.0f;
  // The zero box stands only for a mesh without vertices. The first vertex replaces it, since
  // otherwise the origin would always be inside: vertices at x 2 and 5 must give 2 to 5, not 0 to
  // 5.
  m_meshBox = {glm::vec3(0.0f), glm::vec3(0.0f)};
  bool first = true;
  for (const SubMesh& subMesh : found->subMeshes)
    for (const Vertex& vertex : subMesh.vertices) {
      farthest = std::max(farthest, glm::dot(vertex.position, vertex.position));
      m_meshBox[0] = first ? vertex.position : glm::min(m_meshBox[0], vertex.position);
      m_meshBox[1] = first ? vertex.position : glm::max(m_meshBox[1], vertex.position);
      first = false;
    }
  m_meshRadius = std::sqrt(farthest);
  // Records which mesh the radius and box belong to; MayShowIn and MeshBox do not use them once
  // mesh points elsewhere.
  m_measuredMesh = found;
  Renderer& renderer = Renderer::GetInstance();
  // Updating in place keeps one entry per model and its position in the list.
  if (RenderEntry* entry = renderer.FindEntry(this))
    entry->settings = settings;
  else
    renderer.renderList.push_back(RenderEntry{this, settings});
}

void Model::AddMissingTransform() {
  if (!owner || owner->GetComponent<Transform>()) return;
  auto* transform = dynamic_cast<Transform*>(Factory::GetInstance().Create("Transform"));
  ENGINE_ASSERT(transform != nullptr);
  owner->AddComponent(transform);
  transform->SetPosition(glm::vec3(0.0f));
  transform->SetRotation(glm::vec3(0.0f));
  transform->scale = glm::vec3(1.0f);
  // The object had no Transform until now, so its updatable volumes are computed again with the
  // new one in place.
  for (BoundingVolumeEntry& entry : owner->boundingVolumes)
    if (entry.updatable && entry.volume) RecomputeBoundingVolume(*entry.volume);
}

void Model::Initialize() { AddMissingTransform(); }

glm::mat4 Model::ModelToWorld() const {
  if (!owner) return glm::mat4(1.0f);
  const Transform* transform = owner->GetComponent<Transform>();
  if (!transform) return glm::mat4(1.0f);
  glm::mat4 matrix = transform->GetModelMatrix();
  // The component serves as a marker and is looked up by name only. The walk goes from the nearest
  // ancestor outwards, each one multiplied on the left: a child at x 1 under an unrotated parent
  // at x 10 with scale 2 lands at 11, not 12.
  if (owner->HasComponentNamed("IAmOkayWithParenting")) {
    // Ancestors move and turn the child; their scale is left out so that it keeps its own size.
    for (const GameObject* ancestor = owner->parent; ancestor; ancestor = ancestor->parent) {
      const Transform* ancestorTransform = ancestor->GetComponent<Transform>();
      if (!ancestorTransform) continue;
      matrix = glm::translate(glm::mat4(1.0f), ancestorTransform->position) *
               ancestorTransform->GetRotationMatrix() * matrix;
    }
  }
  // A billboard replaces the matrix built so far, ancestors included. The offset is added to the
  // translation column, so it is neither turned nor scaled.
  if (const Billboard* billboard = owner->GetComponent<Billboard>()) {
    matrix = billboard->facingMatrix * billboard->scaleMatrix;
    matrix[3] += glm::vec4(billboard->offset, 0.0f);
  }
  return matrix;
}

bool Model::MayShowIn(const ViewFrustum& frustum) const {
  // Without measurements for this mesh the answer is true, so the model is drawn rather than
  // wrongly culled.
  if (!mesh || mesh != m_measuredMesh) return true;
  const glm::mat4 modelToWorld = ModelToWorld();
  // The column lengths are the scales along the three axes. Taking the largest keeps the sphere
  // around an unevenly scaled mesh: scales 1, 2 and 3 with radius 5 give 15.
  const float stretch = std::max({glm::length(glm::vec3(modelToWorld[0])), glm::length(glm::vec3(modelToWorld[1])),
                                  glm::length(glm::vec3(modelToWorld[2]))});
  return frustum.MayShowSphere(glm::vec3(modelToWorld[3]), m_meshRadius * stretch);
}

std::optional<std::array<glm::vec3, 2>> Model::MeshBox() const {
  if (!mesh || mesh != m_measuredMesh) return std::nullopt;
  return m_meshBox;
}

void Model::Draw(const Shader& shader) {
  if (!mesh || !owner || !owner->GetComponent<Transform>()) return;
  const glm::mat4 modelToWorld = ModelToWorld();
  // A shader without this uniform is still drawn with. The caller must have put the program in
  // use.
  if (shader.GetUniformLocation("M2W") != -1) shader.SetUniform("M2W", modelToWorld);
  if (!buffers.empty()) mesh->Draw(shader, buffers);
}

void Model::DrawSkybox(const Shader& shader, unsigned int cubeMap, const Camera& camera) {
  // A sky whose mesh never loaded has nothing to draw; the state stays as the caller left it.
  if (!mesh || buffers.empty() || mesh->subMeshes.empty() || !owner || !shader.IsValid()) return;
  const Transform* transform = owner->GetComponent<Transform>();
  if (!transform) return;
  shader.Use();
  // The camera sits inside the sky, so its faces are seen from within and culling is off. Without
  // depth writes the sky cannot hide what is drawn later, and GL_LEQUAL lets it pass at the far
  // plane against a cleared depth buffer.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  shader.SetUniform("M2W", transform->GetModelMatrix());
  // Dropping the view's translation keeps the sky centred on the camera: it turns with the view
  // but never comes closer.
  glm::mat4 rotationOnly = camera.view;
  for (int column = 0; column < 3; ++column) rotationOnly[column].w = 0.0f;
  rotationOnly[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  shader.SetUniform("W2C", rotationOnly);
  shader.SetUniform("C2P", camera.projection);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMap);
  shader.SetUniform("cubemap", 0);
  glBindVertexArray(buffers.front().vao);
  // Draws the first sub-mesh by vertex order and ignores its indices, so the vertices must already
  // form a triangle list, as in a cube of 36 vertices.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mesh->subMeshes.front().vertices.size()));
  glBindVertexArray(0);
  // These are fixed values, not the state found on entry, and no program is left in use.
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glUseProgram(0);
}

void Model::ReleaseBuffers() {
  for (const MeshBuffers& set : buffers) {
    glDeleteVertexArrays(1, &set.vao);
    glDeleteBuffers(1, &set.vbo);
    glDeleteBuffers(1, &set.ebo);
  }
  // Emptying the list makes a second call harmless, as when the destructor follows a failed
  // ApplyMesh.
  buffers.clear();
}

std::string Model::MeshPath() const { return mesh ? mesh->path : m_requestedPath; }

// Positions are in the mesh's own space, without the Transform. No model or mesh gives nothing,
// while a mesh without vertices gives an empty list.
std::optional<std::vector<glm::vec3>> Model::MeshPositionsOf(const GameObject& object) {
  const Model* model = object.GetComponent<Model>();
  if (!model || !model->mesh) return std::nullopt;
  std::vector<glm::vec3> positions;
  for (const Vertex& vertex : model->mesh->GetVertices()) positions.push_back(vertex.position);
  return positions;
}

RenderSettings Model::CurrentSettings() const {
  const RenderEntry* entry = Renderer::GetInstance().FindEntry(this);
  return entry ? entry->settings : RenderSettings{};
}

void Model::FromJson(nlohmann::json& value) {
  std::string path;
  RenderSettings settings;
  uint32_t faceRenderMode = 0, triangleRenderOrder = 0, fillmode = 0;
  // Looking up an absent key with this operator adds it as null, so reading can change value.
  ReadString(value["path"], path);
  ReadString(value["shaderName"], settings.shaderName);
  ReadUnsigned(value["faceRenderMode"], faceRenderMode);
  ReadUnsigned(value["triangleRenderOrder"], triangleRenderOrder);
  ReadUnsigned(value["fillmode"], fillmode);
  ReadVec4(value["colour"], settings.colour);
  ReadBool(value["shouldRender"], shouldRender);
  settings.faceRenderMode = faceRenderMode;
  settings.triangleRenderOrder = triangleRenderOrder;
  settings.fillmode = fillmode;
  // The file's own Transform may follow; Initialize adds one only when it did not.
  ApplyMesh(path, settings, false);
}

void Model::ToJson(nlohmann::json& value) {
  const RenderSettings settings = CurrentSettings();
  value["path"] = MeshPath();
  value["shaderName"] = settings.shaderName;
  value["faceRenderMode"] = static_cast<unsigned int>(settings.faceRenderMode);
  value["triangleRenderOrder"] = static_cast<unsigned int>(settings.triangleRenderOrder);
  value["fillmode"] = static_cast<unsigned int>(settings.fillmode);
  WriteVec4(value["colour"], settings.colour);
  value["shouldRender"] = shouldRender;
}

void Model::Edit() {
  // Settings and path are copies; a pick changes the copy and hands the whole set to SetMesh,
  // which also uploads the mesh again.
  RenderSettings settings = CurrentSettings();
  const std::string path = MeshPath();
  ImGui::Text("shader");
  if (ImGui::BeginCombo("Mesh", path.c_str())) {
    for (const auto& [meshPath, resource] : ResourceMgr::GetInstance().GetManager<Mesh>())
      if (ImGui::Selectable(meshPath.c_str(), meshPath == path)) SetMesh(meshPath, settings);
    ImGui::EndCombo();
  }
  if (ImGui::BeginCombo("Shader list", settings.shaderName.c_str())) {
    for (const auto& [name, program] : Renderer::GetInstance().shaders.GetShaders())
      if (ImGui::Selectable(name.c_str(), name == settings.shaderName)) {
        settings.shaderName = name;
        SetMesh(path, settings);
      }
    ImGui::EndCombo();
  }
  if (ChooseOneOfTwo("Triangle direction", settings.triangleRenderOrder, GL_CW, "Clockwise", GL_CCW,
                     "Counter clockwise"))
    SetMesh(path, settings);
  if (ChooseOneOfTwo("Render mode", settings.fillmode, GL_FILL, "Fill", GL_LINE, "Lines")) SetMesh(path, settings);
  glm::vec4 colour = settings.colour;
  if (ImGui::InputFloat4("Color", &colour.x, "%.3f")) {
    settings.colour = colour;
    SetMesh(path, settings);
  }
  // These two are plain fields of the model, so they take effect without SetMesh.
  ImGui::Checkbox("Attached to main camera", &attachedToMainCamera);
  ImGui::Checkbox("Visible", &shouldRender);
}
