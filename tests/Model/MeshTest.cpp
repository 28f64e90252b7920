/*
 * Checks how a mesh is built from an imported scene, how its material textures are found and how
 * it is uploaded to OpenGL. The first tests work on plain data, using a small scene built by hand
 * or an OBJ file written to a scratch folder. The upload test builds the same scene on the GlTest
 * fixture and reads buffer sizes and attribute layout back from the driver.
 */
#include "Model/Mesh.h"

#include <GL/glew.h>

#include <assimp/scene.h>
#include <gtest/gtest.h>

#include "Resources/ResourceMgr.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"
#include "support/ShippedImporters.h"

namespace {
// A scene whose one triangle mesh (plus a point face) is used by the root and by the root's child.
std::unique_ptr<aiScene> SharedMeshScene() {
  auto scene = std::make_unique<aiScene>();
  // The scene's destructor frees its meshes, materials and nodes, so all of them must come from
  // new or new[] and must not be deleted here.
  auto* mesh = new aiMesh();
  mesh->mNumVertices = 3;
  mesh->mVertices = new aiVector3D[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh->mNumFaces = 2;
  mesh->mFaces = new aiFace[2];
  mesh->mFaces[0].mNumIndices = 3;
  mesh->mFaces[0].mIndices = new unsigned[3]{0, 1, 2};
  // A face with a single index cannot form a triangle; the expected index list 0, 1, 2 shows that
  // it is dropped.
  mesh->mFaces[1].mNumIndices = 1;
  mesh->mFaces[1].mIndices = new unsigned[1]{2};
  scene->mNumMeshes = 1;
  scene->mMeshes = new aiMesh*[1]{mesh};
  scene->mNumMaterials = 1;
  scene->mMaterials = new aiMaterial*[1]{new aiMaterial()};
  scene->mRootNode = new aiNode("root");
  scene->mRootNode->mNumMeshes = 1;
  scene->mRootNode->mMeshes = new unsigned[1]{0};
  auto* child = new aiNode("child");
  child->mNumMeshes = 1;
  child->mMeshes = new unsigned[1]{0};
  // If this were applied, vertex (1, 0, 0) would land at (7, 0, 0): doubled, then moved by 5.
  child->mTransformation = aiMatrix4x4(aiVector3D(2, 2, 2), aiQuaternion(), aiVector3D(5, 0, 0));
  child->mParent = scene->mRootNode;
  scene->mRootNode->addChildren(1, &child);
  return scene;
}

void EnsureImporters() {
  RegisterShippedImporters("Texture");
}
}  // namespace

TEST(Mesh, SamplerNamesCountEachKindFromOne) {
  // Null textures are enough, since the names depend on the type strings and their order alone.
  const std::vector<MeshTexture> textures = {
      {nullptr, "texture_diffuse"}, {nullptr, "texture_diffuse"}, {nullptr, "texture_ambient"},
      {nullptr, "texture_specular"}};
  EXPECT_EQ(Mesh::SamplerNames(textures), (std::vector<std::string>{"texture_diffuse1", "texture_diffuse2",
                                                                     "texture_ambient1", "texture_specular1"}));
  EXPECT_EQ(Mesh::SamplerNames({{nullptr, "texture_diffuse"}}), std::vector<std::string>{"texture_diffuse1"});
}

TEST(Mesh, ANodeWalkListsSharedMeshesTwiceUntransformed) {
  const auto scene = SharedMeshScene();
  const Mesh mesh(scene->mRootNode, scene.get());
  ASSERT_EQ(mesh.subMeshes.size(), 2u);
  for (const SubMesh& subMesh : mesh.subMeshes) {
    EXPECT_EQ(subMesh.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    ASSERT_EQ(subMesh.vertices.size(), 3u);
    EXPECT_EQ(subMesh.vertices[1].position, glm::vec3(1, 0, 0));
    // The scene has no normals or uvs, so these fields must be zero, not uninitialised.
    EXPECT_EQ(subMesh.vertices[1].normal, glm::vec3(0.0f));
    EXPECT_EQ(subMesh.vertices[1].uv, glm::vec2(0.0f));
  }
  EXPECT_EQ(mesh.GetVertices().size(), 6u);
}

TEST(Mesh, MaterialTexturesComeFromTheResourceCacheAndMissingOnesAreLeftOut) {
  EnsureImporters();
  ScratchFolder folder;
  // The specular map does not exist, so two of the three textures remain, and ambient moves up to
  // index 1.
  folder.Write("textured.mtl",
               "newmtl painted\nmap_Kd data/textures/noise.png\nmap_Ks data/textures/no_such_map.png\n"
               "map_Ka data/textures/fog.png\n");
  const std::string path = folder.Write(
      "textured.obj", "mtllib textured.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nusemtl painted\nf 1/1 2/1 3/1\n");
  LogCapture log;
  const Mesh* mesh = ResourceMgr::GetInstance().GetPayload<Mesh>(path);
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->subMeshes.size(), 1u);
  const auto& textures = mesh->subMeshes[0].textures;
  ASSERT_EQ(textures.size(), 2u);
  EXPECT_EQ(textures[0].type, "texture_diffuse");
  EXPECT_EQ(textures[0].texture->path, "data/textures/noise.png");
  EXPECT_EQ(textures[1].type, "texture_ambient");
  EXPECT_TRUE(log.Contains("no_such_map.png", LogLevel::Warn));
}

class MeshUploadTest : public GlTest {};

TEST_F(MeshUploadTest, EachSubMeshGetsItsOwnVertexArrayAndBuffers) {
  const auto scene = SharedMeshScene();
  const Mesh mesh(scene->mRootNode, scene.get());
  // Starts with more entries than there are submeshes, to show that Upload resizes the list to
  // two.
  std::vector<MeshBuffers> buffers(5);
  mesh.Upload(buffers);
  ASSERT_EQ(buffers.size(), 2u);
  EXPECT_NE(buffers[0].vao, buffers[1].vao);
  for (const MeshBuffers& entry : buffers) {
    EXPECT_TRUE(glIsVertexArray(entry.vao));
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    // A vertex takes 32 bytes: 12 for position, 12 for normal and 8 for uv.
    EXPECT_EQ(size, 3 * 32);
    // The element buffer binding belongs to the vertex array, so binding the array alone must
    // bring back the right index buffer.
    glBindVertexArray(entry.vao);
    glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, 3 * 4);
    GLint stride = 0;
    glGetVertexAttribiv(2, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    EXPECT_EQ(stride, 32);
    glBindVertexArray(0);
    // The names were handed to the caller through the list, so the test deletes them.
    glDeleteVertexArrays(1, &entry.vao);
    glDeleteBuffers(1, &entry.vbo);
    glDeleteBuffers(1, &entry.ebo);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
