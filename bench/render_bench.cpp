// Points per second of ComputePoint with an orbit-trap render method and a dimension render
// method, next to no render method at all (the formula call and the orbit clearing alone), over
// a 320 x 240 view of the plane.
//
//   render_bench [seconds per setting]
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
  const char* what;
  int32_t render, transform, maxIterations;
};

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  BenchWindow window;
  if (!window.AttachAndBind()) return 1;
  TFormulaVars& v = window.state.FormulaVars;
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
    const PointRun m = RunStartViewPoints(v, seconds);
    std::printf("%-24s max %5d: %10.0f points/s  (%.1f orbit entries per point, %ld faults)\n", s.what,
                s.maxIterations, m.pointsPerSecond, m.entriesPerPoint, m.faults);
  }
  return 0;
}
