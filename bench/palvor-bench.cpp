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
//
// A value the program cannot take (a size that is not WxH or is larger than the largest
// picture, MaxImageSide a side; an iteration limit that is not a whole number from 0 to
// MaxIterationLimit; a repeat count below 1) and a picture too large for the memory are
// refused with one line on stderr and exit status 1, before anything is written. An
// unknown option or no file gives the usage line and exit status 2.
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bitmap32.h"
#include "bmp24.h"
#include "colouring.h"
#include "compute_point.h"
#include "draw_fractal.h"
#include "engine_globals.h"
#include "file_size_signal.h"
#include "replace_file.h"
#include "start_or_load.h"
#include "window_link.h"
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

// Replaces `path` by the picture written whole: a write that fails (a full disk, a folder at
// the name) leaves the old file as it was; `why` says what failed.
bool WriteBmp(const std::string& path, const Bitmap32& b, std::string& why) {
  const std::vector<uint8_t> out = EncodeBmp24(b);
  return ReplaceFileWhole(path, std::string_view(reinterpret_cast<const char*>(out.data()), out.size()), &why);
}

// All of `text` as a whole number from `low` to `high`; nothing otherwise (no sign but a
// leading minus, no spaces, nothing after the digits).
std::optional<long> WholeNumber(std::string_view text, long low, long high) {
  long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < low || value > high) return std::nullopt;
  return value;
}

// The value of a number option, from `low` to `high`; a value outside gets one line on stderr
// naming the option, and nothing.
std::optional<int> NumberOption(const char* option, std::string_view text, int low, int high) {
  if (const std::optional<long> n = WholeNumber(text, low, high)) return static_cast<int>(*n);
  if (high == INT_MAX) {
    std::fprintf(stderr, "%s: \"%.*s\" is not a whole number of at least %d\n", option,
                 static_cast<int>(text.size()), text.data(), low);
  } else {
    std::fprintf(stderr, "%s: \"%.*s\" is not a whole number from %d to %d\n", option,
                 static_cast<int>(text.size()), text.data(), low, high);
  }
  return std::nullopt;
}

// The value of --size, "WxH" with both sides from 1 to MaxImageSide; otherwise one line on
// stderr says why, and false.
bool SizeOption(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  const std::string_view w = text.substr(0, x);
  const std::string_view h = x == std::string_view::npos ? std::string_view() : text.substr(x + 1);
  const std::optional<long> wide = WholeNumber(w, 1, LONG_MAX), high = WholeNumber(h, 1, LONG_MAX);
  if (!wide || !high) {
    std::fprintf(stderr, "--size: \"%.*s\" is not WxH with whole sides from 1 to %d\n",
                 static_cast<int>(text.size()), text.data(), MaxImageSide);
    return false;
  }
  if (*wide > MaxImageSide || *high > MaxImageSide) {
    std::fprintf(stderr, "--size: %.*s is larger than the largest picture, %d x %d\n",
                 static_cast<int>(text.size()), text.data(), MaxImageSide, MaxImageSide);
    return false;
  }
  width = static_cast<int>(*wide);
  height = static_cast<int>(*high);
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: palvor-bench [--size WxH] [--iterations N] [--repeat N] [--overhead] "
               "[--out pic.bmp] file.qmz\n");
  return 2;
}

struct Options {
  int width = 640, height = 480, repeat = 3;
  int iterations = -1;  // -1: the file's own limit
  bool overhead = false;
  std::string out, file;
};

// Reads the command line into `o`: 0 when all of it is good, otherwise the exit status (2
// after the usage line, 1 after the line naming an option whose value cannot be taken).
int ReadOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--size" && hasValue) {
      if (!SizeOption(argv[++i], o.width, o.height)) return 1;
    } else if (a == "--iterations" && hasValue) {
      const std::optional<int> n = NumberOption("--iterations", argv[++i], 0, MaxIterationLimit);
      if (!n) return 1;
      o.iterations = *n;
    } else if (a == "--repeat" && hasValue) {
      const std::optional<int> n = NumberOption("--repeat", argv[++i], 1, INT_MAX);
      if (!n) return 1;
      o.repeat = *n;
    } else if (a == "--out" && hasValue) {
      o.out = argv[++i];
    } else if (a == "--overhead") {
      o.overhead = true;
    } else if (!a.empty() && a[0] != '-' && o.file.empty()) {
      o.file = a;
    } else {
      return Usage();
    }
  }
  return o.file.empty() ? Usage() : 0;
}

// Loads, draws, times and reports as the options say; the exit status.
int Bench(Options o) {
  const int width = o.width, height = o.height, repeat = o.repeat;
  const bool overhead = o.overhead;
  std::string& out = o.out;
  const std::string& file = o.file;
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
  if (o.iterations >= 0) v.MaxIterations = o.iterations;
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

  if (std::string why; !out.empty() && !WriteBmp(out, window.bitmap, why)) {
    std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), why.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit fails as a full disk does, instead of ending the program.
  CatchFileSizeSignal();
  Options o;
  if (const int status = ReadOptions(argc, argv, o)) return status;
  try {
    return Bench(o);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "--size: not enough memory to draw a %dx%d picture\n", o.width, o.height);
    return 1;
  }
}
