/*
 * Draws short text labels straight into an RGB picture in memory. The glyph table gives each
 * supported character as a string of dots, ForEachDot turns a text into dot positions, and Fill
 * paints each one as a grey square clipped to the picture. DrawLabel walks the text twice, once
 * for the shadow and once for the letters.
 */
#include "LabelFont.h"

#include <cctype>
#include <map>

namespace {
// Seven rows of five dots per character, '1' for a dot.
const std::map<char, const char*>& Glyphs() {
  // Each string must hold 35 characters, top row first, because ForEachDot indexes it without
  // checking its length.
  static const std::map<char, const char*> glyphs = {
      {'A', "01110100011000111111100011000110001"}, {'B', "11110100011000111110100011000111110"},
      {'C', "01110100011000010000100001000101110"}, {'D', "11110100011000110001100011000111110"},
      {'E', "11111100001000011110100001000011111"}, {'F', "11111100001000011110100001000010000"},
      {'G', "01110100011000010111100011000101111"}, {'H', "10001100011000111111100011000110001"},
      {'I', "01110001000010000100001000010001110"}, {'J', "00111000100001000010000101001001100"},
      {'K', "10001100101010011000101001001010001"}, {'L', "10000100001000010000100001000011111"},
      {'M', "10001110111010110101100011000110001"}, {'N', "10001100011100110101100111000110001"},
      {'O', "01110100011000110001100011000101110"}, {'P', "11110100011000111110100001000010000"},
      {'Q', "01110100011000110001101011001001101"}, {'R', "11110100011000111110101001001010001"},
      {'S', "01111100001000001110000010000111110"}, {'T', "11111001000010000100001000010000100"},
      {'U', "10001100011000110001100011000101110"}, {'V', "10001100011000110001100010101000100"},
      {'W', "10001100011000110101101011010101010"}, {'X', "10001100010101000100010101000110001"},
      {'Y', "10001100010101000100001000010000100"}, {'Z', "11111000010001000100010001000011111"},
      {'0', "01110100011001110101110011000101110"}, {'1', "00100011000010000100001000010001110"},
      {'2', "01110100010000100010001000100011111"}, {'3', "11111000100010000010000011000101110"},
      {'4', "00010001100101010010111110001000010"}, {'5', "11111100001111000001000011000101110"},
      {'6', "00110010001000011110100011000101110"}, {'7', "11111000010001000100010000100001000"},
      {'8', "01110100011000101110100011000101110"}, {'9', "01110100011000101111000010001001100"},
      {'_', "00000000000000000000000000000011111"}, {'.', "00000000000000000000000000110001100"},
      {'(', "00010001000100001000010000010000010"}, {')', "01000001000001000010000100010001000"},
      {'-', "00000000000000011111000000000000000"}, {'/', "00001000010001000100010001000010000"},
  };
  return glyphs;
}

void Fill(RgbImage& image, int x, int y, int size, std::uint8_t value) {
  for (int row = y; row < y + size; ++row)
    for (int column = x; column < x + size; ++column) {
      // Tested while the values are still signed: a negative row cast to size_t would become a
      // huge index. Only width and height are checked, so pixels must already hold width * height
      // * 3 bytes.
      if (row < 0 || column < 0 || row >= image.height || column >= image.width) continue;
      // In a picture 100 wide, row 2, column 3 starts at byte (200 + 3) * 3 = 609.
      const size_t at = (static_cast<size_t>(row) * image.width + column) * 3;
      image.pixels[at] = image.pixels[at + 1] = image.pixels[at + 2] = value;
    }
}

// Calls dot(column, row) for every dot of the text's glyphs, in font-dot units from the text's top left.
template <typename DotFunction>
void ForEachDot(const std::string& text, DotFunction dot) {
  for (size_t index = 0; index < text.size(); ++index) {
    // toupper needs a value in unsigned char range; a plain char may be negative.
    const auto found = Glyphs().find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[index]))));
    // The index still advances, so an unknown character leaves a gap six dots wide.
    if (found == Glyphs().end()) continue;
    for (int row = 0; row < 7; ++row)
      for (int column = 0; column < 5; ++column)
        if (found->second[row * 5 + column] == '1') dot(static_cast<int>(index) * 6 + column, row);
  }
}
}  // namespace

// Letters start 6 * size pixels apart, 12 at size 2; a size below 1 draws nothing.
void DrawLabel(RgbImage& image, int x, int y, const std::string& text, int size) {
  // The whole shadow goes first, since each shadow square, one pixel right and down, can overlap
  // neighbouring dots that must end up white.
  ForEachDot(text, [&](int column, int row) { Fill(image, x + column * size + 1, y + row * size + 1, size, 0); });
  ForEachDot(text, [&](int column, int row) { Fill(image, x + column * size, y + row * size, size, 255); });
}
