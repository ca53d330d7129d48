// Points per second of ComputePoint (formula call through the bound library, orbit transform
// none, render method) over a 320 x 240 view of the plane, for a few settings.
//
//   point_bench [seconds per setting]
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
  int32_t formula, render, maxIterations;
};

// Runs whole 320 x 240 pictures of points until `seconds` have passed.
double PointsPerSecond(TFormulaVars& v, double seconds, long& faults) {
  constexpr int W = 320, H = 240;
  const double step = 2 * (W + H) / static_cast<double>(W * H);
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  long points = 0;
  double elapsed = 0;
  do {
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        v.z = {-2.3333333333333335 + x * step, -1.75 + y * step};
        if (v.z.re > -0.001 && v.z.re < 0.001) v.z.re = 0.001;
        if (v.z.im > -0.001 && v.z.im < 0.001) v.z.im = 0.001;
        v.c = v.z;
        if (!ComputePoint()) ++faults;
      }
    }
    points += W * H;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  } while (elapsed < seconds);
  return points / elapsed;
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
  const Setting settings[] = {{0, 1, 32}, {0, 1, 1000}, {1, 3, 32}, {1, 3, 1000}};
  std::printf("%-9s %-7s %-8s %14s %12s\n", "formula", "render", "maxiter", "points/s", "us/point");
  for (const Setting& s : settings) {
    v.FormulaIndex = s.formula;
    v.RenderMethod = s.render;
    v.MaxIterations = s.maxIterations;
    window.state.TransformMethod = 0;
    window.state.Rotation = 0;
    long faults = 0;
    const double pps = PointsPerSecond(v, seconds, faults);
    std::printf("%-9d %-7d %-8d %14.0f %12.3f%s\n", s.formula, s.render, s.maxIterations, pps,
                1e6 / pps, faults ? "  (faulting points)" : "");
  }
  FreeFormulaLibrary(&v);
  return 0;
}
