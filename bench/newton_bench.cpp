// Times a few Newton-type formulas through _formula over the start view at 640 x 480, in
// Mandelbrot mode, at several iteration limits, and prints steps (iterations) per second.
//
// Usage: newton_bench [repetitions]   (default 3; the best run of each is reported)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "exports.h"
#include "fp_faults.h"
#include "formula_record.h"
#include "start_view.h"

namespace {

// Picture sends one whole view through the library and returns the summed iteration counts with
// the elapsed time. main calls it for each pairing of formula and limit, keeps the fastest
// repetition and prints one row from it. _formula is called directly, without ComputePoint or a
// render method.
constexpr int Width = 640;
constexpr int Height = 480;

using View = StartViewGrid;

struct Run {
  int64_t steps;
  double seconds;
};

Run Picture(int32_t formula, int32_t limit, const View& view) {
  // Static, so the buffers are allocated once, before the clock starts, and reused by later runs.
  static std::vector<double> re(OrbitEntries), im(OrbitEntries);
  TFormulaVars v;
  SetStartupValues(v);
  v.FormulaIndex = formula;
  v.MaxIterations = limit;
  // The pointers start one entry in, so that index -1, which holds the starting point, stays
  // inside the vectors.
  v.OrbitRe = re.data() + 1;
  v.OrbitIm = im.data() + 1;
  int64_t steps = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      // Column 320 and row 240 fall at about 0, which Guard moves to 0.001.
      v.z = {Guard(x * view.stepx + view.xmin), Guard(y * view.stepy + view.ymin)};
      v.c = v.z;
      v.IterationCount = -1;
      _formula(&v);
      steps += v.IterationCount;
    }
  }
  const auto end = std::chrono::steady_clock::now();
  return {steps, std::chrono::duration<double>(end - start).count()};
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const View view = StartView(Width, Height);
  std::printf("%dx%d, Mandelbrot mode, best of %d\n", Width, Height, repetitions);
  std::printf("%8s %6s %12s %10s %14s %10s\n", "formula", "limit", "steps", "ms", "steps/s", "ns/step");
  for (int32_t formula : {13, 20, 30, 42}) {
    for (int32_t limit : {100, 250, 500, 1000}) {
      // The 1e30 seconds lose to the first run, whose steps and time are then kept together.
      Run best{0, 1e30};
      for (int r = 0; r < repetitions; ++r) {
        ClearFaults();
        const Run run = Picture(formula, limit, view);
        if (run.seconds < best.seconds) best = run;
      }
      ClearFaults();
      std::printf("%8d %6d %12lld %10.1f %14.4g %10.2f\n", formula, limit, static_cast<long long>(best.steps),
                  best.seconds * 1e3, best.steps / best.seconds, best.seconds * 1e9 / best.steps);
    }
  }
  return 0;
}
