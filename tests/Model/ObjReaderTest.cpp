/*
 * Feeds small OBJ texts to LoadObj and compares the vertices it returns, one per face corner and
 * three per face, in file order. The texts are written to a scratch folder because the loader
 * takes a path. Most cases sit in one table covering index formats, missing data and malformed
 * numbers; separate tests cover the order of faces and a missing file.
 */
#include "Model/ObjReader.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

namespace {
// Positions only; the cases append their own face line.
const char* kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
// The entries within each list differ, so a mix-up of position, uv and normal indices shows in the
// result.
const char* kTriangleWithAll = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nvn 0 1 0\nvn 1 0 0\n";

struct Corner {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

struct Case {
  const char* name;
  std::string text;
  std::vector<Corner> expected;
};
}  // namespace

TEST(ObjReader, ReadsFacesInEveryFormat) {
  const glm::vec3 zero(0.0f);
  const glm::vec2 none(0.0f);
  // Indices count from one, so 1/2/3 takes the first position, the second uv (1, 0) and the third
  // normal (1, 0, 0). A positive index past its list, as in "f 1 9 3", zeroes that corner alone,
  // while a negative first index zeroes the whole triangle. A uv index too large for an int loses
  // just that uv: the normal after it is still read. In "v 2 x 1" the broken number becomes 0 and
  // the 1 is kept.
  const Case cases[] = {
      {"plain indices give zero normals and uvs", std::string(kTriangle) + "f 1 2 3\n",
       {{{0, 0, 0}, zero, none}, {{1, 0, 0}, zero, none}, {{0, 1, 0}, zero, none}}},
      {"position/uv/normal uses all three lists", std::string(kTriangleWithAll) + "f 1/2/3 2/3/1 3/1/2\n",
       {{{0, 0, 0}, {1, 0, 0}, {1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1}}, {{0, 1, 0}, {0, 1, 0}, {0, 0}}}},
      {"position//normal has zero uvs", std::string(kTriangleWithAll) + "f 1//1 2//2 3//3\n",
       {{{0, 0, 0}, {0, 0, 1}, none}, {{1, 0, 0}, {0, 1, 0}, none}, {{0, 1, 0}, {1, 0, 0}, none}}},
      {"position/uv has zero normals", std::string(kTriangleWithAll) + "f 1/1 2/2 3/3\n",
       {{{0, 0, 0}, zero, {0, 0}}, {{1, 0, 0}, zero, {1, 0}}, {{0, 1, 0}, zero, {0, 1}}}},
      {"a quad gives its first triangle", std::string(kTriangle) + "v 1 1 0\nf 1 2 4 3\n",
       {{{0, 0, 0}, zero, none}, {{1, 0, 0}, zero, none}, {{1, 1, 0}, zero, none}}},
      {"relative indices give a triangle at the origin", std::string(kTriangle) + "f -1 -2 -3\n",
       {{zero, zero, none}, {zero, zero, none}, {zero, zero, none}}},
      {"normal indices without any vn give zero normals", std::string(kTriangle) + "f 1//1 2//1 3//1\n",
       {{{0, 0, 0}, zero, none}, {{1, 0, 0}, zero, none}, {{0, 1, 0}, zero, none}}},
      {"indices past the lists give zeros", std::string(kTriangle) + "f 1 9 3\n",
       {{{0, 0, 0}, zero, none}, {zero, zero, none}, {{0, 1, 0}, zero, none}}},
      {"a two-corner face reads no third corner", std::string(kTriangle) + "f 1 2\n",
       {{{0, 0, 0}, zero, none}, {{1, 0, 0}, zero, none}, {zero, zero, none}}},
      {"a three-number vt keeps two and skips the third",
       std::string(kTriangle) + "vt 0.5 0.25 0.75\nf 1/1 2/1 3/1\n",
       {{{0, 0, 0}, zero, {0.5f, 0.25f}}, {{1, 0, 0}, zero, {0.5f, 0.25f}}, {{0, 1, 0}, zero, {0.5f, 0.25f}}}},
      {"comments, groups and broken numbers", "# a comment\no thing\nv 2 x 1\nv 0 0 0\ns off\nv 0 1 0\nf 1 2 3\n",
       {{{2, 0, 1}, zero, none}, {{0, 0, 0}, zero, none}, {{0, 1, 0}, zero, none}}},
      {"the smallest int as an index is refused, not overflowed", std::string(kTriangle) + "f -2147483648 2 3\n",
       {{zero, zero, none}, {zero, zero, none}, {zero, zero, none}}},
      {"indices past every int are refused", std::string(kTriangle) + "f 1 2147483648 99999999999999999999999\n",
       {{{0, 0, 0}, zero, none}, {zero, zero, none}, {zero, zero, none}}},
      {"a huge uv index among good ones", std::string(kTriangleWithAll) + "f 1/2147483649/1 2/1/1 3/1/1\n",
       {{{0, 0, 0}, {0, 0, 1}, none}, {{1, 0, 0}, {0, 0, 1}, {0, 0}}, {{0, 1, 0}, {0, 0, 1}, {0, 0}}}},
      {"an empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder per case, since they all write the same file name.
    ScratchFolder folder;
    const std::vector<Vertex> vertices = LoadObj(folder.Write("mesh.obj", c.text));
    // Stops on a size mismatch, because the loop indexes the expected list by the loaded size.
    ASSERT_EQ(vertices.size(), c.expected.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(vertices[i].position, c.expected[i].position);
      EXPECT_EQ(vertices[i].normal, c.expected[i].normal);
      EXPECT_EQ(vertices[i].uv, c.expected[i].uv);
    }
  }
}

TEST(ObjReader, FacesKeepFileOrderAndNumbersMaySpanLines) {
  ScratchFolder folder;
  // The first vertex finishes on the second line. The second face, 4 3 2, fills slots 3 to 5, so
  // slot 5 holds the second position.
  const auto path = folder.Write("mesh.obj", "v 0 0\n0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\nf 4 3 2\n");
  const std::vector<Vertex> vertices = LoadObj(path);
  ASSERT_EQ(vertices.size(), 6u);
  EXPECT_EQ(vertices[3].position, glm::vec3(0, 0, 1));
  EXPECT_EQ(vertices[5].position, glm::vec3(1, 0, 0));
}

TEST(ObjReader, MissingFileIsReportedAndGivesNothing) {
  LogCapture log;
  EXPECT_TRUE(LoadObj("data/meshes/no_such_mesh.obj").empty());
  EXPECT_TRUE(log.Contains("Obj file wasn't opened correctly", LogLevel::Error));
  EXPECT_TRUE(log.Contains("no_such_mesh.obj"));
}
