// What the timing programs share: a main window without a window, and whole 320 x 240 start
// views of points through ComputePoint.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "binding.h"
#include "bitmap32.h"
#include "compute_point.h"
#include "engine_globals.h"

// A main window without a window: messages go to stderr.
class BenchWindow : public WindowLink {
 public:
  TMainState state;
  Bitmap32 bitmap;
  std::string title = "NEW";
  std::string caption = "Palvor";
  int messages = 0;

  void ProcessMessages() override {}
  void SetStatusText(const std::string&) override {}
  void SetAbortEnabled(bool) override {}
  void SetProgressTimer(bool) override {}
  void RepaintView() override {}
  Bitmap32& ViewBitmap() override { return bitmap; }
  void RebuildBitmap() override {
    bitmap.SetSize(state.FormulaVars.PicWidth, state.FormulaVars.PicHeight, state.BackgroundColor);
  }
  void ClearZoomRectangle() override {}
  void SyncControls() override {}
  void SelectNoLayer() override {}
  void ShowMessage(const std::string& text, const std::string&) override {
    ++messages;
    std::fprintf(stderr, "message: %s\n", text.c_str());
  }
  std::string Title() const override { return title; }
  void SetTitle(const std::string& t) override { title = t; }
  std::string Caption() const override { return caption; }
  void SetCaption(const std::string& c) override { caption = c; }

  // Makes this the engine's window and binds the formula library beside the program.
  bool AttachAndBind() {
    AttachWindow(&state, this);
    LoadFormulaLibrary(&state.FormulaVars);
    if (FormulaBound()) return true;
    std::fprintf(stderr, "formula library not bound\n");
    return false;
  }
};

struct PointRun {
  double pointsPerSecond;
  double entriesPerPoint;  // orbit entries the render method saw, on average
  long faults;
};

// Computes whole 320 x 240 start views (centre 0, magnification 1, the 0.001 guard, c = z)
// point by point until `seconds` have passed.
inline PointRun RunStartViewPoints(TFormulaVars& v, double seconds) {
  constexpr int W = 320, H = 240;
  const double step = 2 * (W + H) / static_cast<double>(W * H);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  long points = 0, faults = 0;
  double entries = 0, elapsed = 0;
  do {
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        v.z = {-2.3333333333333335 + x * step, -1.75 + y * step};
        if (v.z.re > -0.001 && v.z.re < 0.001) v.z.re = 0.001;
        if (v.z.im > -0.001 && v.z.im < 0.001) v.z.im = 0.001;
        v.c = v.z;
        if (!ComputePoint()) ++faults;
        entries += v.IterationCount > 0 ? v.IterationCount : 0;
      }
    }
    points += W * H;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  } while (elapsed < seconds);
  return {points / elapsed, entries / points, faults};
}
