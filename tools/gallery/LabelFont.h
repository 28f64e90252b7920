#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An RGB8 picture held in memory, rows from the top.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Writes text into image with a 5 by 7 block font, each font dot size by size pixels, the top left of the
// first letter at (x, y), in white over a dark shadow. Letters are drawn in capitals; characters the font
// lacks show as blanks; dots outside the image are dropped.
void DrawLabel(RgbImage& image, int x, int y, const std::string& text, int size);
