#include "Model/ObjReader.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>

#include "Core/Log.h"

namespace {
// Position, texture-coordinate and normal index of each of the three corners, counted from 1 in the file.
struct FaceIndices {
  int position[3] = {0, 0, 0};
  int uv[3] = {0, 0, 0};
  int normal[3] = {0, 0, 0};
};

FaceIndices ParseFace(const std::string& line) {
  FaceIndices face;
  int* p = face.position;
  int* t = face.uv;
  int* n = face.normal;
  // The first format that fills all its fields wins; the last one is taken whatever it matched.
  if (std::sscanf(line.c_str(), "%d %d %d", &p[0], &p[1], &p[2]) != 3 &&
      std::sscanf(line.c_str(), "%d/%d %d/%d %d/%d", &p[0], &t[0], &p[1], &t[1], &p[2], &t[2]) != 6 &&
      std::sscanf(line.c_str(), "%d/%d/%d %d/%d/%d %d/%d/%d", &p[0], &t[0], &n[0], &p[1], &t[1], &n[1], &p[2],
                  &t[2], &n[2]) != 9) {
    std::sscanf(line.c_str(), "%d//%d %d//%d %d//%d", &p[0], &n[0], &p[1], &n[1], &p[2], &n[2]);
  }
  for (int corner = 0; corner < 3; ++corner) {
    --p[corner];
    --t[corner];
    --n[corner];
  }
  return face;
}

// The element at index, or a zero value when the index is outside the list.
template <typename T>
T At(const std::vector<T>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : T(0.0f);
}

template <typename T>
void AppendCorners(const std::vector<T>& list, const int (&indices)[3], std::vector<T>& out) {
  const bool usable = indices[0] >= 0 && !list.empty();
  for (int corner = 0; corner < 3; ++corner) out.push_back(usable ? At(list, indices[corner]) : T(0.0f));
}

float ReadNumber(std::istream& in) {
  std::string token;
  in >> token;
  return static_cast<float>(std::atof(token.c_str()));
}
}  // namespace

std::vector<Vertex> LoadObj() { return LoadObj("data/meshes/sphere.obj"); }

std::vector<Vertex> LoadObj(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Log::CoreError("Obj file wasn't opened correctly: \"" + path + "\"");
    return {};
  }
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec3> cornerPositions, cornerNormals;
  std::vector<glm::vec2> cornerUvs;
  std::string token;
  while (in >> token) {
    if (token == "v" || token == "vn") {
      const float x = ReadNumber(in), y = ReadNumber(in), z = ReadNumber(in);
      (token == "v" ? positions : normals).push_back({x, y, z});
    } else if (token == "vt") {
      const float u = ReadNumber(in), v = ReadNumber(in);
      uvs.push_back({u, v});
    } else if (token == "f") {
      std::string line;
      std::getline(in, line);
      const FaceIndices face = ParseFace(line);
      AppendCorners(positions, face.position, cornerPositions);
      AppendCorners(normals, face.normal, cornerNormals);
      AppendCorners(uvs, face.uv, cornerUvs);
    } else {
      in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
  }
  std::vector<Vertex> vertices(cornerPositions.size());
  for (size_t i = 0; i < vertices.size(); ++i) vertices[i] = {cornerPositions[i], cornerNormals[i], cornerUvs[i]};
  return vertices;
}
