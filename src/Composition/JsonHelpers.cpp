/*
 * Converts single JSON values to and from C++ fields without undefined number conversions. Each
 * scalar reader returns early on null, checks the type by letting the JSON library throw, and then
 * narrows with saturation. The vector readers pass each component to ReadFloat, so a component
 * follows the same rules as a lone float. Nothing here keeps state between calls, apart from one
 * shared constant null that MemberOrNull hands out.
 */
#include "Composition/JsonHelpers.h"

#include <limits>
#include <stdexcept>

namespace {
bool IsNumberOrBoolean(const nlohmann::json& value) { return value.is_number() || value.is_boolean(); }

// Converts a JSON number or boolean to an integer type, cutting fractions toward zero and saturating
// at the type's limits, so that no input gives an undefined conversion.
template <typename Integer>
Integer ToInteger(const nlohmann::json& value) {
  using Limits = std::numeric_limits<Integer>;
  // Booleans come first because they are not numbers to the library: get<double> at the end would
  // throw for true.
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  // This test must precede is_number_integer, which is also true for unsigned values. Read as
  // int64_t, a value above 2^63 - 1 would turn negative. For int32_t, 4294967296 gives 2147483647.
  if (value.is_number_unsigned()) {
    const auto number = value.get<uint64_t>();
    return number > static_cast<uint64_t>(Limits::max()) ? Limits::max() : static_cast<Integer>(number);
  }
  // Only negative or explicitly signed values get here. For uint32_t the minimum is 0, so -5
  // returns 0.
  if (value.is_number_integer()) {
    const auto number = value.get<int64_t>();
    if (number < static_cast<int64_t>(Limits::min())) return Limits::min();
    if (number > static_cast<int64_t>(Limits::max())) return Limits::max();
    return static_cast<Integer>(number);
  }
  const double number = value.get<double>();
  // The bounds lie one beyond the limits because the cast cuts the fraction: for int32_t,
  // 2147483647.9 is still below 2147483648.0 and becomes 2147483647. The comparisons are negated
  // so that NaN, for which every comparison is false, returns the minimum instead of reaching the
  // cast.
  if (!(number > static_cast<double>(Limits::min()) - 1.0)) return Limits::min();
  if (!(number < static_cast<double>(Limits::max()) + 1.0)) return Limits::max();
  return static_cast<Integer>(number);
}

// Needs at least Vector::length() entries in keys. Components are stored one by one, so {"x": 1,
// "y": "a"} sets x and then throws at y.
template <typename Vector>
void ReadMembers(const nlohmann::json& value, Vector& target, const char* const* keys) {
  // Raises type error 305 for anything that is not an object, as value[key] does.
  if (!value.is_object()) static_cast<void>(value[keys[0]]);
  for (int i = 0; i < Vector::length(); ++i) {
    // Looked up with find because operator[] on a const object requires the key to exist.
    const auto member = value.find(keys[i]);
    if (member != value.end()) ReadFloat(*member, target[i]);
  }
}

const char* const kVectorKeys[] = {"x", "y", "z", "w"};
}  // namespace

void ReadString(const nlohmann::json& value, std::string& target) {
  if (value.is_string()) target = value.get<std::string>();
}

void ReadFloat(const nlohmann::json& value, float& target) {
  if (value.is_null()) return;
  // get<double> raises "type must be number, but is ..." for every other type.
  const double number = value.is_boolean() ? (value.get<bool>() ? 1.0 : 0.0) : value.get<double>();
  // Compared as double, before narrowing, since converting a double outside float's range is
  // undefined: 1e39 becomes the largest float.
  constexpr double kMax = std::numeric_limits<float>::max();
  target = number > kMax ? std::numeric_limits<float>::max()
           : number < -kMax ? -std::numeric_limits<float>::max()
                            : static_cast<float>(number);
}

void ReadInt(const nlohmann::json& value, int32_t& target) {
  if (value.is_null()) return;
  // Called only for its exception; the result is dropped. Booleans are kept away from it because
  // get<double> rejects them, while ToInteger accepts them.
  if (!IsNumberOrBoolean(value)) static_cast<void>(value.get<double>());
  target = ToInteger<int32_t>(value);
}

void ReadUnsigned(const nlohmann::json& value, uint32_t& target) {
  if (value.is_null()) return;
  if (!IsNumberOrBoolean(value)) static_cast<void>(value.get<double>());
  target = ToInteger<uint32_t>(value);
}

void ReadBool(const nlohmann::json& value, bool& target) {
  if (value.is_null()) return;
  target = value.get<bool>();
}

void ReadVec2(const nlohmann::json& value, glm::vec2& target) {
  if (!value.is_null()) ReadMembers(value, target, kVectorKeys);
}

void ReadVec3(const nlohmann::json& value, glm::vec3& target) {
  if (!value.is_null()) ReadMembers(value, target, kVectorKeys);
}

void ReadVec4(const nlohmann::json& value, glm::vec4& target) {
  if (!value.is_null()) ReadMembers(value, target, kVectorKeys);
}

void RequireArrayOrNull(const nlohmann::json& value, const std::string& key) {
  if (!value.is_array() && !value.is_null())
    throw std::runtime_error("\"" + key + "\" must be an array, but is " + value.type_name());
}

void WriteVec3(nlohmann::json& target, const glm::vec3& vector) {
  // Each inner pair starts with a string, which makes the library build an object and not an array
  // of arrays.
  target = nlohmann::json{{"x", vector.x}, {"y", vector.y}, {"z", vector.z}};
}

void WriteVec4(nlohmann::json& target, const glm::vec4& vector) {
  target = nlohmann::json{{"x", vector.x}, {"y", vector.y}, {"z", vector.z}, {"w", vector.w}};
}

// Returns a reference, not a copy, so value must outlive the use of the result. The static null
// gives the other two cases something that outlives the call.
const nlohmann::json& MemberOrNull(const nlohmann::json& value, const std::string& key) {
  static const nlohmann::json null;
  if (!value.is_object()) return null;
  const auto found = value.find(key);
  return found == value.end() ? null : *found;
}
