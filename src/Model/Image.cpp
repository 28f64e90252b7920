#include "Model/Image.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <memory>

std::optional<Image> Image::Load(const std::string& path, int forcedChannels) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return std::nullopt;
  int width = 0, height = 0, channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> data(
      stbi_load_from_file(file.get(), &width, &height, &channels, forcedChannels), stbi_image_free);
  if (!data || width <= 0 || height <= 0) return std::nullopt;
  Image image;
  image.width = width;
  image.height = height;
  image.channels = forcedChannels != 0 ? forcedChannels : channels;
  const auto* bytes = data.get();
  image.pixels.assign(bytes, bytes + static_cast<size_t>(width) * height * image.channels);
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
