// Where the convergence loop ends: both step-size tests are strict comparisons with the 64-bit
// constants 1e-24 and 1e25, in each of the three loops (orbit shapes A, B and C); and a shape B
// formula that never settles fills the orbit up to the largest limit and no further.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "complex_fns.h"
#include "guarded_call.h"

using palvor_test::GuardedCall;

namespace {

// The step size of a step of length x along the real axis, as the loop stores it.
double StepSize(double x) { return double(zuvex::norm_dz(TComplex{x, 0.0})); }

// Points whose first step has a length x chosen so that its squared length is exactly the
// 64-bit 1e-24 or 1e25, or just beyond it:
//   formula 1 from z = 0 with c = x: z_1 = 0² + x = x;
//   formula 28 in Julia mode from z = x with c = 0: N = z⁴·0 + 0 + z = x, D = 0 + 0 + 1, z_1 = 0;
//   formula 33 in Mandelbrot mode (z := 0) with c = x: N = 0, D = -1, z_1 = x.
struct FirstStep {
  int formula;
  bool julia;
  bool xIsStart;  // x is the start z (else c)
};

GuardedCall Call(const FirstStep& f, double x, int32_t limit) {
  const TComplex xc{x, 0.0};
  return GuardedCall(f.formula, f.julia, f.xIsStart ? xc : TComplex{0, 0}, f.xIsStart ? TComplex{0, 0} : xc,
                     limit);
}

TEST(LoopEnds, StepSizeTestsAreStrict) {
  const double converged = std::sqrt(1e-24);
  const double diverged = std::sqrt(1e25);
  ASSERT_EQ(StepSize(converged), 1e-24);
  ASSERT_EQ(StepSize(diverged), 1e25);
  const double aboveConverged = std::nextafter(converged, 1.0);
  const double belowDiverged = std::nextafter(diverged, 0.0);
  ASSERT_GT(StepSize(aboveConverged), 1e-24);
  ASSERT_LT(StepSize(belowDiverged), 1e25);

  struct Case {
    double x;
    bool endsAfterOneStep;
  };
  const std::vector<Case> cases = {
      {converged, true},         // 1e-24 is not above 1e-24: converged
      {aboveConverged, false},   // just above: one more step
      {diverged, true},          // 1e25 is not below 1e25: diverged, seen at the next pass
      {belowDiverged, false},    // just below: one more step
  };
  const std::vector<FirstStep> loops = {{1, false, false}, {28, true, true}, {33, false, false}};
  for (const FirstStep& f : loops) {
    for (const Case& k : cases) {
      GuardedCall call = Call(f, k.x, 10);
      call.Run();
      const std::string what = "formula " + std::to_string(f.formula) + ", step length " + std::to_string(k.x);
      if (k.endsAfterOneStep)
        EXPECT_EQ(call.Count(), 1) << what;
      else
        EXPECT_GE(call.Count(), 2) << what;
      EXPECT_TRUE(call.GuardsIntact()) << what;
    }
  }
}

// Formula 24 in Julia mode with c = -2 - 1.3i falls into an attracting cycle of two points and
// never converges: with the largest limit it computes 50,000 steps, writes entries 0 to 50,000
// (shape B: z_0 to z_S) and nothing beyond, and leaves z_S in the record.
TEST(LoopEnds, ShapeBFillsTheOrbitAtTheLargestLimit) {
  GuardedCall call(24, true, {0.3, 0.2}, {-2.0, -1.3}, MaxIterationLimit);
  call.Run();
  ASSERT_EQ(call.Count(), OrbitLastEntry);
  EXPECT_TRUE(call.GuardsIntact());
  EXPECT_TRUE(GuardedCall::SameBits(call.Record().z, call.Entry(OrbitLastEntry)));
  EXPECT_TRUE(GuardedCall::SameBits(call.Entry(-1), TComplex{0.3, 0.2}));
  // The cycle: every second entry repeats, neighbours stay apart.
  const TComplex a = call.Entry(OrbitLastEntry), b = call.Entry(OrbitLastEntry - 1), a2 = call.Entry(OrbitLastEntry - 2);
  EXPECT_NEAR(a.re, a2.re, 1e-9);
  EXPECT_NEAR(a.im, a2.im, 1e-9);
  EXPECT_GT(std::hypot(a.re - b.re, a.im - b.im), 0.1);
}

}  // namespace
