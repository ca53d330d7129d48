// Points per second of ComputePoint (formula call through the bound library, orbit transform
// none, render method) over a 320 x 240 view of the plane, for a few settings: formulas 0 and
// 1 with render methods 1 and 3, and formula 0 at the iteration limit 1000 without a render
// method and with the render methods whose set-up is per point or per entry (4, 14, 15).
// Then the share of the orbit clearing (ClearOrbit of MaxIterations entries, timed alone on
// the same buffers) in ComputePoint for formula 0 with render method 1.
//
//   point_bench [seconds per setting]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "binding.h"
#include "bitmap32.h"
#include "compute_point.h"
#include "engine_globals.h"
#include "orbit_buffers.h"

namespace {

struct Setting {
  int32_t formula, render, maxIterations;
};

// Seconds per ClearOrbit(count), timed over `seconds`.
double ClearOrbitSeconds(int32_t count, double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  long calls = 0;
  double elapsed = 0;
  do {
    for (int i = 0; i < 10000; ++i) {
      ClearOrbit(count);
      asm volatile("" ::: "memory");  // every clearing is done
    }
    calls += 10000;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  } while (elapsed < seconds);
  return elapsed / calls;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  BenchWindow window;
  if (!window.AttachAndBind()) return 1;
  TFormulaVars& v = window.state.FormulaVars;
  const Setting settings[] = {{0, 1, 32},    {0, 1, 1000},  {1, 3, 32},    {1, 3, 1000},
                              {0, 0, 1000},  {0, 4, 1000},  {0, 14, 1000}, {0, 15, 1000}};
  std::printf("%-9s %-7s %-8s %14s %12s\n", "formula", "render", "maxiter", "points/s", "us/point");
  for (const Setting& s : settings) {
    v.FormulaIndex = s.formula;
    v.RenderMethod = s.render;
    v.MaxIterations = s.maxIterations;
    window.state.TransformMethod = 0;
    window.state.Rotation = 0;
    const PointRun run = RunStartViewPoints(v, seconds);
    const double pps = run.pointsPerSecond;
    const long faults = run.faults;
    std::printf("%-9d %-7d %-8d %14.0f %12.3f%s\n", s.formula, s.render, s.maxIterations, pps,
                1e6 / pps, faults ? "  (faulting points)" : "");
  }
  for (const int32_t limit : {32, 1000}) {
    v.FormulaIndex = 0;
    v.RenderMethod = 1;
    v.MaxIterations = limit;
    const double pointSeconds = 1 / RunStartViewPoints(v, seconds).pointsPerSecond;
    const double clearSeconds = ClearOrbitSeconds(limit, seconds);
    std::printf("ClearOrbit(%d): %.3f us, %.1f %% of ComputePoint (formula 0, render 1, %.3f us)\n", limit,
                clearSeconds * 1e6, clearSeconds / pointSeconds * 100, pointSeconds * 1e6);
  }
  FreeFormulaLibrary(&v);
  return 0;
}
