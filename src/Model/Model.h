#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "Composition/IComp.h"
#include "Graphics/RenderSettings.h"
#include "Model/MeshBuffers.h"

class Camera;
class Mesh;
class Shader;
class ViewFrustum;

// Makes its owner visible: shares the ResourceMgr's mesh for a file, keeps its own GPU copy of it and owns
// one entry of the Renderer's render list, which holds how it is drawn.
class Model : public IComp {
 public:
  Model() = default;
  // Deletes the buffers and takes the model's entry out of the render list.
  ~Model() override;
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // Gives the model a mesh and draw settings: an owner without a Transform gets one at the origin, the mesh
  // is uploaded again and the model's entry is updated in place or appended. A path without a mesh is
  // logged once and leaves the model without mesh and buffers (it draws nothing); its entry stays.
  void SetMesh(const std::string& path, const RenderSettings& settings);
  // The scene pass's draw; the shader's program is in use. Nothing without a mesh or an owner's Transform.
  void Draw(const Shader& shader);
  // Draws the first sub-mesh as a sky box around camera with the cube map; nothing without buffers or a
  // usable program. Leaves culling on, depth writes on, depth test GL_LESS and no program in use.
  void DrawSkybox(const Shader& shader, unsigned int cubeMap, const Camera& camera);
  // Deletes every vertex array and buffer of buffers and empties it.
  void ReleaseBuffers();
  // Adds the Transform a model needs when its file had none (a file's own Transform may come after it).
  void Initialize() override;
  // The editor panel.
  void Edit() override;

  // "path", "shaderName", "faceRenderMode", "triangleRenderOrder", "fillmode", "colour", "shouldRender".
  void FromJson(nlohmann::json& value) override;
  void ToJson(nlohmann::json& value) override;

  // The matrix Draw sends as "M2W": the owner's Transform, turned and moved by its ancestors when it has an
  // "IAmOkayWithParenting" component, or its Billboard's matrices. Identity without a Transform.
  glm::mat4 ModelToWorld() const;
  // False only when the model's mesh, placed as Draw places it, lies wholly outside frustum, so that drawing
  // it would cover no pixel of that view; true when it may show or when its extent is not known.
  bool MayShowIn(const ViewFrustum& frustum) const;
  // The lowest and the highest corner of the box around the mesh's vertices, in the mesh's own units; none
  // while not known.
  std::optional<std::array<glm::vec3, 2>> MeshBox() const;
  // The mesh file's path, "" without a mesh.
  std::string MeshPath() const;
  // The vertex positions of object's model mesh, which bounding volumes are refitted to; none without one.
  static std::optional<std::vector<glm::vec3>> MeshPositionsOf(const GameObject& object);

  // Sent as "shouldRender"; the program decides what a hidden model shows.
  bool shouldRender = true;
  // Another pass draws the model (the sky); the scene pass skips it. Not saved.
  bool drawnSeparately = false;
  // The owner's own pass draws it (HUD, pause menu); the scene pass skips it. Not saved.
  bool attachedToMainCamera = false;
  // The shared mesh, owned by the ResourceMgr; null until a mesh was found.
  Mesh* mesh = nullptr;
  // This model's GPU copy of the mesh, one entry per sub-mesh.
  std::vector<MeshBuffers> buffers;

 private:
  // SetMesh; addTransform false leaves a missing Transform to Initialize (a file still being read).
  void ApplyMesh(const std::string& path, const RenderSettings& settings, bool addTransform);
  void AddMissingTransform();
  // The settings of the model's entry, or defaults when it has none.
  RenderSettings CurrentSettings() const;
  // The path asked for last, kept for saving when no mesh was found.
  std::string m_requestedPath;
  // Distance from the mesh origin to its farthest vertex and the box around the vertices, measured for
  // m_measuredMesh when it was given.
  float m_meshRadius = 0.0f;
  std::array<glm::vec3, 2> m_meshBox{};
  const Mesh* m_measuredMesh = nullptr;
};
