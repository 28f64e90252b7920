#pragma once

#include <cstdint>
#include <string>

// A 2D texture resource: its GL name (0 when it was decoded without a GL context) and the file it came from.
struct Texture {
  std::uint32_t id = 0;
  std::string path;
  int width = 0;
  int height = 0;
  // Channels of the file as decoded (1 to 4).
  int channels = 0;
};
