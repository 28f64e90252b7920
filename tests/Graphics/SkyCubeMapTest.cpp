/*
 * Checks what is accepted as a sky cube map and when the sea's vertices are sent to the GPU.
 * CubeMapFaceProblems is fed images built in memory and must return its messages word for word.
 * The SkyDrawTest cases then run SeaAndSky on a GL context, reading pixels and buffer contents
 * back to see what reached GL.
 */
#include "Graphics/SkyCubeMap.h"

#include <gtest/gtest.h>

#include "Graphics/SeaAndSky.h"
#include "Graphics/ShaderRegistry.h"
#include "Physics/CollisionSystem.h"
#include "support/FrameCapture.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"

namespace {
// Makes a tightly packed image: a 4x4 face with 3 channels holds 48 bytes. The checks concern the
// dimensions, so one value fills it all.
Image Face(int width, int height, int channels) {
  Image image;
  image.width = width;
  image.height = height;
  image.channels = channels;
  image.pixels.assign(static_cast<std::size_t>(width * height * channels), 200);
  return image;
}

// Fills every face alike, giving a valid set in which each case below then spoils one face.
CubeMapFaces Faces(int size, int channels) {
  CubeMapFaces faces;
  for (auto& face : faces) face = Face(size, size, channels);
  return faces;
}
}  // namespace

TEST(SkyCubeMapTest, FacesThatWouldMakeAnIncompleteOrOverReadCubeMapAreNamed) {
  struct Case {
    const char* name;
    CubeMapFaces faces;
    std::vector<std::string> problems;
  };
  CubeMapFaces missing = Faces(4, 3);
  // An empty face stands for an image that could not be loaded.
  missing[2].reset();
  CubeMapFaces oblong = Faces(4, 4);
  // A 4x2 face among 4x4 ones breaks two rules at once, so two messages are expected, in this
  // order.
  oblong[1] = Face(4, 2, 4);
  CubeMapFaces unequal = Faces(4, 3);
  unequal[5] = Face(8, 8, 3);
  CubeMapFaces grey = Faces(4, 3);
  grey[0] = Face(4, 4, 1);
  const Case cases[] = {
      {"RGB", Faces(4, 3), {}},
      {"RGBA", Faces(16, 4), {}},
      {"missing face", missing, {"Cube map face \"sky_2.png\" could not be opened or decoded"}},
      {"not square",
       oblong,
       {"Cube map face \"sky_1.png\" is not square (4x2)",
        "Cube map face \"sky_1.png\" is 4x2, unlike the 4x4 of the other faces"}},
      {"unequal sizes", unequal, {"Cube map face \"sky_5.png\" is 8x8, unlike the 4x4 of the other faces"}},
      {"grey", grey, {"Cube map face \"sky_0.png\" has 1 channels; 3 or 4 are needed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file names in the messages are built from the prefix and the face's index: "sky_" and 2
    // give "sky_2.png".
    EXPECT_EQ(CubeMapFaceProblems(c.faces, "sky_"), c.problems);
  }
}

namespace {
class SkyDrawTest : public GlTest {
 protected:
  // The collision system is a singleton, so whatever is left in its lists would carry over into
  // the next test.
  void TearDown() override { CollisionSystem::GetInstance().ClearLists(); }
};
}  // namespace

TEST_F(SkyDrawTest, AnUnusableCubeMapIsReportedAndTheSkyDrawsNothing) {
  ShaderRegistry shaders;
  shaders.LoadShaders();
  FrameCapture capture(32, 32);
  SeaAndSky sea;
  LogCapture log;
  // No images exist under this prefix, so loading must fail, leave the texture at 0 and say so in
  // the log.
  sea.Initialize({200.0f, 200.0f}, "data/textures/cubemaps/missing_");
  EXPECT_EQ(sea.cubeMapTexture, 0u);
  EXPECT_TRUE(log.Contains("missing_0.png"));
  EXPECT_TRUE(log.Contains("the sky is not drawn"));
  capture.Bind();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  EffectView view;
  view.projection = glm::mat4(1.0f);
  sea.RenderSky(view, shaders);
  capture.Read();
  // The centre pixel still has the clear colour, so RenderSky drew nothing there.
  EXPECT_EQ(capture.Pixel(16, 16), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SkyDrawTest, TheSeaIsUploadedWhenItChangesAndNotEveryFrame) {
  SeaAndSky sea;
  sea.BuildSea(false, {200.0f, 200.0f});
  // The return value tells whether data was sent: true for the first call after a build, false
  // while the grid is unchanged.
  EXPECT_TRUE(sea.UploadSea());
  EXPECT_FALSE(sea.UploadSea());
  EXPECT_FALSE(sea.UploadSea());
  // The buffer holds the positions, then the normals.
  const SeaGrid& grid = *sea.seaGrid;
  std::vector<glm::vec3> uploaded(grid.positions.size() * 2);
  glBindBuffer(GL_ARRAY_BUFFER, grid.vertexBuffer);
  glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(uploaded.size() * sizeof(glm::vec3)), uploaded.data());
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  EXPECT_EQ(uploaded[0], grid.positions[0]);
  // Normals start after the last position, so this is the normal of vertex 65. It points straight
  // up, as the freshly built sea is flat there.
  EXPECT_EQ(uploaded[grid.positions.size() + 65], glm::vec3(0.0f, 1.0f, 0.0f));
  sea.BuildSea(true, {200.0f, 200.0f});  // a new grid goes up once
  EXPECT_TRUE(sea.UploadSea());
  EXPECT_FALSE(sea.UploadSea());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
