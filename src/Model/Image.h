#pragma once

#include <optional>
#include <string>
#include <vector>

// A decoded image, tightly packed rows of 8-bit channels, first row first.
struct Image {
  int width = 0;
  int height = 0;
  int channels = 0;
  std::vector<unsigned char> pixels;

  // Decodes a PNG, JPEG, BMP or TGA file in its own channel count (or in forcedChannels when not 0);
  // nothing when the file cannot be opened or decoded, or when its header claims a size or a chunk that the
  // file's own length cannot hold (a damaged or hostile file is refused before anything is sized by it).
  static std::optional<Image> Load(const std::string& path, int forcedChannels = 0);

  // From now on every decoded image is flipped vertically (its last row comes first), or no longer.
  static void SetFlipVerticallyOnLoad(bool flip);

  // The same pixels with four channels: grey is spread to RGB, a missing alpha is opaque.
  Image ToRgba() const;
  // The next smaller mipmap level: half the width and height (at least 1), each texel the mean of its 2 by 2
  // block (an odd last row or column is left out).
  Image Halved() const;
};
