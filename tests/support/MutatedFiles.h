#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Damaged copies of a shipped file, as a truncated download, a disk error or a hostile author leaves them:
// cut short, bytes changed (in the header and anywhere), and header counts raised far beyond the data.
struct MutatedFile {
  std::string name;
  std::vector<unsigned char> bytes;
};

// A count in a file's header, and the value to raise it to.
struct RaisedCount {
  const char* name;
  size_t offset;
  int width;  // bytes: 2 or 4
  bool bigEndian;
  uint32_t value;
};

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where text first stands in bytes, or bytes.size() when nowhere.
inline size_t FindText(const std::vector<unsigned char>& bytes, const std::string& text) {
  return static_cast<size_t>(std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) - bytes.begin());
}

// A fixed set of mutants of original (the same at every run): truncations, changed bytes and raised counts.
inline std::vector<MutatedFile> MutantsOf(const std::vector<unsigned char>& original,
                                          const std::vector<RaisedCount>& counts, int changedBytes = 24) {
  std::vector<MutatedFile> mutants;
  const size_t n = original.size();
  for (size_t length : {size_t{0}, size_t{1}, size_t{4}, size_t{12}, size_t{45}, n / 10, n / 3, n / 2, n - 1})
    if (length < n)
      mutants.push_back({"cut to " + std::to_string(length) + " bytes",
                         std::vector<unsigned char>(original.begin(), original.begin() + static_cast<long>(length))});
  std::mt19937 random(12345);
  for (int i = 0; i < changedBytes && n > 0; ++i) {
    // Half of them in the first 64 bytes, where the headers are.
    const size_t range = i % 2 == 0 ? std::min<size_t>(n, 64) : n;
    const size_t at = std::uniform_int_distribution<size_t>(0, range - 1)(random);
    std::vector<unsigned char> bytes = original;
    bytes[at] = static_cast<unsigned char>(bytes[at] ^ std::uniform_int_distribution<int>(1, 255)(random));
    mutants.push_back({"byte " + std::to_string(at) + " changed", std::move(bytes)});
  }
  for (const RaisedCount& count : counts) {
    if (count.offset + static_cast<size_t>(count.width) > n) continue;
    std::vector<unsigned char> bytes = original;
    for (int b = 0; b < count.width; ++b) {
      const int shift = 8 * (count.bigEndian ? count.width - 1 - b : b);
      bytes[count.offset + static_cast<size_t>(b)] = static_cast<unsigned char>(count.value >> shift);
    }
    mutants.push_back({std::string(count.name) + " raised", std::move(bytes)});
  }
  return mutants;
}
