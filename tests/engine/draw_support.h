// Support for the drawing tests: a stand-in formula whose result is known for every point,
// so pictures can be compared without knowing the real formulas.
//
// The stand-in sets IterationCount to a value in 21 .. 70 taken from the bits of z; with
// render method 1 ("Last Values") a point's raw results are then (n - 15) / MaxIterations,
// and neighbouring pixels almost always get different colours.
#pragma once

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "binding.h"
#include "colouring.h"
#include "draw_fractal.h"
#include "engine_unit_state.h"
#include "fp_faults.h"
#include "headless_window.h"

namespace draw_test {

struct FormulaCall {
  TComplex z;
  TComplex c;
  int32_t percentLeft;
};

// What the stand-in formula saw, one entry per call.
inline std::vector<FormulaCall> Calls;
// Runs inside the stand-in formula before it returns (a fault, a change of c ...).
inline std::function<void(TFormulaVars&)> DuringFormula;

inline int32_t StandInCount(TComplex z) {
  uint64_t a, b;
  std::memcpy(&a, &z.re, 8);
  std::memcpy(&b, &z.im, 8);
  uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ (b + 0x632BE59BD9B4E019ull);
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return 21 + static_cast<int32_t>(h % 50);
}

inline int32_t StandInFormula(TFormulaVars* rec) {
  Calls.push_back({rec->z, rec->c, MainState->PercentLeft});
  rec->IterationCount = StandInCount(rec->z);
  if (DuringFormula) DuringFormula(*rec);
  return 0;
}

// The plane point of pixel (x, y) of the state's last drawing, with the near-zero guard.
inline TComplex PixelPoint(const TMainState& s, int x, int y) {
  double re = static_cast<long double>(x) * s.ViewStepX + s.ViewXMin;
  double im = static_cast<long double>(y) * s.ViewStepY + s.ViewYMin;
  const double guard = s.FormulaVars.Magnification > 10 ? 1e-20 : 0.001;
  if (std::fabs(re) < guard) re = guard;
  if (std::fabs(im) < guard) im = guard;
  return {re, im};
}

// The raw result the stand-in gives pixel (x, y) under render method 1.
inline double ExpectedRaw(const TMainState& s, int x, int y) {
  const int32_t n = StandInCount(PixelPoint(s, x, y));
  return static_cast<double>(n - 15) / s.FormulaVars.MaxIterations;
}

// The window after a drawing's end steps: idle, no progress left, "Ready..." in the status
// bar, the stop button disabled and the progress timer off.
inline void ExpectDrawingEnded(const HeadlessWindow& w) {
  EXPECT_EQ(w.state.DrawIdle, -1);
  EXPECT_EQ(w.state.Busy, 0);
  EXPECT_EQ(w.state.PercentLeft, 0);
  EXPECT_EQ(w.status, "Ready...");
  EXPECT_FALSE(w.abortEnabled);
  EXPECT_FALSE(w.progressTimer);
}

inline std::vector<uint32_t> Pixels(const Bitmap32& b) {
  return std::vector<uint32_t>(b.Bits(), b.Bits() + static_cast<size_t>(b.Width()) * b.Height());
}

// A headless window drawing with the stand-in formula: render method 1, no transform, no
// rotation, iteration limit 100, the view kept (the formula counts as already drawn). The
// floating-point flags a test raises (on purpose, or by a fault it draws) are put back as
// they were before it, so they reach no other test.
class DrawTest : public ::testing::Test {
 protected:
  HeadlessWindow window;
  TFormulaVars& v = window.state.FormulaVars;

  void SetUp() override {
    std::fegetexceptflag(&flagsBefore_, FE_ALL_EXCEPT);
    FormulaProc = &StandInFormula;
    Calls.clear();
    DuringFormula = nullptr;
    v.RenderMethod = 1;
    v.MaxIterations = 100;
    v.Magnification = 1;
    LastFormulaIndex = v.FormulaIndex;
    LastCaption = "Palvor_";
  }
  void TearDown() override {
    FormulaProc = nullptr;
    DuringFormula = nullptr;
    std::fesetexceptflag(&flagsBefore_, FE_ALL_EXCEPT);
  }

  void SetSize(int w, int h) {
    v.PicWidth = w;
    v.PicHeight = h;
    window.RebuildBitmap();
  }

  // The picture of a complete drawing of the current state, on a fresh bitmap; the window's
  // bitmap and counters are left as they were.
  std::vector<uint32_t> CompleteDrawing() {
    const Bitmap32 saved = window.bitmap;
    auto hook = window.onProcessMessages;
    window.onProcessMessages = nullptr;
    window.bitmap.SetSize(v.PicWidth, v.PicHeight, 0);
    DrawFractal();
    std::vector<uint32_t> full = Pixels(window.bitmap);
    window.bitmap = saved;
    window.onProcessMessages = hook;
    Calls.clear();
    return full;
  }

 private:
  std::fexcept_t flagsBefore_;
};

}  // namespace draw_test
