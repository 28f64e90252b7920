// Draws with the game's own shader programs off screen and checks the pixels.
#include <GL/glew.h>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstdlib>

#include "Graphics/ShaderRegistry.h"
#include "Model/Image.h"
#include "Model/Mesh.h"
#include "Model/TextureLoader.h"
#include "Resources/TResourceImporter.h"
#include "support/FrameCapture.h"
#include "support/GlContext.h"

namespace {
using Rgba = std::array<std::uint8_t, 4>;

class ShaderDrawTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    registry.LoadShaders();
    capture = std::make_unique<FrameCapture>(64, 64);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
  }
  void TearDown() override {
    for (const MeshBuffers& entry : buffers) {
      glDeleteVertexArrays(1, &entry.vao);
      glDeleteBuffers(1, &entry.vbo);
      glDeleteBuffers(1, &entry.ebo);
    }
    capture.reset();
  }

  // Reads a mesh file and uploads it into buffers.
  const Mesh& LoadMesh(const std::string& path) {
    resource = TResourceImporter<Mesh>().Import(path);
    const Mesh* mesh = dynamic_cast<TResource<Mesh>*>(resource.get())->Get();
    mesh->Upload(buffers);
    return *mesh;
  }

  void Clear() {
    capture->Bind();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // Draws plane.obj at half size in the middle of the target with the named program and reads back.
  void DrawHalfPlane(const std::string& program, const glm::vec4& colour) {
    const Mesh& plane = LoadMesh("data/meshes/plane.obj");
    const Shader& shader = *registry.GetShader(program);
    Clear();
    shader.Use();
    shader.SetUniform("M2W", glm::scale(glm::mat4(1.0f), glm::vec3(0.5f)));
    shader.SetUniform("W2C", glm::mat4(1.0f));
    shader.SetUniform("C2P", glm::mat4(1.0f));
    shader.SetUniform("uniform_color", colour);
    plane.Draw(shader, buffers);
    glUseProgram(0);
    capture->Read();
  }

  ShaderRegistry registry;
  std::unique_ptr<FrameCapture> capture;
  std::unique_ptr<IResource> resource;
  std::vector<MeshBuffers> buffers;
};
}  // namespace

TEST_F(ShaderDrawTest, UniformColourFillsTheMeshAndNothingElse) {
  DrawHalfPlane("uniform_color", {0.0f, 1.0f, 0.0f, 1.0f});
  EXPECT_EQ(capture->Pixel(32, 32), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(capture->Pixel(20, 44), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(capture->Pixel(2, 2), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(capture->Pixel(61, 32), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderDrawTest, SimpleDrawsWhenNoPassSentShouldRender) {
  DrawHalfPlane("simple", {1.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_EQ(capture->Pixel(32, 32), (Rgba{255, 0, 0, 255}));
}

TEST_F(ShaderDrawTest, HiddenModelsDrawNoPixel) {
  DrawHalfPlane("invisible", {1.0f, 1.0f, 1.0f, 1.0f});
  EXPECT_EQ(capture->Pixel(32, 32), (Rgba{0, 0, 0, 255}));
  registry.GetShader("uniform_color")->Use();
  registry.GetShader("uniform_color")->SetUniform("shouldRender", 0);
  DrawHalfPlane("uniform_color", {1.0f, 1.0f, 1.0f, 1.0f});
  EXPECT_EQ(capture->Pixel(32, 32), (Rgba{0, 0, 0, 255}));
}

TEST_F(ShaderDrawTest, LightShadesAFaceTurnedToTheLightBrighterThanOneTurnedAway) {
  const Shader& light = *registry.GetShader("light");
  auto brightness = [&](const glm::vec3& lightDirection) {
    DrawHalfPlane("light", {1.0f, 1.0f, 1.0f, 1.0f});  // uploads the plane
    Clear();
    light.Use();
    light.SetUniform("M2W", glm::scale(glm::mat4(1.0f), glm::vec3(0.5f)));
    light.SetUniform("W2C", glm::mat4(1.0f));
    light.SetUniform("C2P", glm::mat4(1.0f));
    light.SetUniform("uniform_color", glm::vec4(1.0f));
    light.SetUniform("ambient", glm::vec3(1.0f));
    light.SetUniform("light.ambientStrength", 0.2f);
    light.SetUniform("light.diffuseColour", glm::vec3(1.0f));
    light.SetUniform("light.diffuseStrength", 0.8f);
    light.SetUniform("light.dir", lightDirection);
    light.SetUniform("exposure", 3.0f);
    const GLuint routine =
        glGetSubroutineIndex(light.m_shaderProgramHandle, GL_FRAGMENT_SHADER, "computeDirectionalLight");
    glUniformSubroutinesuiv(GL_FRAGMENT_SHADER, 1, &routine);
    dynamic_cast<TResource<Mesh>*>(resource.get())->Get()->Draw(light, buffers);
    glUseProgram(0);
    capture->Read();
    return capture->Pixel(32, 32)[0];
  };
  const int facing = brightness({0.0f, 0.0f, -1.0f});
  const int grazing = brightness({1.0f, 0.0f, 0.0f});
  EXPECT_GT(facing, grazing + 40);
  EXPECT_GT(grazing, 60);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderDrawTest, TheSkyShowsItsHorizonTheRightWayUpOnEverySide) {
  // Faces are decoded flipped, as the game does from start-up on; the files are stored for that.
  Image::SetFlipVerticallyOnLoad(true);
  std::uint32_t sky = 0;
  LoadCubemap("data/textures/cubemaps/sky_", sky);
  Image::SetFlipVerticallyOnLoad(false);
  const Mesh& cube = LoadMesh("data/meshes/cube.obj");
  const Shader& shader = *registry.GetShader("cubemap");
  auto look = [&](const glm::vec3& forward) {
    Clear();
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    shader.Use();
    shader.SetUniform("M2W", glm::scale(glm::mat4(1.0f), glm::vec3(10.0f)));
    const glm::vec3 up = std::abs(forward.y) > 0.9f ? glm::vec3(0, 0, -1) : glm::vec3(0, 1, 0);
    shader.SetUniform("W2C", glm::lookAt(glm::vec3(0.0f), forward, up));
    shader.SetUniform("C2P", glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 100.0f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, sky);
    shader.SetUniform("cubemap", 0);
    glBindVertexArray(buffers[0].vao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(cube.subMeshes[0].vertices.size()));
    glBindVertexArray(0);
    glUseProgram(0);
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
    capture->Read();
  };
  // Below the horizon the sky is one even haze; above it, gradient, clouds and sun.
  const Rgba haze{133, 158, 184, 255};
  auto distanceToHaze = [&](const Rgba& pixel) {
    int sum = 0;
    for (int c = 0; c < 3; ++c) sum += std::abs(int(pixel[c]) - int(haze[c]));
    return sum;
  };
  for (const glm::vec3& forward : {glm::vec3(0, 0, -1), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0)}) {
    SCOPED_TRACE(forward.x + 2 * forward.z);
    look(forward);
    EXPECT_LT(distanceToHaze(capture->Pixel(32, 1)), 20);
    EXPECT_GT(distanceToHaze(capture->Pixel(32, 62)), 60);
  }
  look({0, 1, 0});
  int overhead = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) overhead += distanceToHaze(capture->Pixel(x, y));
  EXPECT_GT(overhead / (64 * 64), 60);
  look({0, -1, 0});
  EXPECT_LT(distanceToHaze(capture->Pixel(32, 32)), 20);
  glDeleteTextures(1, &sky);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
