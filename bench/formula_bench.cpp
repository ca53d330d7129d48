// Times formula 0 over the start view at 1024 x 768 with the iteration limit 1000: once
// through _formula (record, orbit stores, dispatch) and once as a plain loop in one function
// with exactly the library's arithmetic (squares stored as 64-bit values, |z|^2 compared
// unrounded in extended precision, the new parts computed in extended precision and stored,
// every orbit entry stored). The two runs alternate; prints iterations per second for both
// and their ratio (library / plain loop), and checks that both computed the same orbits.
//
// Usage: formula_bench [repetitions]   (default 3; the best run of each is reported)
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

struct Result {
  int64_t steps;
  double checksum;  // sum of every final z and of the orbit entries of the last point
};

double SinceSeconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<double> OrbitRe(OrbitEntries), OrbitIm(OrbitEntries);

double LastOrbitSum(int32_t count) {
  double sum = 0;
  for (int32_t i = 0; i <= count + 1; ++i) sum += OrbitRe[i] + OrbitIm[i];
  return sum;
}

Result ThroughLibrary(const View& view) {
  TFormulaVars v;
  SetStartupValues(v);
  v.FormulaIndex = 0;
  v.MaxIterations = Limit;
  v.Bailout = StartBailout;
  v.OrbitRe = OrbitRe.data() + 1;
  v.OrbitIm = OrbitIm.data() + 1;
  Result r{0, 0};
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      v.z = Pixel(view, x, y);
      v.c = v.z;
      v.IterationCount = -1;
      _formula(&v);
      r.steps += v.IterationCount;
      r.checksum += v.z.re + v.z.im;
    }
  }
  r.checksum += LastOrbitSum(v.IterationCount);
  return r;
}

// Formula 0 as one plain loop with the same arithmetic and the same orbit stores.
Result PlainLoop(const View& view) {
  double* const re = OrbitRe.data() + 1;
  double* const im = OrbitIm.data() + 1;
  const long double bailout = StartBailout;
  Result r{0, 0};
  int32_t count = 0;
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      const TComplex c = Pixel(view, x, y);
      double zr = c.re, zi = c.im;
      re[-1] = zr, im[-1] = zi;
      for (count = 0; count <= Limit; ++count) {
        const double x2 = zr * zr;
        const double y2 = zi * zi;
        if (!(static_cast<long double>(x2) + y2 < bailout)) break;
        re[count] = zr;
        im[count] = zi;
        const double nr = static_cast<long double>(x2) - y2 + c.re;
        zi = 2.0L * zr * zi + c.im;
        zr = nr;
      }
      re[count] = zr;
      im[count] = zi;
      r.steps += count;
      r.checksum += zr + zi;
    }
  }
  r.checksum += LastOrbitSum(count);
  return r;
}

void Line(const char* what, const Result& r, double seconds) {
  std::printf("%-22s %12lld iterations  %8.3f s  %8.1f M iterations/s\n", what,
              static_cast<long long>(r.steps), seconds, r.steps / seconds / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const View view = StartView(Width, Height);
  std::printf("formula 0, %d x %d, start view, limit %d, best of %d (alternating runs)\n", Width, Height,
              Limit, repetitions);
  double bestLibrary = 1e300, bestPlain = 1e300;
  Result library{}, plain{};
  for (int r = 0; r < repetitions; ++r) {
    auto start = std::chrono::steady_clock::now();
    library = ThroughLibrary(view);
    bestLibrary = std::min(bestLibrary, SinceSeconds(start));
    start = std::chrono::steady_clock::now();
    plain = PlainLoop(view);
    bestPlain = std::min(bestPlain, SinceSeconds(start));
  }
  Line("_formula", library, bestLibrary);
  Line("exact plain loop", plain, bestPlain);
  std::printf("library / plain loop: %.3fx\n", bestPlain / bestLibrary);
  if (library.steps != plain.steps || library.checksum != plain.checksum) {
    std::printf("MISMATCH: the plain loop does not compute what the library computes\n");
    return 1;
  }
  return 0;
}
