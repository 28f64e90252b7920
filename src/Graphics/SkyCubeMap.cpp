/*
 * Brings six image files onto the graphics card as one cube map. LoadSkyCubeMap runs the steps in
 * order: decode the faces, collect their problems, and upload if there are none. Decoding and
 * checking make no OpenGL calls, so a bad set is turned away before a texture name is created.
 */
#include "Graphics/SkyCubeMap.h"

#include <GL/glew.h>

#include <future>

#include "Core/Log.h"
#include "Model/TextureLoader.h"
#include "Model/TightRowAlignment.h"

std::vector<std::string> CubeMapFaceProblems(const CubeMapFaces& faces, const std::string& prefix) {
  std::vector<std::string> problems;
  // The first face that decoded sets the size for the rest. If face 0 is missing, face 1 is
  // 512x512 and face 2 is 256x256, face 2 is reported against 512x512.
  const Image* first = nullptr;
  for (int face = 0; face < 6; ++face) {
    const std::string file = "Cube map face \"" + CubeMapFaceFile(prefix, face) + "\" ";
    const auto& image = faces[static_cast<std::size_t>(face)];
    if (!image) {
      problems.push_back(file + "could not be opened or decoded");
      continue;
    }
    if (image->width != image->height)
      problems.push_back(file + "is not square (" + std::to_string(image->width) + "x" +
                         std::to_string(image->height) + ")");
    if (image->channels != 3 && image->channels != 4)
      problems.push_back(file + "has " + std::to_string(image->channels) + " channels; 3 or 4 are needed");
    if (!first) {
      first = &*image;
    } else if (image->width != first->width || image->height != first->height) {
      problems.push_back(file + "is " + std::to_string(image->width) + "x" + std::to_string(image->height) +
                         ", unlike the " + std::to_string(first->width) + "x" + std::to_string(first->height) +
                         " of the other faces");
    }
  }
  return problems;
}

CubeMapFaces ReadCubeMapFaces(const std::string& prefix) {
  // The faces are decoded side by side: the sky is part of the splash frame, drawn before anything else.
  std::array<std::future<std::optional<Image>>, 6> decoding;
  // Faces 1 to 5 each get a thread of their own, while face 0 is decoded on the calling thread,
  // which would otherwise just wait. The file name is built before the task starts and moved into
  // it, so the task holds no reference to prefix.
  for (int face = 1; face < 6; ++face)
    decoding[static_cast<std::size_t>(face)] =
        std::async(std::launch::async, [file = CubeMapFaceFile(prefix, face)] { return Image::Load(file); });
  CubeMapFaces faces;
  faces[0] = Image::Load(CubeMapFaceFile(prefix, 0));
  for (int face = 1; face < 6; ++face)
    faces[static_cast<std::size_t>(face)] = decoding[static_cast<std::size_t>(face)].get();
  return faces;
}

std::uint32_t UploadSkyCubeMap(const CubeMapFaces& faces) {
  std::uint32_t name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_CUBE_MAP, name);
  {
    // Rows of three-channel pixels need not fill OpenGL's default four-byte row alignment: 5
    // pixels take 15 bytes. The guard covers the six uploads and ends with this block.
    TightRowAlignment alignment;
    for (int face = 0; face < 6; ++face) {
      // The optional is read without a test, so callers must have had an empty problem list for
      // these faces.
      const Image& image = *faces[static_cast<std::size_t>(face)];
      const GLenum format = image.channels == 4 ? GL_RGBA : GL_RGB;
      // The six face targets are consecutive constants starting at +X, which is why the array
      // order matters.
      glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), 0, GL_RGBA8, image.width,
                   image.height, 0, format, GL_UNSIGNED_BYTE, image.pixels.data());
    }
  }
  SetBoundCubeMapSampling();
  glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
  return name;
}

std::uint32_t LoadSkyCubeMap(const std::string& prefix) {
  const CubeMapFaces faces = ReadCubeMapFaces(prefix);
  const std::vector<std::string> problems = CubeMapFaceProblems(faces, prefix);
  if (!problems.empty()) {
    for (const std::string& problem : problems) Log::CoreError(problem);
    Log::CoreError("Sky cube map \"" + prefix + "\" is not usable; the sky is not drawn");
    // glGenTextures does not hand out 0, so it can stand for "no sky".
    return 0;
  }
  return UploadSkyCubeMap(faces);
}
