#pragma once

#include <string>
#include <vector>

#include "Model/Vertex.h"

// Reads "data/meshes/sphere.obj" into a non-indexed triangle list: three vertices per face, faces in file
// order. Needs neither Assimp nor a GL context.
std::vector<Vertex> LoadObj();

// The same for any Wavefront OBJ file. Only the first three corners of a face are read; a missing or
// out-of-range index gives a zero position, normal or texture coordinate. A file that cannot be opened is
// logged ("Obj file wasn't opened correctly") and gives an empty list.
std::vector<Vertex> LoadObj(const std::string& path);
