#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Composition/JsonHelpers.h"
#include "Physics/AABBVolume.h"
#include "Physics/VolumeRegistry.h"
#include "support/ObjectModelFixture.h"

// A component with a few keys, to see them travel through files.
struct KeyedComp : IComp {
  void FromJson(nlohmann::json& value) override {
    ReadString(value["label"], label);
    ReadInt(value["count"], count);
  }
  void ToJson(nlohmann::json& value) override {
    value["label"] = label;
    value["count"] = count;
  }
  void Initialize() override { ++initializeCalls; }

  std::string label = "none";
  int32_t count = 0;
  int initializeCalls = 0;
};

// A volume kind of the tests' own, stored with a key no physics volume has.
struct FakeBox : AABBVolume {
  std::shared_ptr<BoundingVolume> CopyFor(GameObject* newOwner) const override {
    auto copy = std::make_shared<FakeBox>(*this);
    copy->owner = newOwner;
    return copy;
  }
  void FromJson(nlohmann::json& value) override { ReadVec3(value["halfSize"], halfSize); }
  void ToJson(nlohmann::json& value) override { WriteVec3(value["halfSize"], halfSize); }

  glm::vec3 halfSize{0.5f};
};

// The object model with the file types registered and a temporary folder for files.
class SceneFileTest : public ObjectModelTest {
 public:
  static void SetUpTestSuite() {
    ObjectModelTest::SetUpTestSuite();
    Factory::GetInstance().Register<KeyedComp>("KeyedComp");
    VolumeRegistry::GetInstance().Register<FakeBox>("FakeBox");
  }

  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("naval-scenes-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override {
    ObjectModelTest::TearDown();
    std::filesystem::remove_all(m_dir);
  }

  std::string PathOf(const std::string& fileName) const { return (m_dir / fileName).string(); }
  std::string Write(const std::string& fileName, const std::string& text) const {
    std::ofstream(PathOf(fileName), std::ios::binary) << text;
    return PathOf(fileName);
  }
  static std::string Read(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
  }

  std::filesystem::path m_dir;
};
