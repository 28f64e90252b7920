#include "Audio/Reverberator.h"

#include <gtest/gtest.h>

namespace {

TEST(ReverberatorTest, ReadsAndWritesItsDistances) {
  struct Case {
    const char* name;
    const char* json;
    float minDistance;
    float maxDistance;
  };
  const Case cases[] = {
      {"both keys", R"({"Min dist": 2.5, "Max dist": 40})", 2.5f, 40.0f},
      {"no Min dist keeps 10", R"({"Max dist": 40})", 10.0f, 40.0f},
      {"no keys", R"({})", 10.0f, 10000.0f},
      {"wrong type is ignored", R"({"Min dist": "near"})", 10.0f, 10000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reverberator reverberator;
    nlohmann::json in = nlohmann::json::parse(c.json);
    reverberator.FromJson(in);
    EXPECT_EQ(reverberator.m_minDistance, c.minDistance);
    EXPECT_EQ(reverberator.m_maxDistance, c.maxDistance);

    nlohmann::json out;
    reverberator.ToJson(out);
    EXPECT_EQ(out, (nlohmann::json{{"Min dist", c.minDistance}, {"Max dist", c.maxDistance}}));
  }
}

}  // namespace
