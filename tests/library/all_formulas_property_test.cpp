// Properties every formula keeps, over a grid of points in both modes: the step count stays
// within 0..MaxIterations+1, nothing is written outside entries -1..MaxIterations+1, a call
// gives the same results whatever ran before it, and the record's z and c are left as the
// formula's orbit shape says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "formula_record.h"
#include "fp_faults.h"
#include "guarded_call.h"

using palvor_test::GuardedCall;

namespace {

constexpr int kFormulas = 49;
constexpr TComplex kJuliaC{-0.4, 0.6};

// A grid over the default view (parts kept off 0, as the drawing's near-zero guard does), and a
// few far, tiny and awkward points.
std::vector<TComplex> GridPoints() {
  std::vector<TComplex> points;
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 7; ++j) points.push_back({-2.0 + 0.5 * i + 0.013, -1.5 + 0.5 * j + 0.007});
  for (TComplex p : {TComplex{1e6, -1e6}, TComplex{0.001, 0.001}, TComplex{1e-20, 1e-20}, TComplex{-1, 0.001},
                     TComplex{1, 0.001}, TComplex{0.001, 60}, TComplex{-75, 0.001}, TComplex{3e5, 0.25}})
    points.push_back(p);
  return points;
}

std::string Describe(int formula, bool julia, const TComplex& z, int32_t limit) {
  std::ostringstream s;
  s << "formula " << formula << (julia ? " Julia" : " Mandelbrot") << " z=" << z.re << "," << z.im << " limit "
    << limit;
  return s.str();
}

// Reports the first few failures of a large sweep, and counts them all.
class Sweep {
 public:
  void Check(bool ok, const std::string& what, const char* property) {
    if (ok) return;
    if (++failures_ <= 12) ADD_FAILURE() << property << ": " << what;
  }
  int failures() const { return failures_; }

 private:
  int failures_ = 0;
};

TEST(AllFormulas, GridPropertiesInBothModes) {
  const std::vector<TComplex> points = GridPoints();
  Sweep sweep;
  int other = 0;
  for (int32_t limit : {-3, -1, 0, 1, 6, 40}) {
    for (int f = 0; f < kFormulas; ++f) {
      for (bool julia : {false, true}) {
        for (const TComplex& p : points) {
          const TComplex c = julia ? kJuliaC : p;
          const std::string what = Describe(f, julia, p, limit);

          GuardedCall first(f, julia, p, c, limit);
          first.Run();
          const int32_t s = first.Count();
          sweep.Check(s >= 0 && s <= std::max(limit, int32_t{-1}) + 1, what, "IterationCount out of 0..MaxIterations+1");
          sweep.Check(first.GuardsIntact(), what, "written outside entries -1..MaxIterations+1");
          sweep.Check(GuardedCall::SameBits(first.Entry(-1), p), what, "entry -1 is not the start value");
          sweep.Check(GuardedCall::SameBits(first.Record().c, c), what, "record's c changed");

          // What the orbit shape leaves in the record's z.
          if (f >= 13 && f <= 28) {
            sweep.Check(GuardedCall::SameBits(first.Record().z, first.Entry(s)), what, "record's z is not entry S");
          } else if (f == 29 && s >= 1) {
            sweep.Check(GuardedCall::SameBits(first.Record().z, first.Entry(s - 1)), what,
                        "record's z is not entry S-1");
          } else if (f >= 30) {
            sweep.Check(GuardedCall::SameBits(first.Record().z, p), what, "record's z changed");
          }

          // Another formula at another point in the other mode, then the same call again.
          const TComplex q = points[(other++ * 7 + 3) % points.size()];
          GuardedCall between((f * 5 + 11) % kFormulas, !julia, q, julia ? q : kJuliaC, 40);
          between.Run();
          GuardedCall again(f, julia, p, c, limit);
          again.Run();
          sweep.Check(again.SameResults(first), what, "a second identical call differs");
        }
      }
    }
  }
  ClearFaults();
  EXPECT_EQ(sweep.failures(), 0);
}

// MaxIterations 0 computes exactly one step in every convergence formula (formula 0 too, for a
// point that does not escape at once).
TEST(AllFormulas, LimitZeroComputesOneStep) {
  for (int f = 0; f < kFormulas; ++f) {
    for (bool julia : {false, true}) {
      GuardedCall call(f, julia, {0.3, 0.2}, julia ? kJuliaC : TComplex{0.3, 0.2}, 0);
      call.Run();
      EXPECT_EQ(call.Count(), 1) << "formula " << f << (julia ? " Julia" : " Mandelbrot");
    }
  }
  ClearFaults();
}

}  // namespace
