// When a drawing or a recolouring lets the window's pending events through between two
// pixels.
//
// Rows alone are not enough: at a high iteration limit a slow formula takes seconds for
// eight rows, and a recolouring has no rows of its own. The pacer counts the work done
// (iterations, plus a little per pixel) and reads the clock only after enough of it, so a
// cheap picture pays nothing measurable; it answers true once about `Interval` has passed
// since events were last let through.
#pragma once

#include <chrono>
#include <cstdint>

class EventPacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration Interval = std::chrono::milliseconds(50);
  // Work units between two readings of the clock: at the slowest formulas (about 100 ns an
  // iteration) about 10 ms, at fast ones well under a millisecond.
  static constexpr int64_t WorkBetweenReadings = 100'000;
  // What a pixel costs besides its iterations (the render method, colouring, painting).
  static constexpr int64_t PixelWork = 64;

  // The clock read (the steady clock; a test may put one of its own here).
  static inline Clock::time_point (*ReadClock)() = &Clock::now;

  EventPacer() : last_(ReadClock()) {}

  // Events were just let through: the next interval starts now.
  void Restart() {
    work_ = 0;
    last_ = ReadClock();
  }

  // Counts one pixel of at most `iterations` iterations; true when events are due.
  bool PixelDone(int32_t iterations) {
    work_ += PixelWork + (iterations > 0 ? iterations : 0);
    if (work_ < WorkBetweenReadings) return false;
    work_ = 0;
    return ReadClock() - last_ >= Interval;
  }

 private:
  int64_t work_ = 0;
  Clock::time_point last_;
};
