#include "Model/ObjReader.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>

#include "Core/Log.h"

namespace {
// Position, texture-coordinate and normal index of each of the three corners, counted from 1 in the file.
// Wide enough that no index a file can spell overflows; indices outside the lists are refused when read.
struct FaceIndices {
  long long position[3] = {0, 0, 0};
  long long uv[3] = {0, 0, 0};
  long long normal[3] = {0, 0, 0};
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Reads a signed decimal integer at text[at] after any white space, as scanf's %d does, but saturating far
// beyond any list size instead of overflowing. False when no digit follows.
bool ReadIndex(const std::string& text, size_t& at, long long& value) {
  constexpr long long kBeyondAnyList = 1000000000000LL;
  while (at < text.size() && IsSpace(text[at])) ++at;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
  long long magnitude = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    magnitude = std::min(kBeyondAnyList, magnitude * 10 + (text[at] - '0'));
  value = negative ? -magnitude : magnitude;
  return true;
}

// Matches the line against a face format of 'd' fields, '/' and spaces, with scanf's rules (a space skips any
// white space, '/' must stand there); returns how many fields it filled before the first mismatch.
int MatchFace(const std::string& line, const char* format, long long* const* fields) {
  size_t at = 0;
  int filled = 0;
  for (const char* f = format; *f; ++f) {
    if (*f == ' ') {
      while (at < line.size() && IsSpace(line[at])) ++at;
    } else if (*f == '/') {
      if (at >= line.size() || line[at] != '/') break;
      ++at;
    } else {
      if (!ReadIndex(line, at, *fields[filled])) break;
      ++filled;
    }
  }
  return filled;
}

FaceIndices ParseFace(const std::string& line) {
  FaceIndices face;
  long long* p = face.position;
  long long* t = face.uv;
  long long* n = face.normal;
  long long* const positions[] = {&p[0], &p[1], &p[2]};
  long long* const withUvs[] = {&p[0], &t[0], &p[1], &t[1], &p[2], &t[2]};
  long long* const withBoth[] = {&p[0], &t[0], &n[0], &p[1], &t[1], &n[1], &p[2], &t[2], &n[2]};
  long long* const withNormals[] = {&p[0], &n[0], &p[1], &n[1], &p[2], &n[2]};
  // The first format that fills all its fields wins; the last one is taken whatever it matched.
  if (MatchFace(line, "d d d", positions) != 3 && MatchFace(line, "d/d d/d d/d", withUvs) != 6 &&
      MatchFace(line, "d/d/d d/d/d d/d/d", withBoth) != 9) {
    MatchFace(line, "d//d d//d d//d", withNormals);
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
T At(const std::vector<T>& list, long long index) {
  return index >= 0 && static_cast<unsigned long long>(index) < list.size() ? list[static_cast<size_t>(index)]
                                                                              : T(0.0f);
}

template <typename T>
void AppendCorners(const std::vector<T>& list, const long long (&indices)[3], std::vector<T>& out) {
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
