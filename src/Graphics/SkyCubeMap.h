#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Model/Image.h"

// The six faces of a sky cube map in the order +X, -X, +Y, -Y, +Z, -Z; a face that failed to load is empty.
using CubeMapFaces = std::array<std::optional<Image>, 6>;

// What makes six faces unusable as one cube map: a missing face, a face that is not square or not the size
// of the others, a channel count other than 3 or 4. One line per problem naming the face's file; empty when
// the faces can be uploaded.
std::vector<std::string> CubeMapFaceProblems(const CubeMapFaces& faces, const std::string& prefix);

// Decodes prefix + "0".."5" + ".png"; a face that cannot be opened or decoded is left empty.
CubeMapFaces ReadCubeMapFaces(const std::string& prefix);

// Uploads six faces without problems (see CubeMapFaceProblems) as a new cube map (linear, clamped) and returns its
// name. Needs a GL context.
std::uint32_t UploadSkyCubeMap(const CubeMapFaces& faces);

// Decodes prefix + "0".."5" + ".png" and uploads them as a new cube map (linear, clamped). Faces with any
// problem are reported and no texture is made: the result is 0 and the sky is then not drawn. Needs a GL
// context.
std::uint32_t LoadSkyCubeMap(const std::string& prefix);
