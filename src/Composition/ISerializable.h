#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "Composition/FileResult.h"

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

  // Sets value["Rtti Type"] to the clean type name of the object's dynamic type, then writes the object.
  void ToJsonWithType(nlohmann::json& value);

  // Reads the file into this object: parse (text after the first JSON value is ignored), Clear, FromJson.
  // A file that does not open or does not parse leaves the object exactly as it was. A failure while
  // reading (a wrong type, an unknown type name) stops the read there: what was read so far stays and the
  // caller decides whether to keep or discard the object. Every failure is logged as "<path>: <reason>".
  [[nodiscard]] FileResult LoadFromFile(const std::string& path);

  // Writes this object, stamped with its type, to path: four-space indentation, sorted keys, no final
  // newline. The text goes to a temporary file beside path that then replaces it, so a failed save
  // leaves the old file as it was; the failure is logged as "<path>: <reason>".
  FileResult SaveToFile(const std::string& path);

  // The path LoadFromFile is reading right now, for FromJson code that reports a bad value; empty outside a
  // file read (a value read from memory).
  static const std::string& FileBeingRead();

 private:
  static std::string& CurrentFile();
};
