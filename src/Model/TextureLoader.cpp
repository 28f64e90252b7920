/*
 * Turns decoded image files into GL textures and needs a current GL context throughout.
 * LoadTexture and LoadCubemap generate the name first, then decode, log failures and upload to the
 * texture they have bound. The 2D path hands over to UploadBoundTexture2D, which sends the full
 * mipmap chain; the cube path sends one level per face. A successful load leaves its texture
 * bound.
 */
#include "Model/TextureLoader.h"

#include <GL/glew.h>

#include "Core/Log.h"
#include "Model/Image.h"
#include "Model/TightRowAlignment.h"

namespace {
// Two-channel images never get this far: UploadBoundTexture2D turns them into RGBA first, so the
// default case stands for 4 channels.
GLenum FormatOf(int channels) {
  switch (channels) {
    case 1: return GL_RED;
    case 3: return GL_RGB;
    default: return GL_RGBA;
  }
}
}  // namespace

void UploadBoundTexture2D(const Image& image) {
  // Points at whichever image is sent next: the caller's, the RGBA copy, or the last halved level.
  // The copy is declared outside the if so that it outlives the pointer's use.
  const Image* upload = &image;
  Image rgba;
  if (image.channels == 2) {
    rgba = image.ToRgba();
    upload = &rgba;
  }
  const GLenum format = FormatOf(upload->channels);
  {
    // The mipmap chain is made here rather than by glGenerateMipmap, which costs a software driver several
    // milliseconds per texture and most of the start-up.
    TightRowAlignment alignment;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), upload->width, upload->height, 0, format,
                 GL_UNSIGNED_BYTE, upload->pixels.data());
    Image level;
    // Runs until both sides are 1, because the mipmapped minifying filter set below needs every
    // level down to 1x1. A 1x1 image skips the loop.
    for (int index = 1; upload->width > 1 || upload->height > 1; ++index) {
      // From the second pass on, upload already points at level; Halved finishes its result before
      // the assignment replaces the pixels it read.
      level = upload->Halved();
      upload = &level;
      glTexImage2D(GL_TEXTURE_2D, index, static_cast<GLint>(format), upload->width, upload->height, 0, format,
                   GL_UNSIGNED_BYTE, upload->pixels.data());
    }
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void LoadTexture(const std::string& fileName, std::uint32_t& name) {
  glGenTextures(1, &name);
  const auto image = Image::Load(fileName);
  if (!image) {
    Log::CoreError("Texture \"" + fileName + "\" could not be opened or decoded");
    return;
  }
  if (image->channels == 2) Log::CoreWarn("Texture \"" + fileName + "\" has 2 channels; loaded as grey and alpha");
  glBindTexture(GL_TEXTURE_2D, name);
  UploadBoundTexture2D(*image);
}

void LoadCubemap(const std::string& prefix, std::uint32_t& name) {
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_CUBE_MAP, name);
  // GL's default minifying filter expects mipmaps, which these faces never get, so without this
  // call the cube map would be incomplete.
  SetBoundCubeMapSampling();
  TightRowAlignment alignment;
  for (int face = 0; face < 6; ++face) {
    const std::string fileName = CubeMapFaceFile(prefix, face);
    const auto image = Image::Load(fileName);
    if (!image) {
      Log::CoreError("Cube map face \"" + fileName + "\" could not be opened or decoded");
      continue;
    }
    if (image->width != image->height)
      Log::CoreWarn("Cube map face \"" + fileName + "\" is not square; the sky will not show");
    // Every face goes up as RGBA: faces must share one format, and grey faces must not be over-read.
    const Image rgba = image->channels == 4 ? *image : image->ToRgba();
    // The six face targets are consecutive GL constants, so face 2 lands on +Y.
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA, rgba.width, rgba.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.pixels.data());
  }
}

std::string CubeMapFaceFile(const std::string& prefix, int face) { return prefix + std::to_string(face) + ".png"; }

void SetBoundCubeMapSampling() {
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
}
