#pragma once

#include <AL/al.h>

#include <cstdint>
#include <string>

class AudioSystem;

// A sound decoded whole into memory, made by AudioSystem::CreateSound; shared by every channel that plays it.
class AudioSound {
 public:
  ~AudioSound();
  AudioSound(const AudioSound&) = delete;
  AudioSound& operator=(const AudioSound&) = delete;

  // The file it was read from.
  const std::string& GetPath() const { return m_path; }
  // 1 for sounds made for 3D, 1 or 2 otherwise.
  int GetChannelCount() const { return m_channels; }
  // Frames per second.
  int GetSampleRate() const { return m_sampleRate; }
  // Length in frames.
  int64_t GetFrameCount() const { return m_frames; }
  // Length in seconds at its own sample rate.
  double GetDuration() const { return static_cast<double>(m_frames) / m_sampleRate; }

 private:
  friend class AudioSystem;
  AudioSound(AudioSystem* owner, std::string path, int channels, int sampleRate, int64_t frames, ALuint buffer);

  AudioSystem* m_owner;  // cleared when the system is released
  std::string m_path;
  int m_channels;
  int m_sampleRate;
  int64_t m_frames;
  ALuint m_buffer;  // 0 when the system has no output
};
