#pragma once

#include <memory>
#include <string>

#include "Audio/AudioSound.h"

// The payload of a "Sound" resource: one decoded sound file, shared by every emitter that plays it.
struct Sound {
  std::shared_ptr<AudioSound> sound;  // never null in a stored resource
  std::string path;                   // the resource path, as requested
};
