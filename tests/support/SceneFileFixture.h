#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Composition/JsonHelpers.h"
#include "Physics/AABBVolume.h"
#include "Physics/VolumeRegistry.h"
#include "support/ObjectModelFixture.h"
#include "support/ScratchFolder.h"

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

  void SetUp() override { m_folder = std::make_unique<ScratchFolder>(); }
  void TearDown() override {
    ObjectModelTest::TearDown();
    m_folder.reset();
  }

  std::string PathOf(const std::string& fileName) const { return m_folder->File(fileName); }
  std::string Write(const std::string& fileName, const std::string& text) const {
    return m_folder->Write(fileName, text);
  }
  static std::string Read(const std::string& path) { return ScratchFolder::Read(path); }

  // A fresh folder for each test.
  std::unique_ptr<ScratchFolder> m_folder;
};
