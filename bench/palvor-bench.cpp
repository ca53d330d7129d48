// palvor-bench: draws a parameter file headless through the real engine and times it.
//
//   palvor-bench [--size WxH] [--iterations N] [--repeat N] [--overhead] [--out pic.bmp] file.qmz
//
// The file is loaded the way the program loads one (start-or-load, which also binds the
// formula library beside this program and draws once at 320 x 240); then the picture is
// drawn at the chosen size --repeat times (default 3) and the best time is reported as
// pixels per second. --iterations replaces the file's iteration limit. --overhead also
// times the per-point work alone (the same points, formula and render method, without the
// drawing loop, colouring and painting) and reports what the loop adds. --out writes the
// last picture as a 24-bit BMP file.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bitmap32.h"
#include "bmp24.h"
#include "colouring.h"
#include "compute_point.h"
#include "draw_fractal.h"
#include "engine_globals.h"
#include "start_or_load.h"
#include "bench_support.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The per-point work of one drawing alone: the points of the drawing loop in its order,
// with its near-zero guard and c rule, through ComputePoint; nothing stored or painted.
// With `colour`, each point is also coloured (intensity and BlendColor), still unpainted.
double TimePointsOnly(TMainState& s, bool colour) {
  TFormulaVars& v = s.FormulaVars;
  const double guard = v.Magnification > 10 ? 1e-20 : 0.001;
  const auto start = std::chrono::steady_clock::now();
  for (int32_t pass = 0; pass < 4; ++pass) {
    for (int32_t y = 0; y < v.PicHeight; ++y) {
      for (int32_t x = pass; x < v.PicWidth; x += 4) {
        v.ResultA = v.ResultB = v.ResultC = v.ResultD = 0;
        v.IterationCount = -1;
        double re = static_cast<long double>(x) * s.ViewStepX + s.ViewXMin;
        double im = static_cast<long double>(y) * s.ViewStepY + s.ViewYMin;
        if (std::fabs(re) < guard) re = guard;
        if (std::fabs(im) < guard) im = guard;
        v.z = {re, im};
        if (v.JuliaMode == 0) v.c = v.z;
        else if (v.JuliaTaken == 0) v.c = v.JuliaC;
        FormulaRec = &v;
        if (!ComputePoint()) return -1;
        if (colour) {
          v.ResultA = v.Intensity * v.ResultA;
          v.ResultB = v.Intensity * v.ResultB;
          if (!BlendColor()) return -1;
        }
      }
    }
  }
  return Seconds(start);
}

bool WriteBmp(const std::string& path, const Bitmap32& b) {
  const std::vector<uint8_t> out = EncodeBmp24(b);
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(f);
}

int Usage() {
  std::fprintf(stderr,
               "usage: palvor-bench [--size WxH] [--iterations N] [--repeat N] [--overhead] "
               "[--out pic.bmp] file.qmz\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 640, height = 480, repeat = 3;
  long iterations = -1;
  bool overhead = false;
  std::string out, file;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return Usage();
    } else if (a == "--iterations" && hasValue) {
      iterations = std::strtol(argv[++i], nullptr, 10);
    } else if (a == "--repeat" && hasValue) {
      repeat = std::atoi(argv[++i]);
    } else if (a == "--out" && hasValue) {
      out = argv[++i];
    } else if (a == "--overhead") {
      overhead = true;
    } else if (!a.empty() && a[0] != '-' && file.empty()) {
      file = a;
    } else {
      return Usage();
    }
  }
  if (file.empty() || width < 1 || height < 1 || repeat < 1) return Usage();
  if (iterations > MaxIterationLimit) {
    std::fprintf(stderr, "--iterations: at most %d\n", MaxIterationLimit);
    return 2;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path path = fs::absolute(file, ec);
  if (ec || !fs::is_regular_file(path)) {
    std::fprintf(stderr, "cannot read %s\n", file.c_str());
    return 1;
  }
  if (!out.empty()) out = fs::absolute(out).string();

  // The load road, as the load command takes it: the file's folder is the current one.
  BenchWindow window;
  AttachWindow(&window.state, &window);
  fs::current_path(path.parent_path());
  ChooseParameterFile(path.string());
  StartOrLoad();
  if (window.messages > 0) return 1;

  TFormulaVars& v = window.state.FormulaVars;
  if (iterations >= 0) v.MaxIterations = static_cast<int32_t>(iterations);
  v.PicWidth = width;
  v.PicHeight = height;
  window.RebuildBitmap();

  // With --overhead the three timings alternate within each repetition, so that a change of
  // the machine's load reaches all three alike; the best of each is reported.
  const double pixels = static_cast<double>(width) * height;
  double best = 1e300, points = 1e300, coloured = 1e300;
  for (int r = 0; r < repeat; ++r) {
    const auto start = std::chrono::steady_clock::now();
    DrawFractal();
    best = std::min(best, Seconds(start));
    if (window.messages > 0) return 1;
    if (!overhead) continue;
    const double t = TimePointsOnly(window.state, false);
    const double tc = TimePointsOnly(window.state, true);
    if (t < 0 || tc < 0) {
      std::fprintf(stderr, "floating-point fault in the per-point work\n");
      return 1;
    }
    points = std::min(points, t);
    coloured = std::min(coloured, tc);
  }
  std::printf("%s: formula %d, render %d, transform %d, julia %d, iterations %d, %dx%d\n",
              path.filename().c_str(), v.FormulaIndex, v.RenderMethod,
              window.state.TransformMethod, v.JuliaMode, v.MaxIterations, width, height);
  std::printf("  drawing:     %.4f s (best of %d), %.3f Mpixel/s\n", best, repeat,
              pixels / best / 1e6);

  if (overhead) {
    // drawing = points + colouring + the loop's own work (bookkeeping, stored results,
    // painting the preview blocks, message processing)
    std::printf("  points only: %.4f s, %.3f Mpixel/s\n", points, pixels / points / 1e6);
    std::printf("  + colouring: %.4f s; colouring adds %.2f %% of the per-point work\n", coloured,
                (coloured - points) / points * 100);
    std::printf("  loop's own work: %.4f s, %.2f %% of the per-point work; whole overhead %.2f %%\n",
                best - coloured, (best - coloured) / points * 100, (best - points) / points * 100);
  }

  if (!out.empty() && !WriteBmp(out, window.bitmap)) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
