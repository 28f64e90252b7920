/*
 * Pins down how JSON values are read into numbers, booleans, strings and glm vectors, and how
 * vectors are written back. The tables parse a short text and read it over known starting values,
 * so a kept value can be told from one that was read. Null means "keep" to the readers, and a
 * missing key looked up with non-const operator[] reaches them as null too. Other unsuitable types
 * raise the JSON library's own exceptions, except in the string reader, which ignores them.
 */
#include "Composition/JsonHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using nlohmann::json;

namespace {
// The text of the type error a read raises, or "" when it raises none.
template <typename Read>
std::string ErrorOf(Read read) {
  // Catches the library's common base class, so lookup errors (305) and conversion errors (302)
  // both end up as text. Other exceptions pass through and fail the test.
  try {
    read();
  } catch (const json::exception& error) {
    return error.what();
  }
  return "";
}
}  // namespace

TEST(JsonHelpers, NumberReaders) {
  struct Case {
    const char* name;
    const char* text;  // the object read; its key "v" is looked up with inserting access
    float expectedFloat;
    int32_t expectedInt;
    uint32_t expectedUnsigned;
  };
  // The starting values are non-zero and match no number in the texts below, so a reader that
  // wrongly stored 0 for null would be noticed.
  const float keptFloat = 7.5f;
  const int32_t keptInt = 7;
  const uint32_t keptUnsigned = 7;
  // Out-of-range numbers go to the nearest limit instead of wrapping: -5000000000 lies below
  // -2147483648 and gives the int minimum, and 0 as unsigned. Likewise -3.9 is cut to -3 for the
  // int but gives 0 as unsigned, and 1e300 gives the largest float, not infinity.
  const Case cases[] = {
      {"missing key keeps the value", R"({})", keptFloat, keptInt, keptUnsigned},
      {"null keeps the value", R"({"v": null})", keptFloat, keptInt, keptUnsigned},
      {"true is 1", R"({"v": true})", 1.0f, 1, 1},
      {"false is 0", R"({"v": false})", 0.0f, 0, 0},
      {"integer", R"({"v": 42})", 42.0f, 42, 42},
      {"positive fraction cut toward zero", R"({"v": 3.9})", 3.9f, 3, 3},
      {"negative fraction cut toward zero", R"({"v": -3.9})", -3.9f, -3, 0},
      {"float narrowed to 32 bits", R"({"v": 0.1})", 0.1f, 0, 0},
      {"beyond 32 bits saturates", R"({"v": 1e20})", 1e20f, std::numeric_limits<int32_t>::max(),
       std::numeric_limits<uint32_t>::max()},
      {"below the int range saturates", R"({"v": -5000000000})", -5e9f, std::numeric_limits<int32_t>::min(), 0},
      {"unsigned beyond 64-bit signed", R"({"v": 18446744073709551615})", 1.8446744e19f,
       std::numeric_limits<int32_t>::max(), std::numeric_limits<uint32_t>::max()},
      {"beyond float saturates", R"({"v": 1e300})", std::numeric_limits<float>::max(),
       std::numeric_limits<int32_t>::max(), std::numeric_limits<uint32_t>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json object = json::parse(c.text);
    float asFloat = keptFloat;
    int32_t asInt = keptInt;
    uint32_t asUnsigned = keptUnsigned;
    // In the missing-key case this first lookup inserts "v" as null, and the two lookups after it
    // find that null.
    ReadFloat(object["v"], asFloat);
    ReadInt(object["v"], asInt);
    ReadUnsigned(object["v"], asUnsigned);
    EXPECT_EQ(asFloat, c.expectedFloat);
    EXPECT_EQ(asInt, c.expectedInt);
    EXPECT_EQ(asUnsigned, c.expectedUnsigned);
  }
}

TEST(JsonHelpers, WrongTypesRaiseTheLibrarysTypeErrors) {
  struct Case {
    const char* name;
    const char* text;
    // A plain function pointer is enough because the lambdas in the table capture nothing; each
    // one makes its own target variable.
    std::string (*read)(json& value);
    const char* expected;
  };
  // Scalars fail on conversion with error 302. Vectors given a non-object fail earlier, at the
  // lookup of a member by name, with error 305. In the last case the lookup of "x" succeeds and
  // its string value then fails as a number, so the error is 302 again.
  const Case cases[] = {
      {"float from string", R"("1")",
       [](json& v) { return ErrorOf([&] { float f = 0; ReadFloat(v, f); }); },
       "[json.exception.type_error.302] type must be number, but is string"},
      {"int from array", R"([1])",
       [](json& v) { return ErrorOf([&] { int32_t i = 0; ReadInt(v, i); }); },
       "[json.exception.type_error.302] type must be number, but is array"},
      {"unsigned from object", R"({})",
       [](json& v) { return ErrorOf([&] { uint32_t u = 0; ReadUnsigned(v, u); }); },
       "[json.exception.type_error.302] type must be number, but is object"},
      {"bool from number", R"(1)",
       [](json& v) { return ErrorOf([&] { bool b = false; ReadBool(v, b); }); },
       "[json.exception.type_error.302] type must be boolean, but is number"},
      {"vec3 from number", R"(5)",
       [](json& v) { return ErrorOf([&] { glm::vec3 p(0.0f); ReadVec3(v, p); }); },
       "[json.exception.type_error.305] cannot use operator[] with a string argument with number"},
      {"vec2 from array", R"([1, 2])",
       [](json& v) { return ErrorOf([&] { glm::vec2 p(0.0f); ReadVec2(v, p); }); },
       "[json.exception.type_error.305] cannot use operator[] with a string argument with array"},
      {"vec4 from string", R"("x")",
       [](json& v) { return ErrorOf([&] { glm::vec4 p(0.0f); ReadVec4(v, p); }); },
       "[json.exception.type_error.305] cannot use operator[] with a string argument with string"},
      {"vector member of the wrong type", R"({"x": "1", "y": 2, "z": 3})",
       [](json& v) { return ErrorOf([&] { glm::vec3 p(0.0f); ReadVec3(v, p); }); },
       "[json.exception.type_error.302] type must be number, but is string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json value = json::parse(c.text);
    // Compares the whole message, so a library release that rewords its errors would fail here
    // even if the readers behave the same.
    EXPECT_EQ(c.read(value), c.expected);
  }
}

TEST(JsonHelpers, BoolReader) {
  json object = json::parse(R"({"on": true, "off": false, "unset": null})");
  // on and off start as the opposite of what the text holds, so each must really be written. unset
  // and missing start as true, so a reader that stored false for null would show.
  bool on = false, off = true, unset = true, missing = true;
  ReadBool(object["on"], on);
  ReadBool(object["off"], off);
  ReadBool(object["unset"], unset);
  ReadBool(object["missing"], missing);
  EXPECT_TRUE(on);
  EXPECT_FALSE(off);
  EXPECT_TRUE(unset);
  EXPECT_TRUE(missing);
}

TEST(JsonHelpers, StringReaderIgnoresOtherTypesSilently) {
  json object = json::parse(R"({"Name": 5, "Other": "Frigate", "List": ["a"], "Null": null})");
  // One variable goes through all four unsuitable reads, so the single check after them catches a
  // change made by any of them.
  std::string name = "Unnamed";
  EXPECT_NO_THROW(ReadString(object["Name"], name));
  EXPECT_NO_THROW(ReadString(object["List"], name));
  EXPECT_NO_THROW(ReadString(object["Null"], name));
  EXPECT_NO_THROW(ReadString(object["Missing"], name));
  EXPECT_EQ(name, "Unnamed");
  ReadString(object["Other"], name);
  EXPECT_EQ(name, "Frigate");
}

TEST(JsonHelpers, VectorReaders) {
  struct Case {
    const char* name;
    const char* text;
    glm::vec4 expected;  // read as a 4-vector over (10, 20, 30, 40)
  };
  // One expected 4-vector serves three readers. With "y" null the result is (1, 20, 3, 4), the
  // 3-vector must then be (1, 20, 3) and the 2-vector (1, 20).
  const Case cases[] = {
      {"every member", R"({"x": 1, "y": 2, "z": 3, "w": 4})", {1, 2, 3, 4}},
      {"boolean members are 0 or 1", R"({"x": true, "y": false, "z": 3, "w": 4})", {1, 0, 3, 4}},
      {"null member keeps its component", R"({"x": 1, "y": null, "z": 3, "w": 4})", {1, 20, 3, 4}},
      {"missing members keep their components", R"({"x": 1, "y": 2})", {1, 2, 30, 40}},
      {"empty object keeps everything", R"({})", {10, 20, 30, 40}},
      {"null value keeps everything", R"(null)", {10, 20, 30, 40}},
      {"extra keys are ignored", R"({"x": 1, "y": 2, "z": 3, "w": 4, "v": 9})", {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Being const, the value cannot gain members through the lookup, so here a missing member is
    // really absent and not an inserted null.
    const json value = json::parse(c.text);
    glm::vec4 vector4(10, 20, 30, 40);
    glm::vec3 vector3(10, 20, 30);
    glm::vec2 vector2(10, 20);
    ReadVec4(value, vector4);
    ReadVec3(value, vector3);
    ReadVec2(value, vector2);
    EXPECT_EQ(vector4, c.expected);
    // Building a shorter glm vector from a longer one drops the trailing components.
    EXPECT_EQ(vector3, glm::vec3(c.expected));
    EXPECT_EQ(vector2, glm::vec2(c.expected));
    // The lookup adds no members to the object it reads.
    EXPECT_EQ(value, json::parse(c.text));
  }
}

TEST(JsonHelpers, MissingKeyLooksUpAsNullAndNullTurnsIntoAnObject) {
  json object = json::object();
  glm::vec3 position(1, 2, 3);
  ReadVec3(object["pos"], position);
  EXPECT_EQ(position, glm::vec3(1, 2, 3));
  // The caller's own operator[] added the key; the reader must leave it null. contains has to be
  // asked first, because the lookup on the next line would insert the key itself.
  EXPECT_TRUE(object.contains("pos"));
  EXPECT_TRUE(object["pos"].is_null());
}

TEST(JsonHelpers, VectorWritersReplaceTheValue) {
  // Starts as a string, on which setting members by name would throw, so the writer has to replace
  // the value as a whole.
  json value = "old";
  WriteVec3(value, {0.1f, 2.0f, -3.0f});
  EXPECT_EQ(value.dump(), R"({"x":0.10000000149011612,"y":2.0,"z":-3.0})");
  WriteVec4(value, {1.0f, 2.0f, 3.0f, 4.0f});
  // Members are printed in key order, which puts w before x.
  EXPECT_EQ(value.dump(), R"({"w":4.0,"x":1.0,"y":2.0,"z":3.0})");
  glm::vec4 back(0.0f);
  ReadVec4(value, back);
  EXPECT_EQ(back, glm::vec4(1, 2, 3, 4));
  glm::vec3 point(0.0f);
  WriteVec3(value, {0.1f, 2.0f, -3.0f});
  ReadVec3(value, point);
  // Equality is exact even for 0.1f, since the double stored in the JSON value narrows back to the
  // same float.
  EXPECT_EQ(point, glm::vec3(0.1f, 2.0f, -3.0f));
}
