// Points per second of ComputePoint (formula call through the bound library, orbit transform
// none, render method) over a 320 x 240 view of the plane, for a few settings.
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

namespace {

struct Setting {
  int32_t formula, render, maxIterations;
};

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  BenchWindow window;
  if (!window.AttachAndBind()) return 1;
  TFormulaVars& v = window.state.FormulaVars;
  const Setting settings[] = {{0, 1, 32}, {0, 1, 1000}, {1, 3, 32}, {1, 3, 1000}};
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
  FreeFormulaLibrary(&v);
  return 0;
}
