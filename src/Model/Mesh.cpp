/*
 * Turns an imported Assimp scene into plain vertex, index and texture lists and draws them with
 * OpenGL. The constructor walks the node tree and appends one sub-mesh for each mesh a node refers
 * to. Upload then makes one set of GL objects per sub-mesh, and Draw pairs sub-mesh i with buffer
 * entry i, so both lists must keep the same order. The caller holds the buffers, which lets
 * several owners share one mesh.
 */
#include "Model/Mesh.h"

#include <GL/glew.h>

#include <assimp/material.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cstddef>

#include "Core/Log.h"
#include "Graphics/Shader.h"
#include "Resources/ResourceMgr.h"

Mesh::Mesh(const aiNode* root, const aiScene* scene) { ProcessNode(root, scene); }

void Mesh::ProcessNode(const aiNode* node, const aiScene* scene) {
  // Nodes refer to meshes by index into the scene's list, so a mesh named by two nodes is appended
  // twice. An index past the end of the list is skipped.
  for (unsigned i = 0; i < node->mNumMeshes; ++i) {
    const unsigned meshIndex = node->mMeshes[i];
    if (meshIndex < scene->mNumMeshes) ProcessMesh(scene->mMeshes[meshIndex], scene);
  }
  for (unsigned i = 0; i < node->mNumChildren; ++i) ProcessNode(node->mChildren[i], scene);
}

void Mesh::ProcessMesh(const aiMesh* mesh, const aiScene* scene) {
  SubMesh subMesh;
  for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
    const aiFace& face = mesh->mFaces[f];
    // Points and lines would shift the triangle stream; only triangles are kept.
    if (face.mNumIndices != 3) continue;
    // Indices are copied unchanged: they count from 0 within this mesh, and each sub-mesh gets a
    // vertex buffer of its own, so no offset is needed.
    subMesh.indices.insert(subMesh.indices.end(), face.mIndices, face.mIndices + 3);
  }
  // Assimp leaves these arrays null when the file has no such data; the vertices then keep the
  // values that resize gave them.
  const bool hasNormals = mesh->mNormals != nullptr && mesh->mNumVertices > 0;
  const bool hasUvs = mesh->mTextureCoords[0] != nullptr;
  subMesh.vertices.resize(mesh->mNumVertices);
  for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
    Vertex& vertex = subMesh.vertices[v];
    vertex.position = {mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z};
    if (hasNormals) vertex.normal = {mesh->mNormals[v].x, mesh->mNormals[v].y, mesh->mNormals[v].z};
    if (hasUvs) vertex.uv = {mesh->mTextureCoords[0][v].x, mesh->mTextureCoords[0][v].y};
  }
  if (mesh->mMaterialIndex < scene->mNumMaterials) {
    const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
    // This order decides the texture order and so the texture units in Draw: a material with one
    // diffuse and one specular texture puts them on units 0 and 1.
    const std::pair<aiTextureType, const char*> kinds[] = {{aiTextureType_DIFFUSE, "texture_diffuse"},
                                                           {aiTextureType_AMBIENT, "texture_ambient"},
                                                           {aiTextureType_SPECULAR, "texture_specular"}};
    for (const auto& [kind, label] : kinds) {
      const unsigned count = aiGetMaterialTextureCount(material, kind);
      for (unsigned t = 0; t < count; ++t) {
        aiString fileName;
        if (aiGetMaterialTexture(material, kind, t, &fileName) != AI_SUCCESS) continue;
        Texture* texture = ResourceMgr::GetInstance().GetPayload<Texture>(fileName.C_Str());
        // A texture that cannot be had is left out, so the list holds only textures that exist.
        if (!texture) {
          Log::CoreWarn("Mesh texture \"" + std::string(fileName.C_Str()) + "\" is not available; left out");
          continue;
        }
        subMesh.textures.push_back({texture, label});
      }
    }
  }
  subMeshes.push_back(std::move(subMesh));
}

void Mesh::Upload(std::vector<MeshBuffers>& buffers) const {
  buffers.clear();
  for (const SubMesh& subMesh : subMeshes) {
    MeshBuffers entry;
    glGenVertexArrays(1, &entry.vao);
    glGenBuffers(1, &entry.vbo);
    glGenBuffers(1, &entry.ebo);
    // The vertex array must be bound first, because it records the element buffer and the
    // attribute layout set below; Draw later binds nothing else for the geometry.
    glBindVertexArray(entry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(subMesh.vertices.size() * sizeof(Vertex)),
                 subMesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(subMesh.indices.size() * sizeof(std::uint32_t)),
                 subMesh.indices.data(), GL_STATIC_DRAW);
    // Locations 0, 1 and 2 carry position, normal and UV; the vertex shader's inputs must use the
    // same numbers.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    // Unbinding keeps later element buffer bindings from changing this vertex array.
    glBindVertexArray(0);
    buffers.push_back(entry);
  }
}

std::vector<std::string> Mesh::SamplerNames(const std::vector<MeshTexture>& textures) {
  // Each type counts on its own: diffuse, specular, diffuse gives "texture_diffuse1",
  // "texture_specular1", "texture_diffuse2". A type outside these three gets the number 0.
  unsigned diffuse = 1, specular = 1, ambient = 1;
  std::vector<std::string> names;
  for (const MeshTexture& texture : textures) {
    unsigned number = 0;
    if (texture.type == "texture_diffuse") number = diffuse++;
    else if (texture.type == "texture_specular") number = specular++;
    else if (texture.type == "texture_ambient") number = ambient++;
    names.push_back(texture.type + std::to_string(number));
  }
  return names;
}

void Mesh::Draw(const Shader& shader, const std::vector<MeshBuffers>& buffers) const {
  // Buffers made for another mesh may be fewer than the sub-meshes; never read past them.
  const size_t count = std::min(subMeshes.size(), buffers.size());
  for (size_t i = 0; i < count; ++i) {
    const SubMesh& subMesh = subMeshes[i];
    const std::vector<std::string> samplers = SamplerNames(subMesh.textures);
    for (size_t j = 0; j < subMesh.textures.size(); ++j) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(j));
      shader.SetUniform(samplers[j], static_cast<int>(j));
      glBindTexture(GL_TEXTURE_2D, subMesh.textures[j].texture ? subMesh.textures[j].texture->id : 0);
    }
    glBindVertexArray(buffers[i].vao);
    // The null pointer means offset 0 in the vertex array's element buffer. The count comes from
    // main memory, so the indices must not grow after Upload.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(subMesh.indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
  }
}

// Indices restart at 0 in each sub-mesh, so they cannot be used on this joined list without adding
// the sizes of the sub-meshes before.
std::vector<Vertex> Mesh::GetVertices() const {
  std::vector<Vertex> all;
  for (const SubMesh& subMesh : subMeshes) all.insert(all.end(), subMesh.vertices.begin(), subMesh.vertices.end());
  return all;
}
