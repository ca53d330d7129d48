// Points per second of ComputePoint with an orbit-trap render method and a dimension render
// method, next to no render method at all (the formula call and the orbit clearing alone), over
// a 320 x 240 view of the plane.
//
//   render_bench [seconds per setting]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "binding.h"
#include "bitmap32.h"
#include "compute_point.h"
#include "engine_globals.h"

namespace {

// A window that does nothing: the per-point road needs none.
class BenchWindow : public WindowLink {
 public:
  TMainState state;
  Bitmap32 bitmap;
  void ProcessMessages() override {}
  void SetStatusText(const std::string&) override {}
  void SetAbortEnabled(bool) override {}
  void SetProgressTimer(bool) override {}
  void RepaintView() override {}
  Bitmap32& ViewBitmap() override { return bitmap; }
  void RebuildBitmap() override {}
  void ClearZoomRectangle() override {}
  void SyncControls() override {}
  void SelectNoLayer() override {}
  void ShowMessage(const std::string& text, const std::string&) override {
    std::fprintf(stderr, "message: %s\n", text.c_str());
  }
  std::string Title() const override { return "Palvor"; }
  void SetTitle(const std::string&) override {}
  std::string Caption() const override { return "Palvor"; }
  void SetCaption(const std::string&) override {}
};

struct Setting {
  const char* what;
  int32_t render, transform, maxIterations;
};

struct Measure {
  double pointsPerSecond, entriesPerPoint;
  long faults;
};

// Whole 320 x 240 pictures of points until `seconds` have passed.
Measure Run(TFormulaVars& v, double seconds) {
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

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  BenchWindow window;
  AttachWindow(&window.state, &window);
  TFormulaVars& v = window.state.FormulaVars;
  LoadFormulaLibrary(&v);
  if (!FormulaBound()) {
    std::fprintf(stderr, "formula library not bound\n");
    return 1;
  }
  v.FormulaIndex = 1;
  const Setting settings[] = {
      {"no render method", 0, 0, 256},    {"19 orbit trap", 19, 0, 256},
      {"20 orbit trap", 20, 0, 256},      {"29 dimension8", 29, 0, 256},
      {"32 dimension11", 32, 0, 256},     {"no render method", 0, 0, 2000},
      {"19 orbit trap", 19, 0, 2000},     {"29 dimension8", 29, 0, 2000},
      {"20 orbit trap, swirly", 20, 1, 256},
  };
  std::printf("formula %d, 320 x 240 view\n", v.FormulaIndex);
  for (const Setting& s : settings) {
    v.RenderMethod = s.render;
    window.state.TransformMethod = s.transform;
    v.MaxIterations = s.maxIterations;
    const Measure m = Run(v, seconds);
    std::printf("%-24s max %5d: %10.0f points/s  (%.1f orbit entries per point, %ld faults)\n", s.what,
                s.maxIterations, m.pointsPerSecond, m.entriesPerPoint, m.faults);
  }
  return 0;
}
