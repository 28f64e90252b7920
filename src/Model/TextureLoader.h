#pragma once

#include <cstdint>
#include <string>

struct Image;

// Loads one image file into a new mipmapped, repeating 2D texture. A GL name is always generated into
// name, also when the file is missing or broken (then it has no image and the failure is logged).
void LoadTexture(const std::string& fileName, std::uint32_t& name);

// Loads prefix + "0".."5" + ".png" as the faces +X, -X, +Y, -Y, +Z, -Z of a new cube map (linear, clamped,
// no mipmaps). A face that fails is logged and left empty; the others load.
void LoadCubemap(const std::string& prefix, std::uint32_t& name);

// The file of cube map face 0..5 (+X, -X, +Y, -Y, +Z, -Z): prefix + the face's digit + ".png".
std::string CubeMapFaceFile(const std::string& prefix, int face);

// Sets linear filtering without mipmaps and edge clamping on all three axes for the cube map bound now.
void SetBoundCubeMapSampling();

// Uploads image as level 0 of the 2D texture bound now, builds mipmaps and sets repeat wrapping with
// trilinear filtering. 1 channel goes up as GL_RED, 3 as GL_RGB, 4 as GL_RGBA; 2 channels as RGBA
// (grey and alpha). Rows are read tightly packed.
void UploadBoundTexture2D(const Image& image);
