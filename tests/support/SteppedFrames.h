#pragma once

#include "Core/FrameTimer.h"

// Sets the game's frame time by hand for the life of the object, then puts back the times it found.
class SteppedFrames {
 public:
  explicit SteppedFrames(float dt) : m_savedRawDt(FrameTimer::GetInstance().rawDt()) { Set(dt); }
  ~SteppedFrames() { FrameTimer::GetInstance().SetFrameTime(m_savedRawDt); }
  SteppedFrames(const SteppedFrames&) = delete;
  SteppedFrames& operator=(const SteppedFrames&) = delete;

  // The frame time of the following frames.
  void Set(float dt) { FrameTimer::GetInstance().SetFrameTime(dt); }

 private:
  float m_savedRawDt;
};
