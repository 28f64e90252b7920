#pragma once

#include <nlohmann/json.hpp>

// An object stored in scene and archetype files.
class ISerializable {
 public:
  virtual ~ISerializable() = default;

  // Reads the object; a key that is missing (or null) leaves its field unchanged.
  virtual void FromJson(nlohmann::json& value) = 0;
  // Writes the object's keys into value.
  virtual void ToJson(nlohmann::json& value) = 0;
  // Releases what the object owns before a load.
  virtual void Clear() {}
};
