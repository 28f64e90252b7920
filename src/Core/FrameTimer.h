#pragma once

#include <functional>

// The frame clock every component reads its time step from: the frame's delta time, its measured elapsed
// time and the frames per second. The main loop is its only writer.
class FrameTimer {
 public:
  // A clock reading in seconds.
  using Clock = std::function<double()>;

  // The longest time step game logic is given, however long a frame took (a load, a stall).
  static constexpr float kMaxDt = 0.1f;

  // The game's frame timer on the window library's clock; made on first use and kept until exit.
  static FrameTimer& GetInstance();

  // A timer on the given clock, with every value 0 until the first frame.
  explicit FrameTimer(Clock clock);

  // Takes the first clock reading at start-up; frames per second count from here. Later calls do nothing.
  void Start();
  // Measures the frame that just ended; called once at the top of every frame.
  void Tick();
  // Sets the frame's times as Tick would after a frame of that many seconds, without reading the clock; for
  // tests and tools that step frames by hand.
  void SetFrameTime(float seconds);

  // The frame's time step for game logic, cameras and effects: the measured time clamped to [0, kMaxDt].
  float dt() const { return m_dt; }
  // The frame's measured time, unclamped (physics steps from it); the first frame measures from clock zero.
  float rawDt() const { return m_rawDt; }
  // The number of frames in the last whole second; changes once per second of clock time.
  int fps() const { return m_fps; }

 private:
  Clock m_clock;
  int m_frameCount = 0;
  double m_fpsTimer = 0.0;
  double m_lastTime = 0.0;
  bool m_first = true;
  int m_fps = 0;
  float m_dt = 0.0f;
  float m_rawDt = 0.0f;
};
