#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// PCM of one sound file, 16-bit interleaved, ready for an OpenAL buffer.
struct DecodedSound {
  std::vector<int16_t> samples;  // frames times channels
  int channels = 0;              // 1 or 2
  int sampleRate = 0;            // frames per second
  int64_t frames = 0;
};

// Reads WAV and MP3 files (and whatever else libsndfile knows) into memory.
class SoundFileDecoder {
 public:
  // Decodes the whole file; mono mixes every channel down to one (OpenAL places only mono sounds in 3D),
  // otherwise files with more than two channels are mixed down to stereo. On failure returns nothing and
  // puts the reason in error.
  static std::optional<DecodedSound> Decode(const std::string& path, bool mono, std::string& error);
};
