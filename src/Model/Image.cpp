#include "Model/Image.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace {
// No image format stores more than this many decoded bytes per byte of file (deflate's best case is about
// 1032 to 1), so a header claiming more is damaged or hostile.
constexpr size_t kMostDecodedBytesPerFileByte = 1100;
// A small file may still hold a small flat image of any format.
constexpr size_t kDecodedBytesAnyFileMayHold = size_t{1} << 20;

// The whole file, or nothing when it cannot be read.
std::optional<std::vector<unsigned char>> ReadFile(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return std::nullopt;
  const long size = std::ftell(file.get());
  if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return std::nullopt;
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return std::nullopt;
  return bytes;
}

uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// True unless the bytes are a PNG with a chunk that claims to run past the end of the file: the decoder
// would size its buffers by such a claim before finding the data missing.
bool PngChunksFitTheFile(const std::vector<unsigned char>& bytes) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return true;
  for (size_t at = 8; at + 8 <= bytes.size();) {
    const uint64_t length = BigEndian32(&bytes[at]);
    if (length + 12 > bytes.size() - at) return false;
    if (std::equal(&bytes[at + 4], &bytes[at + 8], "IEND")) break;
    at += static_cast<size_t>(length) + 12;
  }
  return true;
}
}  // namespace

std::optional<Image> Image::Load(const std::string& path, int forcedChannels) {
  const std::optional<std::vector<unsigned char>> bytes = ReadFile(path);
  if (!bytes || bytes->empty() || bytes->size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
  const auto* data = bytes->data();
  const int length = static_cast<int>(bytes->size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &channels) || width <= 0 || height <= 0) return std::nullopt;
  // Trust no size in the header beyond what the file could hold.
  const size_t claimed = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  const size_t plausible = std::max(bytes->size() * kMostDecodedBytesPerFileByte, kDecodedBytesAnyFileMayHold);
  if (claimed > plausible || !PngChunksFitTheFile(*bytes)) return std::nullopt;
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(data, length, &width, &height, &channels, forcedChannels), stbi_image_free);
  if (!pixels || width <= 0 || height <= 0) return std::nullopt;
  Image image;
  image.width = width;
  image.height = height;
  image.channels = forcedChannels != 0 ? forcedChannels : channels;
  const auto* decoded = pixels.get();
  image.pixels.assign(decoded, decoded + static_cast<size_t>(width) * height * image.channels);
  return image;
}

void Image::SetFlipVerticallyOnLoad(bool flip) { stbi_set_flip_vertically_on_load(flip ? 1 : 0); }

Image Image::Halved() const {
  Image half;
  half.width = std::max(1, width / 2);
  half.height = std::max(1, height / 2);
  half.channels = channels;
  half.pixels.resize(static_cast<size_t>(half.width) * half.height * channels);
  const auto at = [&](int x, int y, int c) {
    return static_cast<unsigned>(pixels[(static_cast<size_t>(y) * width + x) * channels + c]);
  };
  for (int y = 0; y < half.height; ++y) {
    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
    for (int x = 0; x < half.width; ++x) {
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      for (int c = 0; c < channels; ++c) {
        const unsigned sum = at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
        half.pixels[(static_cast<size_t>(y) * half.width + x) * channels + c] = static_cast<unsigned char>((sum + 2) / 4);
      }
    }
  }
  return half;
}

Image Image::ToRgba() const {
  Image rgba;
  rgba.width = width;
  rgba.height = height;
  rgba.channels = 4;
  const size_t count = static_cast<size_t>(width) * height;
  rgba.pixels.resize(count * 4);
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* in = &pixels[i * channels];
    unsigned char* out = &rgba.pixels[i * 4];
    switch (channels) {
      case 1: out[0] = out[1] = out[2] = in[0]; out[3] = 255; break;
      case 2: out[0] = out[1] = out[2] = in[0]; out[3] = in[1]; break;
      case 3: out[0] = in[0]; out[1] = in[1]; out[2] = in[2]; out[3] = 255; break;
      default: out[0] = in[0]; out[1] = in[1]; out[2] = in[2]; out[3] = in[3]; break;
    }
  }
  return rgba;
}
