#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

// The RGBA bytes of one read-back pixel, as FrameCapture::Pixel gives them.
using Rgba = std::array<std::uint8_t, 4>;

// Whether the colour channels of actual lie within tolerance of expected (alpha is not compared).
inline bool Near(const Rgba& actual, const Rgba& expected, int tolerance = 3) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(int(actual[i]) - int(expected[i])) > tolerance) return false;
  return true;
}

// The colour channels of pixel as "(r, g, b)", for failure messages.
inline std::string Describe(const Rgba& pixel) {
  return "(" + std::to_string(pixel[0]) + ", " + std::to_string(pixel[1]) + ", " + std::to_string(pixel[2]) + ")";
}
