/*
 * Writes small generated images to PNG files, loads them as OpenGL textures and compares the
 * pixels read back with the originals. The loaders hand back a texture name and leave that texture
 * bound, which the tests rely on when they read it back without binding it. Other tests cover
 * flipping, missing files, cube maps, and the importer that creates and releases textures for the
 * resource system.
 */
#include "Model/TextureLoader.h"

#include <GL/glew.h>

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "Model/Image.h"
#include "Resources/ResourceMgr.h"
#include "Resources/TResourceImporter.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

namespace {
// A w by h image of the given channel count whose every byte differs from its neighbours.
Image Pattern(int width, int height, int channels) {
  Image image{width, height, channels, {}};
  // The cast wraps at 256, so index 37 gives 262 - 256 = 6; neighbouring bytes still differ by 7
  // modulo 256.
  for (int i = 0; i < width * height * channels; ++i) image.pixels.push_back(static_cast<unsigned char>(i * 7 + 3));
  return image;
}

std::string WritePng(const ScratchFolder& folder, const std::string& name, const Image& image) {
  const std::string path = folder.Path() + name;
  stbi_write_png(path.c_str(), image.width, image.height, image.channels, image.pixels.data(),
                 image.width * image.channels);
  return path;
}

// The rows of image from its last to its first.
Image Flipped(const Image& image) {
  Image flipped = image;
  const size_t row = static_cast<size_t>(image.width) * image.channels;
  // Row 0 of the result is copied from row height - 1 of the source, and so on upwards.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(&image.pixels[(image.height - 1 - y) * row], row, &flipped.pixels[y * row]);
  return flipped;
}

// Level 0 of the bound texture target read back tightly packed in format.
std::vector<unsigned char> ReadBack(GLenum target, GLenum format, int width, int height, int channels) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * channels);
  // With the default alignment of 4, a row of 15 bytes would be padded to 16 and the read would
  // run past the end of the vector. The default is put back afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(target, 0, format, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  return pixels;
}

class TextureLoaderTest : public GlTest {
 protected:
  // The flip setting is shared by all image loading, so it is cleared even when a test fails,
  // before the next one loads anything.
  void TearDown() override { Image::SetFlipVerticallyOnLoad(false); }
  ScratchFolder folder;
};
}  // namespace

TEST_F(TextureLoaderTest, OddWidthImagesOfEveryChannelCountUploadUnsheared) {
  struct Case {
    int channels;
    GLenum format;
    int readChannels;
  };
  const Case cases[] = {{1, GL_RED, 1}, {3, GL_RGB, 3}, {4, GL_RGBA, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channels);
    // At a width of 5, rows take 5 or 15 bytes for one or three channels. Neither is a multiple of
    // 4, so an upload assuming aligned rows would shift each row after the first.
    const Image source = Pattern(5, 3, c.channels);
    const std::string path = WritePng(folder, "odd" + std::to_string(c.channels) + ".png", source);
    std::uint32_t name = 0;
    LoadTexture(path, name);
    ASSERT_TRUE(glIsTexture(name));
    EXPECT_EQ(ReadBack(GL_TEXTURE_2D, c.format, 5, 3, c.readChannels), source.pixels);
    glDeleteTextures(1, &name);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureLoaderTest, FlippingPutsTheLastRowFirst) {
  const Image source = Pattern(3, 4, 3);
  const std::string path = WritePng(folder, "rows.png", source);
  // Must be set before LoadTexture, as it acts while the file is being read.
  Image::SetFlipVerticallyOnLoad(true);
  std::uint32_t name = 0;
  LoadTexture(path, name);
  EXPECT_EQ(ReadBack(GL_TEXTURE_2D, GL_RGB, 3, 4, 3), Flipped(source).pixels);
  glDeleteTextures(1, &name);
}

TEST_F(TextureLoaderTest, GreyWithAlphaBecomesRgba) {
  const Image source = Pattern(3, 2, 2);
  const std::string path = WritePng(folder, "grey_alpha.png", source);
  LogCapture log;
  std::uint32_t name = 0;
  LoadTexture(path, name);
  // Two channels are widened to four, so the expected pixels go through the same ToRgba
  // conversion.
  EXPECT_EQ(ReadBack(GL_TEXTURE_2D, GL_RGBA, 3, 2, 4), source.ToRgba().pixels);
  EXPECT_TRUE(log.Contains("grey_alpha.png", LogLevel::Warn));
  glDeleteTextures(1, &name);
}

TEST_F(TextureLoaderTest, AMissingFileStillGetsANameAndIsReported) {
  LogCapture log;
  std::uint32_t name = 0;
  LoadTexture("data/textures/no_such_texture.png", name);
  // The caller still gets a name it can bind and has to delete, even though no image was loaded.
  EXPECT_NE(name, 0u);
  EXPECT_TRUE(log.Contains("data/textures/no_such_texture.png", LogLevel::Error));
  glDeleteTextures(1, &name);
}

TEST_F(TextureLoaderTest, CubeMapFacesLoadInOrderWhateverTheirChannels) {
  // Faces of 1, 2, 3 and 4 channels all go up as RGBA without reading past their pixels.
  const int channels[6] = {3, 1, 2, 4, 3, 3};
  std::vector<Image> faces;
  for (int face = 0; face < 6; ++face) {
    faces.push_back(Pattern(4, 4, channels[face]));
    WritePng(folder, "sky_" + std::to_string(face) + ".png", faces.back());
  }
  std::uint32_t name = 0;
  // Takes a path prefix; the faces are the files sky_0.png to sky_5.png.
  LoadCubemap(folder.Path() + "sky_", name);
  for (int face = 0; face < 6; ++face) {
    SCOPED_TRACE(face);
    // The six face targets have consecutive values starting at positive x, so file number and
    // target offset match.
    EXPECT_EQ(ReadBack(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, GL_RGBA, 4, 4, 4), faces[face].ToRgba().pixels);
  }
  glDeleteTextures(1, &name);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureLoaderTest, TheSkyCubeMapIsCompleteAndSquare) {
  LogCapture log;
  std::uint32_t name = 0;
  LoadCubemap("data/textures/cubemaps/sky_", name);
  EXPECT_EQ(log.Count(LogLevel::Warn), 0u);
  for (int face = 0; face < 6; ++face) {
    SCOPED_TRACE(face);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_GT(width, 0);
    EXPECT_EQ(width, height);
  }
  glDeleteTextures(1, &name);
}

TEST_F(TextureLoaderTest, TheTextureImporterUploadsWhenAContextIsCurrent) {
  const Image source = Pattern(7, 5, 3);
  const std::string path = WritePng(folder, "imported.png", source);
  TResourceImporter<Texture> importer;
  const auto resource = importer.Import(path);
  // Import returns a general resource; the cast gives null if it holds some other type.
  const auto* texture = dynamic_cast<const TResource<Texture>*>(resource.get());
  ASSERT_NE(texture, nullptr);
  ASSERT_TRUE(glIsTexture(texture->Get()->id));
  glBindTexture(GL_TEXTURE_2D, texture->Get()->id);
  EXPECT_EQ(ReadBack(GL_TEXTURE_2D, GL_RGB, 7, 5, 3), source.pixels);
  importer.Release();
  // The resource object outlives Release, so its id can still be read, but it no longer names a
  // texture.
  EXPECT_FALSE(glIsTexture(texture->Get()->id));
}
