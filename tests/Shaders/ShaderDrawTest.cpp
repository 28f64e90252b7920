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
#include "support/PixelCompare.h"
#include "support/GlContext.h"

namespace {

// Gives each test the loaded shader programs, a 64 by 64 target and a fixed depth, culling and
// blending state. Tests that change this state inside a drawing lambda put it back there, so that
// the next draw starts from the same settings.
class ShaderDrawTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so without this check the GL
    // calls below would run with no context.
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
    // For a skipped test the list is empty and nothing is deleted.
    for (const MeshBuffers& entry : buffers) {
      glDeleteVertexArrays(1, &entry.vao);
      glDeleteBuffers(1, &entry.vbo);
      glDeleteBuffers(1, &entry.ebo);
    }
    capture.reset();
  }

  // Reads a mesh file and uploads it into buffers.
  const Mesh& LoadMesh(const std::string& path) {
    // The fixture owns the resource, so the mesh outlives this call. Loading another mesh replaces
    // it, so a reference from an earlier call must not be used after that.
    resource = TResourceImporter<Mesh>().Import(path);
    const Mesh* mesh = dynamic_cast<TResource<Mesh>*>(resource.get())->Get();
    mesh->Upload(buffers);
    return *mesh;
  }

  // Binds the target before clearing it, so what is drawn next lands in the capture. Depth is
  // cleared too; otherwise GL_LESS would reject a second draw at the same depth.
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
    // View and projection are identity, so the scaled positions are already clip coordinates: x =
    // 0.5 falls on pixel column (0.5 + 1) / 2 * 64 = 48.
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
  // The centre of column 20 lies at 20.5 / 32 - 1 = -0.36, well off the middle but within the
  // half-size plane.
  EXPECT_EQ(capture->Pixel(20, 44), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(capture->Pixel(2, 2), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(capture->Pixel(61, 32), (Rgba{0, 0, 0, 255}));
  // GL keeps an error flag until it is read, so this one call at the end also catches errors
  // raised by the earlier calls.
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
  // A uniform's value stays with its program object. DrawHalfPlane does not set shouldRender, so
  // the 0 sent here still holds when it draws.
  registry.GetShader("uniform_color")->SetUniform("shouldRender", 0);
  DrawHalfPlane("uniform_color", {1.0f, 1.0f, 1.0f, 1.0f});
  EXPECT_EQ(capture->Pixel(32, 32), (Rgba{0, 0, 0, 255}));
}

TEST_F(ShaderDrawTest, LightShadesAFaceTurnedToTheLightBrighterThanOneTurnedAway) {
  const Shader& light = *registry.GetShader("light");
  auto brightness = [&](const glm::vec3& lightDirection) {
    // The picture from this call is dropped by the Clear below. What remains is the mesh in
    // resource and buffers, drawn again once the light's uniforms are set.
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
    // The subroutine is looked up by name, since its index is assigned when the program is linked.
    const GLuint routine =
        glGetSubroutineIndex(light.m_shaderProgramHandle, GL_FRAGMENT_SHADER, "computeDirectionalLight");
    // GL forgets the subroutine choice at each glUseProgram, so it has to be made after Use and
    // before the draw. The count must equal the stage's number of active subroutine uniform
    // locations, here 1.
    glUniformSubroutinesuiv(GL_FRAGMENT_SHADER, 1, &routine);
    dynamic_cast<TResource<Mesh>*>(resource.get())->Get()->Draw(light, buffers);
    glUseProgram(0);
    capture->Read();
    // Colour, ambient and diffuse are all white, so the red channel is enough to measure
    // brightness.
    return capture->Pixel(32, 32)[0];
  };
  const int facing = brightness({0.0f, 0.0f, -1.0f});
  // A direction along x runs parallel to the plane, so it adds no diffuse light; the check against
  // 60 below makes sure that the ambient share still shows.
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
  // The flag is static and would otherwise carry over to images loaded later, in other tests too.
  Image::SetFlipVerticallyOnLoad(false);
  const Mesh& cube = LoadMesh("data/meshes/cube.obj");
  const Shader& shader = *registry.GetShader("cubemap");
  auto look = [&](const glm::vec3& forward) {
    Clear();
    // The camera stands inside the cube and sees the inner sides of its faces, which back-face
    // culling would remove.
    glDisable(GL_CULL_FACE);
    // Lets fragments at exactly the cleared depth of 1 pass, which GL_LESS rejects.
    glDepthFunc(GL_LEQUAL);
    shader.Use();
    shader.SetUniform("M2W", glm::scale(glm::mat4(1.0f), glm::vec3(10.0f)));
    // lookAt needs an up vector that is not parallel to the view direction, so looking straight up
    // or down takes -z instead of y.
    const glm::vec3 up = std::abs(forward.y) > 0.9f ? glm::vec3(0, 0, -1) : glm::vec3(0, 1, 0);
    shader.SetUniform("W2C", glm::lookAt(glm::vec3(0.0f), forward, up));
    // 90 degrees at aspect 1 makes each view along an axis cover exactly one side of the cube.
    shader.SetUniform("C2P", glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 100.0f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, sky);
    shader.SetUniform("cubemap", 0);
    glBindVertexArray(buffers[0].vao);
    // Draws the vertices in stored order without indices, so every three in a row must form a
    // triangle.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(cube.subMeshes[0].vertices.size()));
    glBindVertexArray(0);
    glUseProgram(0);
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
    capture->Read();
  };
  // Below the horizon the sky is one even haze; above it, gradient, clouds and sun.
  const Rgba haze{133, 158, 184, 255};
  // Sums the differences of red, green and blue and leaves alpha out: the haze itself gives 0,
  // black gives 133 + 158 + 184 = 475.
  auto distanceToHaze = [&](const Rgba& pixel) {
    int sum = 0;
    for (int c = 0; c < 3; ++c) sum += std::abs(int(pixel[c]) - int(haze[c]));
    return sum;
  };
  for (const glm::vec3& forward : {glm::vec3(0, 0, -1), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0)}) {
    // Gives each side its own number in a failure message: -2, 1, 2 and -1 in the order of the
    // list.
    SCOPED_TRACE(forward.x + 2 * forward.z);
    look(forward);
    // Row 1 is near the bottom edge and row 62 near the top, about 44 degrees below and above the
    // horizon. A side stored upside down would swap the two and fail both checks.
    EXPECT_LT(distanceToHaze(capture->Pixel(32, 1)), 20);
    EXPECT_GT(distanceToHaze(capture->Pixel(32, 62)), 60);
  }
  look({0, 1, 0});
  int overhead = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) overhead += distanceToHaze(capture->Pixel(x, y));
  // Averages over all 4096 pixels, so that a few haze-like ones overhead do not decide the result.
  EXPECT_GT(overhead / (64 * 64), 60);
  look({0, -1, 0});
  EXPECT_LT(distanceToHaze(capture->Pixel(32, 32)), 20);
  glDeleteTextures(1, &sky);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderDrawTest, ParticlesAreRoundPointsOfTheirColour) {
  const Shader& particle = *registry.GetShader("particle");
  // One instance: position (0, 0, 0), size 0.5, colour orange; attributes 7, 8 and 9.
  const float instance[8] = {0.0f, 0.0f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 1.0f};
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(instance), instance, GL_STATIC_DRAW);
  // The stride of 32 bytes is the eight floats of one instance; size starts after three floats at
  // byte 12, colour after four at byte 16.
  glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
  glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(12));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(16));
  for (GLuint attribute : {7u, 8u, 9u}) {
    glEnableVertexAttribArray(attribute);
    // Divisor 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(attribute, 1);
  }
  Clear();
  // Without this GL ignores the size written by the vertex shader and uses the fixed point size.
  glEnable(GL_PROGRAM_POINT_SIZE);
  particle.Use();
  particle.SetUniform("W2C", glm::mat4(1.0f));
  particle.SetUniform("C2P", glm::mat4(1.0f));
  particle.SetUniform("M2W_", glm::mat4(1.0f));
  particle.SetUniform("cameraPos", glm::vec3(0.0f, 0.0f, 1.0f));
  particle.SetUniform("viewport", glm::vec4(0.0f, 0.0f, 64.0f, 64.0f));  // 16 pixels across at this distance
  particle.SetUniform("isFog", 0);
  glDrawArraysInstanced(GL_POINTS, 0, 1, 1);
  glBindVertexArray(0);
  glUseProgram(0);
  capture->Read();
  const Rgba centre = capture->Pixel(32, 32);
  EXPECT_EQ(centre[0], 255);
  // Green of 0.5 becomes 127.5 of 255, so rounding may go either way.
  EXPECT_NEAR(centre[1], 128, 2);
  EXPECT_EQ(capture->Pixel(32, 44), (Rgba{0, 0, 0, 255}));   // outside the point
  // With a radius of 8, this pixel's centre is 6.5 off in both directions: inside the square, but
  // about 9.2 from the middle and so outside the circle. The pixel in row 44 is 12.5 away and
  // misses the square as well.
  EXPECT_EQ(capture->Pixel(38, 38)[0], 0);                   // the point's square corner is cut away
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderDrawTest, FogPlanesShowTheFogTextureFadedByAlpha) {
  const Mesh& plane = LoadMesh("data/meshes/plane.obj");
  const std::vector<Vertex>& vertices = plane.subMeshes[0].vertices;
  std::uint32_t fog = 0;
  LoadTexture("data/textures/fog.png", fog);
  GLuint vao = 0, vbo = 0, instances = 0;
  const glm::mat4 planeToWorld = glm::scale(glm::mat4(1.0f), glm::vec3(0.8f));
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &instances);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  // Two floats at byte 24, behind two three-float members. The offset is written out, so a change
  // to the layout of Vertex must be followed here.
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(24));
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  glBufferData(GL_ARRAY_BUFFER, sizeof(planeToWorld), &planeToWorld, GL_STATIC_DRAW);
  // A matrix attribute takes one location per column, here 3 to 6; column 2 goes to location 5 and
  // starts at byte 32. The divisor has to be set for each of them.
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(3 + column);
    glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                          reinterpret_cast<const void*>(sizeof(glm::vec4) * column));
    glVertexAttribDivisor(3 + column, 1);
  }
  const Shader& particle = *registry.GetShader("particle");
  // Draws one fog plane over black with the given alpha and returns the red of the middle pixel.
  // Blending keeps the source's alpha share of its colour, so a red of 200 at alpha 0.25 would
  // read 50.
  auto draw = [&](float alpha) {
    Clear();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    particle.Use();
    particle.SetUniform("W2C", glm::mat4(1.0f));
    particle.SetUniform("C2P", glm::mat4(1.0f));
    particle.SetUniform("isFog", 1);
    particle.SetUniform("alpha", alpha);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fog);
    glBindVertexArray(vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()), 1);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    capture->Read();
    return capture->Pixel(32, 32)[0];
  };
  const int opaque = draw(1.0f);
  const int faint = draw(0.25f);
  EXPECT_GT(opaque, 100);
  EXPECT_GT(opaque, faint + 40);
  EXPECT_GT(faint, 10);
  // Reads the capture of the last draw, the faint one; the plane scaled to 0.8 leaves this corner
  // black.
  EXPECT_EQ(capture->Pixel(1, 1), (Rgba{0, 0, 0, 255}));
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &instances);
  glDeleteVertexArrays(1, &vao);
  glDeleteTextures(1, &fog);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderDrawTest, TheSeaSeenFromAboveIsLitWaterColour) {
  // A flat 8 by 8 patch of the sea grid (spacing 8) with its flat normals, seen from straight above.
  std::vector<glm::vec3> positions, normals;
  std::vector<std::uint32_t> indices;
  const int size = 8;
  // Index i runs along x from -32 to 24 and j along z from 32 down to -24, so vertex i * size + j
  // has its neighbours at + size in x and + 1 in z.
  for (int i = 0; i < size; ++i)
    for (int j = 0; j < size; ++j) positions.push_back({(i - size / 2) * 8.0f, 0.0f, (size / 2 - j) * 8.0f});
  normals.assign(positions.size(), glm::vec3(0, 1, 0));
  // Stops one short of the last row and column, because each cell also uses the next ones: 7 by 7
  // cells, 294 indices.
  for (int a = 0; a < size - 1; ++a)
    for (int b = 0; b < size - 1; ++b) {
      const std::uint32_t k = a * size + b;
      // For a = 1, b = 2, k is 10 and the triangles are 10, 18, 11 and 11, 18, 19. This winding is
      // counterclockwise from above; reversed, culling would remove the patch.
      indices.insert(indices.end(), {k, k + size, k + 1, k + 1, k + size, k + size + 1});
    }
  GLuint vao = 0, vbo = 0, ebo = 0;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ebo);
  glBindVertexArray(vao);
  const GLsizeiptr half = static_cast<GLsizeiptr>(positions.size() * sizeof(glm::vec3));
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // One buffer holds all positions followed by all normals: 64 * 12 = 768 bytes each, so the
  // normals start at byte 768.
  glBufferData(GL_ARRAY_BUFFER, half * 2, nullptr, GL_DYNAMIC_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, half, positions.data());
  glBufferSubData(GL_ARRAY_BUFFER, half, half, normals.data());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 12, reinterpret_cast<const void*>(half));
  // The vertex array records this binding, so it has to be bound at this point for glDrawElements
  // to find the indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);

  Image::SetFlipVerticallyOnLoad(true);
  std::uint32_t sky = 0, noise = 0;
  LoadCubemap("data/textures/cubemaps/sky_", sky);
  LoadTexture("data/textures/noise.png", noise);
  Image::SetFlipVerticallyOnLoad(false);

  const Shader& surface = *registry.GetShader("surface");
  Clear();
  surface.Use();
  surface.SetUniform("model", glm::mat4(1.0f));
  // The view runs straight down, so -z serves as up. From height 40, 60 degrees reach about 23
  // units to each side, just inside the patch's nearer edges at 24.
  surface.SetUniform("view", glm::lookAt(glm::vec3(0, 40, 0), glm::vec3(0), glm::vec3(0, 0, -1)));
  surface.SetUniform("projection", glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 1000.0f));
  surface.SetUniform("cameraPos", glm::vec3(0, 40, 0));
  surface.SetUniform("light.dir", glm::vec3(-1000, -50, 0));
  surface.SetUniform("light.ambient", glm::vec3(1.0f));
  surface.SetUniform("light.diffuse", glm::vec3(0.23f, 0.22f, 0.2f));
  surface.SetUniform("light.specular", glm::vec3(0.23f, 0.22f, 0.2f));
  surface.SetUniform("light.shininess", 32);
  surface.SetUniform("light.diffuseStrength", 0.2f);
  surface.SetUniform("waterColour", glm::vec3(0.1f, 0.4f, 0.6f));
  surface.SetUniform("exposure", 3.0f);
  surface.SetUniform("reflectivity", 0.3f);
  surface.SetUniform("clarity", 0.9f);
  surface.SetUniform("colourness", 0.5f);
  surface.SetUniform("scale", 2 * size);
  surface.SetUniform("t", 1.5f);
  for (int i = 0; i < 6; ++i) {
    const std::string wave = "params[" + std::to_string(i) + "].";
    surface.SetUniform(wave + "amp", 2.5f);
    // Spreads the six waves' x directions from -0.7 to 0.8 in steps of 0.3.
    surface.SetUniform(wave + "Xdir", 0.3f * i - 0.7f);
    surface.SetUniform(wave + "Zdir", 0.5f);
    surface.SetUniform(wave + "phase", 9.0f);
  }
  // The samplers take texture unit numbers, which must match the units the two textures are bound
  // to below.
  surface.SetUniform("skybox", 0);
  surface.SetUniform("noiseTexture", 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_CUBE_MAP, sky);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, noise);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
  // Later glBindTexture calls act on the active unit, so unit 0 is made active again.
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  glUseProgram(0);
  capture->Read();
  const Rgba centre = capture->Pixel(32, 32);
  EXPECT_GT(centre[2], centre[0]);  // water is bluer than it is red
  // Rules out a nearly black pixel, which could pass the check for blue by a single step.
  EXPECT_GT(int(centre[0]) + centre[1] + centre[2], 60);
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &ebo);
  glDeleteVertexArrays(1, &vao);
  glDeleteTextures(1, &sky);
  glDeleteTextures(1, &noise);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
