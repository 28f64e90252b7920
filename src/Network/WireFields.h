#pragma once

#include <cstdint>
#include <cstring>

#include <glm/vec3.hpp>

// Fields of the network record as they stand on the wire: little-endian bytes with an alignment of one, so a
// struct made of them has exactly the layout its members spell out and no padding of the compiler's choosing.
// Each field converts to and from its value explicitly, byte by byte.

// A two's-complement 32-bit integer, little-endian.
struct WireInt32 {
  std::uint8_t bytes[4]{};

  WireInt32() = default;
  WireInt32(std::int32_t value) { Set(value); }
  // The value the four bytes hold.
  std::int32_t Get() const {
    const std::uint32_t raw = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
                              std::uint32_t(bytes[3]) << 24;
    std::int32_t value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
  }
  // Writes value as four little-endian bytes.
  void Set(std::int32_t value) {
    std::uint32_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(raw >> (8 * i));
  }
  operator std::int32_t() const { return Get(); }
  WireInt32& operator=(std::int32_t value) {
    Set(value);
    return *this;
  }
};

// An IEEE-754 binary32, little-endian.
struct WireFloat {
  std::uint8_t bytes[4]{};

  WireFloat() = default;
  WireFloat(float value) { Set(value); }
  // The value the four bytes hold (any bit pattern, NaN included).
  float Get() const {
    WireInt32 raw;
    std::memcpy(raw.bytes, bytes, 4);
    const std::int32_t bits = raw.Get();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // Writes value's bit pattern as four little-endian bytes.
  void Set(float value) {
    std::int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const WireInt32 raw(bits);
    std::memcpy(bytes, raw.bytes, 4);
  }
  operator float() const { return Get(); }
  WireFloat& operator=(float value) {
    Set(value);
    return *this;
  }
};

// Three WireFloats x, y, z (12 bytes).
struct WireVec3 {
  WireFloat x, y, z;

  WireVec3() = default;
  WireVec3(const glm::vec3& value) : x(value.x), y(value.y), z(value.z) {}
  // The vector the twelve bytes hold.
  glm::vec3 Get() const { return glm::vec3(x.Get(), y.Get(), z.Get()); }
  operator glm::vec3() const { return Get(); }
  WireVec3& operator=(const glm::vec3& value) {
    x = value.x;
    y = value.y;
    z = value.z;
    return *this;
  }
};

// A one-byte flag: 0 or 1 when written by this program; a received one may hold any byte.
struct WireFlag {
  std::uint8_t byte = 0;

  WireFlag() = default;
  WireFlag(bool value) : byte(value ? 1 : 0) {}
  // True for any non-zero byte.
  bool Get() const { return byte != 0; }
  // True when the byte is 0 or 1, the only values a flag may carry.
  bool IsWellFormed() const { return byte <= 1; }
  operator bool() const { return Get(); }
  WireFlag& operator=(bool value) {
    byte = value ? 1 : 0;
    return *this;
  }
};

static_assert(sizeof(WireInt32) == 4 && alignof(WireInt32) == 1, "a wire integer is four unaligned bytes");
static_assert(sizeof(WireFloat) == 4 && alignof(WireFloat) == 1, "a wire float is four unaligned bytes");
static_assert(sizeof(WireVec3) == 12 && alignof(WireVec3) == 1, "a wire vector is twelve unaligned bytes");
static_assert(sizeof(WireFlag) == 1, "a wire flag is one byte");
