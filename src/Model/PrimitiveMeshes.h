#pragma once

#include <glm/vec3.hpp>

#include <array>
#include <vector>

#include "Model/Vertex.h"

// The twelve triangles of the cube from -1 to 1 on every axis, counter-clockwise seen from outside.
extern const std::array<glm::vec3, 36> CubeVertices;

// The unit sphere of "data/meshes/sphere.obj", read by LoadObj when the program starts (empty when the
// file is missing).
extern const std::vector<Vertex> SphereVertices;
