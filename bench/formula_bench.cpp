// Times formula 0 over the start view at 1024 x 768 with the iteration limit 1000: once
// through _formula (record, orbit stores, dispatch), once as a plain loop in one function with
// no orbit stores. Prints iterations per second for both.
//
// Usage: formula_bench [repetitions]   (default 1, about two seconds; the best run of each
// is reported)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "exports.h"
#include "formula_record.h"
#include "start_view.h"

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;
constexpr int32_t Limit = 1000;
constexpr int32_t StartBailout = 1000000000;

using View = StartViewGrid;

TComplex Pixel(const View& view, int x, int y) {
  return {Guard(x * view.stepx + view.xmin), Guard(y * view.stepy + view.ymin)};
}

int64_t ThroughLibrary(const View& view) {
  static std::vector<double> re(OrbitEntries), im(OrbitEntries);
  TFormulaVars v;
  SetStartupValues(v);
  v.FormulaIndex = 0;
  v.MaxIterations = Limit;
  v.Bailout = StartBailout;
  v.OrbitRe = re.data() + 1;
  v.OrbitIm = im.data() + 1;
  int64_t steps = 0;
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      v.z = Pixel(view, x, y);
      v.c = v.z;
      v.IterationCount = -1;
      _formula(&v);
      steps += v.IterationCount;
    }
  }
  return steps;
}

// The same iteration written plainly: doubles only, no record, no orbit.
int64_t PlainLoop(const View& view) {
  int64_t steps = 0;
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      const TComplex c = Pixel(view, x, y);
      double zr = c.re, zi = c.im;
      int32_t n = 0;
      while (n <= Limit) {
        const double x2 = zr * zr, y2 = zi * zi;
        if (!(x2 + y2 < StartBailout)) break;
        zi = 2.0 * zr * zi + c.im;
        zr = x2 - y2 + c.re;
        ++n;
      }
      steps += n;
    }
  }
  return steps;
}

template <class F>
void Time(const char* what, int repetitions, F run) {
  double best = 1e300;
  int64_t steps = 0;
  for (int r = 0; r < repetitions; ++r) {
    const auto start = std::chrono::steady_clock::now();
    steps = run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds < best) best = seconds;
  }
  std::printf("%-22s %12lld iterations  %8.3f s  %8.1f M iterations/s\n", what, static_cast<long long>(steps), best,
              steps / best / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  const View view = StartView(Width, Height);
  std::printf("formula 0, %d x %d, start view, limit %d, best of %d\n", Width, Height, Limit, repetitions);
  Time("_formula", repetitions, [&] { return ThroughLibrary(view); });
  Time("plain loop", repetitions, [&] { return PlainLoop(view); });
  return 0;
}
