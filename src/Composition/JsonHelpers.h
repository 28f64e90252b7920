#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

// Readers and writers of single JSON values, shared by every FromJson and ToJson.
//
// Every reader leaves its target untouched when the value is null, which is what a key looked up with
// value[key] gives when it is missing. Wrong types raise nlohmann::json::type_error (302 for scalars,
// 305 for a vector that is not an object); ISerializable::LoadFromFile turns those into a report.

// Copies a string; a value of any other type is ignored without a report.
void ReadString(const nlohmann::json& value, std::string& target);
// Reads any number or boolean (0 or 1), narrowed to float; beyond float's range it saturates.
void ReadFloat(const nlohmann::json& value, float& target);
// Reads any number or boolean; a fraction is cut toward zero and out-of-range values saturate.
void ReadInt(const nlohmann::json& value, int32_t& target);
// As ReadInt, for an unsigned target (negative values give 0).
void ReadUnsigned(const nlohmann::json& value, uint32_t& target);
// Reads a boolean only; a number is a type error.
void ReadBool(const nlohmann::json& value, bool& target);

// Read {"x", "y"} (and "z", "w") with ReadFloat; a member that is missing or null keeps its value.
void ReadVec2(const nlohmann::json& value, glm::vec2& target);
void ReadVec3(const nlohmann::json& value, glm::vec3& target);
void ReadVec4(const nlohmann::json& value, glm::vec4& target);

// Throws std::runtime_error ("\"<key>\" must be an array, but is <type>") unless value is an array or
// null, so a list key of the wrong type fails the read instead of being walked as something else.
void RequireArrayOrNull(const nlohmann::json& value, const std::string& key);

// The member of value under key, or null when value is not an object or lacks it; for readers of a
// document they must not change (value[key] would insert the key).
const nlohmann::json& MemberOrNull(const nlohmann::json& value, const std::string& key);

// Replace target with a new object {"x", "y", "z"} (and "w") of floating-point numbers.
void WriteVec3(nlohmann::json& target, const glm::vec3& vector);
void WriteVec4(nlohmann::json& target, const glm::vec4& vector);
