#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Model/MeshBuffers.h"
#include "Model/Texture.h"
#include "Model/Vertex.h"

struct aiMesh;
struct aiNode;
struct aiScene;
class Shader;

// One material texture of a sub-mesh; the Texture belongs to the ResourceMgr.
struct MeshTexture {
  Texture* texture = nullptr;
  // "texture_diffuse", "texture_ambient" or "texture_specular".
  std::string type;
};

// One Assimp mesh: triangle list over its own vertices, with its material textures.
struct SubMesh {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<MeshTexture> textures;
};

// The geometry of one mesh file, shared by every Model that shows it. Keeps everything in main memory;
// GPU copies are made per owner with Upload.
class Mesh {
 public:
  Mesh() = default;
  // Builds from an Assimp scene by a depth-first, pre-order walk from root (node transforms not applied).
  Mesh(const aiNode* root, const aiScene* scene);

  // Replaces buffers with new GL objects, one entry per sub-mesh (the caller deletes the old ones first).
  void Upload(std::vector<MeshBuffers>& buffers) const;
  // Draws every sub-mesh that has buffers, binding texture j on unit j as "<type><n>" (n counted per type
  // from 1 in each sub-mesh). The shader's program must be in use.
  void Draw(const Shader& shader, const std::vector<MeshBuffers>& buffers) const;
  // All vertices of all sub-meshes, sub-mesh after sub-mesh.
  std::vector<Vertex> GetVertices() const;

  // The sampler names Draw gives the textures of one sub-mesh, in texture order.
  static std::vector<std::string> SamplerNames(const std::vector<MeshTexture>& textures);

  std::vector<SubMesh> subMeshes;
  // The file the mesh was read from.
  std::string path;

 private:
  void ProcessNode(const aiNode* node, const aiScene* scene);
  void ProcessMesh(const aiMesh* mesh, const aiScene* scene);
};
