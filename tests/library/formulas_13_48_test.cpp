// Formulas 13 to 48: start values, first iterates, iteration counts and what each leaves in the
// record, worked out by hand from the formulas (the arithmetic is written beside each value).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "formula_record.h"
#include "fp_faults.h"
#include "guarded_call.h"

using palvor_test::GuardedCall;

namespace {

constexpr bool kMandelbrot = false;
constexpr bool kJulia = true;

// Values built from many roundings: agree to about 12 digits.
void ExpectNear(const TComplex& actual, const TComplex& expected, const std::string& what, double tol = 1e-12) {
  const double scale = std::max(1.0, std::hypot(expected.re, expected.im));
  EXPECT_NEAR(actual.re, expected.re, tol * scale) << what << " (real part)";
  EXPECT_NEAR(actual.im, expected.im, tol * scale) << what << " (imaginary part)";
}

void ExpectExact(const TComplex& actual, const TComplex& expected, const std::string& what) {
  EXPECT_EQ(actual.re, expected.re) << what << " (real part)";
  EXPECT_EQ(actual.im, expected.im) << what << " (imaginary part)";
}

std::string Name(int formula, bool julia) {
  return "formula " + std::to_string(formula) + (julia ? " in Julia mode" : " in Mandelbrot mode");
}

// A record's c with a part beyond ±50 and the same c with that part limited.
struct LimitedCPair {
  int formula;
  TComplex beyond, limited;
};

// In both modes the c beyond the limit gives, bit for bit, the count and orbit of the limited c
// (entries 0 to S; an entry no call wrote keeps its guard value in both), and the record's c
// keeps its value.
void ExpectFormedFromTheLimitedC(const std::vector<LimitedCPair>& pairs) {
  for (const LimitedCPair& p : pairs) {
    for (bool julia : {kMandelbrot, kJulia}) {
      const std::string what = Name(p.formula, julia);
      GuardedCall beyond(p.formula, julia, {0.4, 0.3}, p.beyond, 30);
      GuardedCall limited(p.formula, julia, {0.4, 0.3}, p.limited, 30);
      beyond.Run();
      limited.Run();
      EXPECT_EQ(beyond.Count(), limited.Count()) << what;
      for (int k = 0; k <= limited.Count(); ++k)
        EXPECT_TRUE(GuardedCall::SameBits(beyond.Entry(k), limited.Entry(k))) << what << ", entry " << k;
      ExpectExact(beyond.Record().c, p.beyond, what + ", record's c");
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Formulas 13 to 28 (the last iterate goes back into the record's z)
// ---------------------------------------------------------------------------------------------

struct StartCase {
  int formula;
  bool julia;
  TComplex start;  // z_0 after the formula's start values
};

// With no step computed the orbit's entry 0 and the record's z both hold the start value z_0;
// entry -1 keeps the point's z and the record's c is untouched.
// Point z = 0.3 + 0.2i (|z|² = 0.13), c = 0.1 − 0.4i.
TEST(Formulas13To28, NoStepLeavesTheStartValueInEntryZeroAndTheRecord) {
  const TComplex z{0.3, 0.2};
  const TComplex c{0.1, -0.4};
  const TComplex minusHalfOverZ{-0.15 / 0.13, 0.1 / 0.13};  // -0.5(0.3 - 0.2i)/0.13 ≈ -1.1538462 + 0.7692308i
  const TComplex halfOverZ{0.15 / 0.13, -0.1 / 0.13};       //  0.5(0.3 - 0.2i)/0.13
  const std::vector<StartCase> cases = {
      {13, kMandelbrot, {0.15, 0.1}},  // z/2, in both modes
      {13, kJulia, {0.15, 0.1}},
      {14, kMandelbrot, {1.0 / 3.0, 0.0}},  // (1/(3z))·z = 1/3 up to rounding, in both modes
      {14, kJulia, {1.0 / 3.0, 0.0}},
      {15, kMandelbrot, {-0.5, 0.0}},  // -0.5 + 0i whatever the point
      {15, kJulia, z},
      {16, kMandelbrot, minusHalfOverZ},
      {16, kJulia, z},
      {17, kMandelbrot, {0.1, 0.2 / 3.0}},         // z/3
      {17, kJulia, {0.1 / 3.0, -0.4 / 3.0}},       // c/3: Julia mode ignores the point's z
      {18, kMandelbrot, {-0.15, -0.1}},           // -z/2
      {18, kJulia, z},
      {19, kMandelbrot, {-0.18, -0.12}},          // -(3z)/5 = -(0.9 + 0.6i)/5
      {19, kJulia, z},
      {20, kMandelbrot, minusHalfOverZ},
      {20, kJulia, z},
      {21, kMandelbrot, halfOverZ},
      {21, kJulia, z},
      {22, kMandelbrot, halfOverZ},
      {22, kJulia, z},
      {23, kMandelbrot, minusHalfOverZ},
      {23, kJulia, z},
      {24, kMandelbrot, minusHalfOverZ},
      {24, kJulia, z},
      {25, kMandelbrot, minusHalfOverZ},
      {25, kJulia, z},
      {26, kMandelbrot, minusHalfOverZ},
      {26, kJulia, z},
      {27, kMandelbrot, halfOverZ},
      {27, kJulia, z},
      {28, kMandelbrot, {-0.1, -0.2 / 3.0}},  // -z/3
      {28, kJulia, z},
  };
  for (const StartCase& t : cases) {
    for (int32_t limit : {-1, -7}) {
      const std::string what = Name(t.formula, t.julia) + ", limit " + std::to_string(limit);
      GuardedCall call(t.formula, t.julia, z, c, limit);
      call.Run();
      EXPECT_EQ(call.Count(), 0) << what;
      ExpectNear(call.Entry(0), t.start, what + ", entry 0", 1e-15);
      EXPECT_TRUE(GuardedCall::SameBits(call.Record().z, call.Entry(0))) << what;
      ExpectExact(call.Entry(-1), z, what + ", entry -1");
      ExpectExact(call.Record().c, c, what + ", record's c");
      EXPECT_TRUE(call.GuardsIntact()) << what;
    }
  }
}

struct OneStepCase {
  int formula;
  bool julia;
  TComplex z, c;
  TComplex first;   // z_0
  TComplex second;  // z_1
};

// MaxIterations 0: exactly one step; entries 0 and 1 hold z_0 and z_1 and the record's z is z_1.
TEST(Formulas13To28, OneStepFromHandWorkedPoints) {
  const double s1 = std::sin(1.0), c1 = std::cos(1.0), e = std::exp(1.0);
  const std::vector<OneStepCase> cases = {
      // z = 1, c = 0, Julia mode: z1 = 1.
      // 16/23: N = 0 + 1 + 1 + 0 = 2, D = 0 + 3 + 1 = 4, z = 1 - 1/2.
      {16, kJulia, {1, 0}, {0, 0}, {1, 0}, {0.5, 0}},
      {23, kJulia, {1, 0}, {0, 0}, {1, 0}, {0.5, 0}},
      // 18: N = 1 + 0 + 1 + 0 = 2, D = 4 + 0 + 1 = 5, z = 1 - 0.4.
      {18, kJulia, {1, 0}, {0, 0}, {1, 0}, {0.6, 0}},
      // 19: N = z·z4 + 0 + 0 = 1, D = 5·z4 + 0 = 5, z = 1 - 0.2.
      {19, kJulia, {1, 0}, {0, 0}, {1, 0}, {0.8, 0}},
      // 21: N = 0 - 1 - 1 - 0 - 1 = -3, D = 0 - 3 - 1 = -4, z = 1 - 0.75.
      {21, kJulia, {1, 0}, {0, 0}, {1, 0}, {0.25, 0}},
      // 25: c = exp(0) = 1; N = 1 + 1 + 1 + 1 = 4, D = 4 + 3 + 1 = 8, z = 1 - 0.5 + 1.
      {25, kJulia, {1, 0}, {0, 0}, {1, 0}, {1.5, 0}},
      // 25 in Mandelbrot mode from z = -0.5: z_0 = -0.5/-0.5 = 1, then as above.
      {25, kMandelbrot, {-0.5, 0}, {0, 0}, {1, 0}, {1.5, 0}},
      // 22: ztan = tan 1, zsin = sin 1, zcos = cos 1; z = tan 1 - (sin 1 + 0 + 1)/(cos 1 + 0 + 3) ≈ 1.03726260.
      {22, kJulia, {1, 0}, {0, 0}, {1, 0}, {std::tan(1.0) - (s1 + 1) / (c1 + 3), 0}},
      // 24: (cos 1·1)/sin 1 - (0 + 1 + 1 + 0)/(0 + 3 + 1) = cot 1 - 0.5 ≈ 0.14209262.
      {24, kJulia, {1, 0}, {0, 0}, {1, 0}, {c1 / s1 - 0.5, 0}},
      // 27: N = 0 - 1 - 1 - sin 1, D = 0 - 3 - 1 - cos 1, z = 1 - (N/D)·e = 1 - e(2 + sin 1)/(4 + cos 1) ≈ -0.70119045.
      {27, kJulia, {1, 0}, {0, 0}, {1, 0}, {1 - e * (2 + s1) / (4 + c1), 0}},
      // 13 from z = 2, c = 0 in both modes: c := csin(0) = 0, z_0 = 2/2 = 1;
      // N = 1 - 0 - 1 - sin 1, D = 4 - 3 - 2 - cos 1, z = 1 - sin 1/(1 + cos 1) = 1 - tan(1/2) ≈ 0.45369751.
      {13, kMandelbrot, {2, 0}, {0, 0}, {1, 0}, {1 - std::tan(0.5), 0}},
      {13, kJulia, {2, 0}, {0, 0}, {1, 0}, {1 - std::tan(0.5), 0}},
      // 13 with c = 0.5i: the working c is csin(0, 0.5) = i·sinh 0.5 =: i·s;
      // z = 1 - (i·s + sin 1)/(1 + cos 1) + i·s = (1 - tan(1/2)) + i·s·cos 1/(1 + cos 1) ≈ 0.45369751 + 0.18278814i.
      {13, kMandelbrot, {2, 0}, {0, 0.5}, {1, 0}, {1 - std::tan(0.5), std::sinh(0.5) * c1 / (1 + c1)}},
      // 26 from z = 1, c = 0.5: c := e^0.5 =: E ≈ 1.6487213, ztan = tan 1 ≈ 1.5574077;
      // N = E - 1 - 1 - E = -2, D = 4E - 3 - 1, z = 1 - tan 1 + 2/(4E - 4) + E ≈ 1.8620606.
      {26, kJulia, {1, 0}, {0.5, 0}, {1, 0},
       {1 - std::tan(1.0) + 2 / (4 * std::exp(0.5) - 4) + std::exp(0.5), 0}},
      // 18 from z = i, c = 0: z1 = -1; N = 1 + 0 + i + 0, D = 4·(-1)·i + 0 + 1 = 1 - 4i;
      // N/D = (1 + i)(1 + 4i)/17 = (-3 + 5i)/17; z = i - N/D = 3/17 + 12/17 i.
      {18, kJulia, {0, 1}, {0, 0}, {0, 1}, {3.0 / 17, 12.0 / 17}},
      // 19 from z = i, c = 1: z2 = -1, z4 = 1; N = i + 1 + 1 = 2 + i, D = 5 + 4·(-1)·i·1 = 5 - 4i;
      // N/D = (2 + i)(5 + 4i)/41 = (6 + 13i)/41; z = i - N/D = -6/41 + 28/41 i.
      {19, kJulia, {0, 1}, {1, 0}, {0, 1}, {-6.0 / 41, 28.0 / 41}},
      // 21 from z = i, c = i: z1 = -1; N = 1·i - (-1)(i) - i - i - 1 = -1, D = 4·(-1)·i·i + 3 - 1 = 6;
      // z = i + 1/6.
      {21, kJulia, {0, 1}, {0, 1}, {0, 1}, {1.0 / 6, 1}},
      // 20 from z = 2, c = 0: z1 = 4; N = 0 + 8 - 2 - 0 = 6, D = 0 + 12 - 1 = 11; z = 2 - 6/11 = 16/11.
      {20, kJulia, {2, 0}, {0, 0}, {2, 0}, {16.0 / 11, 0}},
      // 28 in Mandelbrot mode from z = 3, c = 1: z_0 = -3/3 = -1, z1 = 1;
      // N = z·z1·z·c + z1·c + z = 1 + 1 - 1 = 1 (the first term is z⁴·c), D = 3 + 2·(-1) + 1 = 2; z = -1 - 0.5.
      {28, kMandelbrot, {3, 0}, {1, 0}, {-1, 0}, {-1.5, 0}},
      // 15 in Mandelbrot mode, c = 1: z_0 = -0.5, z1 = 0.25, zsin = -sin 0.5, zcos = cos 0.5;
      // N = (1/0.25)·0.25 - 0.25·(-0.5)·1 + 0.25 + 1 + sin 0.5 = 2.375 + sin 0.5,
      // D = ((1/4)·0.25)·(-0.5)·1 - 0.75 + 1 + 1 - cos 0.5 = 1.21875 - cos 0.5; z = -0.5 - N/D ≈ -8.8666412.
      {15, kMandelbrot, {0.7, 0.7}, {1, 0}, {-0.5, 0},
       {-0.5 - (2.375 + std::sin(0.5)) / (1.21875 - std::cos(0.5)), 0}},
      // 14 from z = 1, c = 1: z_0 = 1/3, z1 = 1/9;
      // N = 1/27 + 1/9 - sin(1/3) + 1/9, D = 1/3 - 2/3 - cos(1/3); z = 1/3 - N/D + 1 ≈ 1.2801878.
      {14, kJulia, {1, 0}, {1, 0}, {1.0 / 3, 0},
       {1.0 / 3 - (1.0 / 27 + 2.0 / 9 - std::sin(1.0 / 3)) / (-1.0 / 3 - std::cos(1.0 / 3)) + 1, 0}},
      // 17 in Julia mode with c = 3: z_0 = 3/3 = 1; N = 1 - 3 + 1 = -1, D = 3 - 6 + 1 = -2; z = 1 - 0.5.
      {17, kJulia, {0.25, -0.75}, {3, 0}, {1, 0}, {0.5, 0}},
  };
  for (const OneStepCase& t : cases) {
    const std::string what = Name(t.formula, t.julia);
    GuardedCall call(t.formula, t.julia, t.z, t.c, 0);
    call.Run();
    EXPECT_EQ(call.Count(), 1) << what;
    ExpectNear(call.Entry(0), t.first, what + ", entry 0");
    ExpectNear(call.Entry(1), t.second, what + ", entry 1");
    EXPECT_TRUE(GuardedCall::SameBits(call.Record().z, call.Entry(1))) << what;
    ExpectExact(call.Record().c, t.c, what + ", record's c");
    EXPECT_TRUE(call.GuardsIntact()) << what;
  }
}

// Formula 20 from z = 1, c = 0: N = 0 + 1 - 1 - 0 = 0, so the step leaves z at 1 and the
// step size is 0: the loop ends after one step.
TEST(Formulas13To28, Formula20StandsStillAtOne) {
  GuardedCall call(20, kJulia, {1, 0}, {0, 0}, 10);
  call.Run();
  EXPECT_EQ(call.Count(), 1);
  ExpectExact(call.Entry(0), {1, 0}, "entry 0");
  ExpectExact(call.Entry(1), {1, 0}, "entry 1");
  ExpectExact(call.Record().z, {1, 0}, "record's z");
  EXPECT_TRUE(call.GuardsIntact());
}

// Formula 28 from z = 1, c = 0, limit 5: step 1 gives 1 - (0 + 0 + 1)/(0 + 0 + 1) = 0 (step size 1),
// step 2 gives 0 - 0/1 = 0 (step size 0): two steps, entries 1, 0, 0, record's z 0.
TEST(Formulas13To28, Formula28ReachesZeroInTwoSteps) {
  GuardedCall call(28, kJulia, {1, 0}, {0, 0}, 5);
  call.Run();
  EXPECT_EQ(call.Count(), 2);
  ExpectExact(call.Entry(0), {1, 0}, "entry 0");
  ExpectExact(call.Entry(1), {0, 0}, "entry 1");
  ExpectExact(call.Entry(2), {0, 0}, "entry 2");
  ExpectExact(call.Record().z, {0, 0}, "record's z");
  EXPECT_EQ(call.Entry(3).re, GuardedCall::kGuardValue) << "nothing written above entry S";
}

// Formula 17 in Julia mode with c = 3 starts every point from c/3 = 1:
// z_1 = 0.5 (above); z = 0.5: z1 = 0.25, N = 0.125 - 0.75 + 0.5 = -0.125, D = 0.75 - 3 + 1 = -1.25, z_2 = 0.4;
// z = 0.4: z1 = 0.16, N = 0.064 - 0.48 + 0.4 = -0.016, D = 0.48 - 2.4 + 1 = -0.92, z_3 = 0.4 - 0.016/0.92 ≈ 0.3826087.
// The orbit tends to the root of z² - 3z + 1 = 0 below 1, (3 - √5)/2 ≈ 0.3819660.
TEST(Formulas13To28, Formula17JuliaOrbitIgnoresThePoint) {
  GuardedCall a(17, kJulia, {0.25, -0.75}, {3, 0}, 100);
  GuardedCall b(17, kJulia, {-1.5, 0.125}, {3, 0}, 100);
  a.Run();
  b.Run();
  ExpectNear(a.Entry(0), {1, 0}, "entry 0");
  ExpectNear(a.Entry(1), {0.5, 0}, "entry 1");
  ExpectNear(a.Entry(2), {0.4, 0}, "entry 2");
  ExpectNear(a.Entry(3), {0.4 - 0.016 / 0.92, 0}, "entry 3");
  ExpectNear(a.Record().z, {(3 - std::sqrt(5.0)) / 2, 0}, "limit", 1e-10);
  EXPECT_LT(a.Count(), 101) << "converges before the limit";
  EXPECT_EQ(a.Count(), b.Count());
  for (int k = 0; k <= a.Count(); ++k) ExpectExact(b.Entry(k), a.Entry(k), "entry " + std::to_string(k));
  ExpectExact(b.Record().z, a.Record().z, "record's z");
}

// Formula 26 forms ztan once, from z_0: the second step from z_1 ≈ 1.8620606 (c = e^0.5 =: E) still
// subtracts tan 1, not tan z_1:  z1 = z_1², N = z1·z1·E - z1·z_1 - z_1 - E, D = 4·z1·z_1·E - 3·z1 - 1,
// z_2 = z_1 - tan 1 - N/D + E ≈ 1.6373090.
TEST(Formulas13To28, Formula26KeepsTheTangentOfTheStartValue) {
  GuardedCall call(26, kJulia, {1, 0}, {0.5, 0}, 1);
  call.Run();
  ASSERT_EQ(call.Count(), 2);
  const double E = std::exp(0.5);
  const double z = 1 - std::tan(1.0) + 2 / (4 * E - 4) + E;
  const double z1 = z * z;
  const double n = z1 * z1 * E - z1 * z - z - E;
  const double d = 4 * z1 * z * E - 3 * z1 - 1;
  ExpectNear(call.Entry(2), {z - std::tan(1.0) - n / d + E, 0}, "entry 2");
  EXPECT_NEAR(call.Entry(2).re, 1.6373090, 1e-7);
}

// Formula 15 in Mandelbrot mode starts every point from -0.5, so only c tells points apart;
// formula 14 starts every point, in both modes, from 1/3 up to the rounding of (1/(3z))·z.
TEST(Formulas13To28, StartValuesThatForgetThePoint) {
  GuardedCall a(15, kMandelbrot, {0.3, 0.2}, {0.25, 0.5}, 40);
  GuardedCall b(15, kMandelbrot, {-1.7, 0.9}, {0.25, 0.5}, 40);
  a.Run();
  b.Run();
  EXPECT_EQ(a.Count(), b.Count());
  for (int k = 0; k <= a.Count(); ++k) ExpectExact(b.Entry(k), a.Entry(k), "formula 15, entry " + std::to_string(k));

  for (bool julia : {kMandelbrot, kJulia}) {
    for (TComplex z : {TComplex{0.3, 0.2}, TComplex{-1.7, 0.9}, TComplex{1e-3, -250.0}}) {
      GuardedCall call(14, julia, z, {0.25, 0.5}, -1);
      call.Run();
      EXPECT_NEAR(call.Entry(0).re, 1.0 / 3.0, 2e-16) << Name(14, julia);
      EXPECT_NEAR(call.Entry(0).im, 0.0, 2e-16) << Name(14, julia);
    }
  }
}

// Formulas 13, 25 and 26 form their c from the record's c with each part limited to ±50; the
// record's c keeps its value. A c beyond the limit behaves exactly as the limited c.
TEST(Formulas13To28, WorkingCIsFormedFromTheLimitedParts) {
  ExpectFormedFromTheLimitedC({
      {13, {-70, 0.3}, {-50, 0.3}}, {13, {0.4, -90}, {0.4, -50}}, {25, {0.2, 60}, {0.2, 50}},
      {25, {-80, 0.3}, {-50, 0.3}}, {26, {0.2, 60}, {0.2, 50}},   {26, {-80, 0.3}, {-50, 0.3}},
  });
}

// Formulas 16 and 23 compute the same thing.
TEST(Formulas13To28, Formulas16And23Agree) {
  for (bool julia : {kMandelbrot, kJulia}) {
    for (double x = -1.9; x < 2; x += 0.35) {
      for (double y = -1.3; y < 1.4; y += 0.4) {
        GuardedCall a(16, julia, {x, y}, julia ? TComplex{-0.2, 0.7} : TComplex{x, y}, 60);
        GuardedCall b(23, julia, {x, y}, julia ? TComplex{-0.2, 0.7} : TComplex{x, y}, 60);
        a.Run();
        b.Run();
        EXPECT_TRUE(a.SameResults(b)) << x << ", " << y;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Formulas 29 to 48 (the record's z is left alone, except by formula 29)
// ---------------------------------------------------------------------------------------------

// Mandelbrot mode starts from z := 0: the first step gives exactly c (33 to 36, 38 to 41: the
// numerator is 0 and the divisor -1, -3 or 1) or exactly -c (44 to 48: numerator 0, w = ±c or
// 1 + c, divisor -1 or -2), exp of c for 42 and 43 (divisor 1), c + exp(c) for 32 (divisor -1).
TEST(Formulas29To48, FirstIterateFromZeroInMandelbrotMode) {
  const TComplex c{0.3, -0.7};
  const TComplex minusC{-0.3, 0.7};
  // e^0.3·(cos 0.7 - i sin 0.7) ≈ 1.03242896 - 0.86960292i
  const TComplex expC{std::exp(0.3) * std::cos(0.7), -std::exp(0.3) * std::sin(0.7)};
  for (int f : {33, 34, 35, 36, 38, 39, 40, 41}) {
    GuardedCall call(f, kMandelbrot, {0.9, 0.4}, c, 10);
    call.Run();
    ExpectExact(call.Entry(0), c, Name(f, kMandelbrot));
  }
  for (int f : {44, 45, 46, 47, 48}) {
    GuardedCall call(f, kMandelbrot, {0.9, 0.4}, c, 10);
    call.Run();
    ExpectExact(call.Entry(0), minusC, Name(f, kMandelbrot));
  }
  for (int f : {42, 43}) {
    GuardedCall call(f, kMandelbrot, {0.9, 0.4}, c, 10);
    call.Run();
    ExpectNear(call.Entry(0), expC, Name(f, kMandelbrot));
  }
  GuardedCall f32(32, kMandelbrot, {0.9, 0.4}, c, 10);
  f32.Run();
  // 0.3 + 1.03242896 = 1.33242896, -0.7 - 0.86960292 = -1.56960292
  ExpectNear(f32.Entry(0), {c.re + expC.re, c.im + expC.im}, "formula 32");
  EXPECT_NEAR(f32.Entry(0).re, 1.33243, 1e-5);
  EXPECT_NEAR(f32.Entry(0).im, -1.56960, 1e-5);
}

// The first step size is |c|²: with |c|² = 9e-26 + 16e-26 = 2.5e-25 <= 1e-24 the loop ends after it.
TEST(Formulas29To48, TinyCConvergesInOneStep) {
  const TComplex c{3e-13, -4e-13};
  for (int f : {33, 34, 35, 36, 38, 39, 40, 41, 44, 45, 46, 47, 48}) {
    GuardedCall call(f, kMandelbrot, {0.9, 0.4}, c, 50);
    call.Run();
    EXPECT_EQ(call.Count(), 1) << Name(f, kMandelbrot);
    EXPECT_EQ(std::fabs(call.Entry(0).re), 3e-13) << Name(f, kMandelbrot);
    EXPECT_EQ(call.Entry(1).re, GuardedCall::kGuardValue) << Name(f, kMandelbrot) << ": shape C writes entries 0 to S - 1";
  }
}

struct FirstStepCase {
  int formula;
  TComplex first;
};

// Julia mode keeps the point's z. From z = 1, c = 0.5 (z2 = z3 = z4 = 1, zsin = sin 1, zcos = cos 1),
// limit 0: one step; shape C puts z_1 at entry 0 and leaves the record's z at the point's z
// (formula 29 alone writes z_1 into it).
TEST(Formulas29To48, OneStepInJuliaModeFromOne) {
  const double s1 = std::sin(1.0), c1 = std::cos(1.0), e = std::exp(1.0), E = std::exp(0.5);
  const std::vector<FirstStepCase> cases = {
      // 29: (z4 - 1 - zsin)/(4·z3) - zcos = -sin 1/4 - cos 1; z = 1 - e/(that) + 0.5 ≈ 5.1211406.
      {29, {1 + e / (s1 / 4 + c1) + 0.5, 0}},
      // 30: (1 + 1)/4 = 0.5; z = 1 - 0.5 + 0.5.
      {30, {1, 0}},
      // 31: (1 - 1)/(4 - 1) = 0; z = 1 - 0 + e - 0.5.
      {31, {0.5 + e, 0}},
      // 32: c stays 0.5 (within the limit); z = 1 - 0 + 0.5 + e^0.5.
      {32, {1.5 + E, 0}},
      // 33: (1 - 1)/(3 - 1) = 0; z = 1.5.    34: (1 - 1)/(2 - 1) = 0; z = 1.5.
      {33, {1.5, 0}},
      {34, {1.5, 0}},
      // 35: (1 - 1 - 1 - 1)/(4 - 3 - 2 - 1) = -2/-2 = 1; z = 1 - 1 + 0.5.
      {35, {0.5, 0}},
      // 36: (0.5 - 1)/(2 - 1) = -0.5; z = 1 + 0.5 + 0.5.
      {36, {2, 0}},
      // 37: (1 - 1)/(4 - 1) = 0; z = 1.5.
      {37, {1.5, 0}},
      // 38: (sin 1 - 1)/(4 cos 1 - 1); z = 1.5 - that.
      {38, {1.5 - (s1 - 1) / (4 * c1 - 1), 0}},
      // 39: (1 - 1 - sin 1)/(3 - cos 1); z = 1.5 + sin 1/(3 - cos 1).
      {39, {1.5 + s1 / (3 - c1), 0}},
      // 40: (0.5 sin 1 - 1 - sin 1 - 1)/(2 cos 1 - 1 - cos 1 - 1) = (2 + 0.5 sin 1)/(2 - cos 1).
      {40, {1.5 - (2 + 0.5 * s1) / (2 - c1), 0}},
      // 41: (0.5 sin 1 + 1)/(2 + cos 1).
      {41, {1.5 - (1 + 0.5 * s1) / (2 + c1), 0}},
      // 42: c := e^0.5 =: E, w = 1 + E; (w + 1)/(2w + 1) = (2 + E)/(3 + 2E); z = 1 - that + E ≈ 2.0693240.
      {42, {1 - (2 + E) / (3 + 2 * E) + E, 0}},
      // 43: w = z2·z + E = 1 + E, the same as 42 at z = 1.
      {43, {1 - (2 + E) / (3 + 2 * E) + E, 0}},
      // 44: w = 1.5; (1.5 - 1)/(3 - 1) = 0.25; z = 1 - 0.25 - 0.5.
      {44, {0.25, 0}},
      // 45: w = 1.5; (1.5 - 1 - sin 1)/(3 - 1 - cos 1); z = 1 - that - 0.5.
      {45, {0.5 - (0.5 - s1) / (2 - c1), 0}},
      // 46: w = z·z3 + c = 1.5; (1.5 - 1 - 1)/(4.5 - 2 - 1) = -1/3; z = 1 + 1/3 - 0.5 = 5/6.
      {46, {5.0 / 6, 0}},
      // 47: w = 1 - 1 + 0.5 = 0.5; (0.5 - 2)/(1.5 - 3) = 1; z = 1 - 1 - 0.5.
      {47, {-0.5, 0}},
      // 48: w = 1 + 1 - 0.5 = 1.5; (1.5 - 3 - sin 1)/(6 - 6 - cos 1) = (1.5 + sin 1)/cos 1; z = 0.5 - that ≈ -3.8336313.
      {48, {0.5 - (1.5 + s1) / c1, 0}},
  };
  for (const FirstStepCase& t : cases) {
    const std::string what = Name(t.formula, kJulia);
    GuardedCall call(t.formula, kJulia, {1, 0}, {0.5, 0}, 0);
    call.Run();
    EXPECT_EQ(call.Count(), 1) << what;
    ExpectNear(call.Entry(0), t.first, what + ", entry 0");
    EXPECT_EQ(call.Entry(1).re, GuardedCall::kGuardValue) << what;
    ExpectExact(call.Record().c, {0.5, 0}, what + ", record's c");
    if (t.formula == 29)
      EXPECT_TRUE(GuardedCall::SameBits(call.Record().z, call.Entry(0))) << what;
    else
      ExpectExact(call.Record().z, {1, 0}, what + ", record's z");
    EXPECT_TRUE(call.GuardsIntact()) << what;
  }
}

// From z = 2 the powers differ (z2 = 4, z3 = 8, z4 = 16), so a wrong power shows; c = 0.5,
// zsin = sin 2 =: s, zcos = cos 2 =: k.
TEST(Formulas29To48, OneStepInJuliaModeFromTwo) {
  const double s = std::sin(2.0), k = std::cos(2.0), e2 = std::exp(2.0), E = std::exp(0.5);
  const std::vector<FirstStepCase> cases = {
      // 29: (16 - 1 - s)/32 - k; z = 2 - e²/(that) + 0.5.
      {29, {2.5 - e2 / ((15 - s) / 32 - k), 0}},
      {30, {2.5 - 17.0 / 32, 0}},            // (16 + 1)/32
      {31, {2 - 14.0 / 31 + e2 - 0.5, 0}},   // (16 - 2)/(32 - 1), + e² - c
      {32, {2.5 - 14.0 / 31 + E, 0}},        // (16 - 2)/(32 - 1), + c + e^0.5
      {33, {2.5 - 6.0 / 11, 0}},             // (8 - 2)/(12 - 1)
      {34, {2.5 - 2.0 / 3, 0}},              // (4 - 2)/(4 - 1)
      {35, {2.5 - 2.0 / 15, 0}},             // (16 - 8 - 4 - 2)/(32 - 12 - 4 - 1)
      {36, {2.1, 0}},                        // (8 - 2)/(16 - 1) = 0.4
      {37, {2.5 - 14.0 / 31, 0}},            // (16 - 2)/(32 - 1)
      {38, {2.5 - (16 * s - 2) / (32 * k - 1), 0}},
      {39, {2.5 - (6 - s) / (12 - k), 0}},   // (8 - 2 - s)/(12 - k)
      {40, {2.5 - (7 * s - 4) / (15 * k - 2), 0}},  // (8s - 2 - s - 2)/(16k - 1 - k - 1)
      {41, {2.5 - (8 * s + 2) / (16 + k), 0}},
      // 42: c := E, w = 4 + E; (4w + 2)/(4w + 1); z = 2 - that + E.
      {42, {2 - (4 * (4 + E) + 2) / (4 * (4 + E) + 1) + E, 0}},
      // 43: w = z2·z + E = 8 + E.
      {43, {2 - (4 * (8 + E) + 2) / (4 * (8 + E) + 1) + E, 0}},
      {44, {1.5 - 16.0 / 17, 0}},            // w = 4.5: (18 - 2)/(18 - 1), - c
      {45, {1.5 - (16 - s) / (17 - k), 0}},  // w = 4.5: (18 - 2 - s)/(18 - 1 - k)
      {46, {1.5 - 126.0 / 193, 0}},          // w = 16.5: (132 - 4 - 2)/(198 - 4 - 1)
      {47, {1.5 - 26.0 / 35, 0}},            // w = -2.5: (-20 - 4 - 2)/(-30 - 4 - 1)
      {48, {1.5 - (58 - s) / (127 - k), 0}}, // w = 4.5: (72 - 8 - 4 - 2 - s)/(144 - 12 - 4 - 1 - k)
  };
  for (const FirstStepCase& t : cases) {
    const std::string what = Name(t.formula, kJulia);
    GuardedCall call(t.formula, kJulia, {2, 0}, {0.5, 0}, 0);
    call.Run();
    EXPECT_EQ(call.Count(), 1) << what;
    ExpectNear(call.Entry(0), t.first, what + ", entry 0");
  }
}

// Steps with complex values, worked out by hand.
TEST(Formulas29To48, OneStepWithComplexValues) {
  // 36 from z = i, c = 1 + i: z2 = -1, z3 = -i, z4 = 1; N = (1 + i) - i = 1,
  // D = 4·(-i)·(1 + i) - 1 = 4(1 - i) - 1 = 3 - 4i; N/D = (3 + 4i)/25; z = i - 0.12 - 0.16i + 1 + i = 0.88 + 1.84i.
  GuardedCall f36(36, kJulia, {0, 1}, {1, 1}, 0);
  f36.Run();
  ExpectNear(f36.Entry(0), {0.88, 1.84}, "formula 36");
  // 48 from z = i, c = 0: w = z2 + 1 - 0 = 0, zsin = i sinh 1, zcos = cosh 1;
  // N = 0 + i + 1 - i - i sinh 1 = 1 - i sinh 1, D = 0 + 3 - 2i - 1 - cosh 1 = (2 - cosh 1) - 2i; z = i - N/D - 0.
  const double sh = std::sinh(1.0), ch = std::cosh(1.0);
  const double dr = 2 - ch, di = -2, dd = dr * dr + di * di;
  const TComplex q{(1 * dr + (-sh) * di) / dd, ((-sh) * dr - 1 * di) / dd};  // (1 - i sh)/(dr + i di)
  GuardedCall f48(48, kJulia, {0, 1}, {0, 0}, 0);
  f48.Run();
  ExpectNear(f48.Entry(0), {-q.re, 1 - q.im}, "formula 48");  // ≈ -0.66701630 + 0.65238633i
}

// Formula 29 iterates on the record's z: in Mandelbrot mode the record's z is shifted by 1 before
// the loop and keeps the shift when no step runs; after steps it holds the last iterate.
TEST(Formulas29To48, Formula29IteratesOnTheRecord) {
  GuardedCall none(29, kMandelbrot, {0.3, 0.2}, {0.1, 0.1}, -1);
  none.Run();
  EXPECT_EQ(none.Count(), 0);
  ExpectExact(none.Entry(-1), {0.3, 0.2}, "entry -1 holds the unshifted start");
  ExpectNear(none.Record().z, {1.3, 0.2}, "record's z", 1e-16);
  EXPECT_EQ(none.Entry(0).re, GuardedCall::kGuardValue) << "shape C writes nothing without a step";

  GuardedCall juliaNone(29, kJulia, {0.3, 0.2}, {0.1, 0.1}, -1);
  juliaNone.Run();
  ExpectExact(juliaNone.Record().z, {0.3, 0.2}, "Julia mode does not shift");

  // From the record's z = 0, shifted to 1, with c = 0.5: the step of the Julia table, 1 + e/(sin 1/4 + cos 1) + 0.5.
  GuardedCall one(29, kMandelbrot, {0, 0}, {0.5, 0}, 0);
  one.Run();
  EXPECT_EQ(one.Count(), 1);
  ExpectNear(one.Entry(0), {1.5 + std::exp(1.0) / (std::sin(1.0) / 4 + std::cos(1.0)), 0}, "entry 0");
  EXPECT_TRUE(GuardedCall::SameBits(one.Record().z, one.Entry(0)));

  GuardedCall many(29, kMandelbrot, {0.2, 0.6}, {0.2, 0.6}, 25);
  many.Run();
  ASSERT_GE(many.Count(), 2);
  EXPECT_TRUE(GuardedCall::SameBits(many.Record().z, many.Entry(many.Count() - 1)));
}

// Formulas 30, 31 and 37 shift the working z by -1, -1 and +1 in Mandelbrot mode only; the
// record's z keeps the point's z.
TEST(Formulas29To48, ShiftedStartValues) {
  const double e = std::exp(1.0);
  struct Case {
    int formula;
    bool julia;
    TComplex z;
    double first;
  };
  const std::vector<Case> cases = {
      // 30 from 2 - 1 = 1, c = 0: (1 + 1)/(4·1) = 0.5; z = 0.5.    Julia from 2: (16 + 1)/32; z = 2 - 17/32.
      {30, kMandelbrot, {2, 0}, 0.5},
      {30, kJulia, {2, 0}, 2 - 17.0 / 32},
      // 31 from 2 - 1 = 1: (1 - 1)/3 = 0; z = 1 + e.    Julia from 2: (16 - 2)/(32 - 1); z = 2 - 14/31 + e².
      {31, kMandelbrot, {2, 0}, 1 + e},
      {31, kJulia, {2, 0}, 2 - 14.0 / 31 + e * e},
      // 37 from 1 + 1 = 2: (16 - 2)/(32 - 1); z = 2 - 14/31.    Julia from 2: the same.    Julia from 1: 0/3, z stays 1.
      {37, kMandelbrot, {1, 0}, 2 - 14.0 / 31},
      {37, kJulia, {2, 0}, 2 - 14.0 / 31},
      {37, kJulia, {1, 0}, 1},
  };
  for (const Case& t : cases) {
    const std::string what = Name(t.formula, t.julia);
    GuardedCall call(t.formula, t.julia, t.z, {0, 0}, 0);
    call.Run();
    ExpectNear(call.Entry(0), {t.first, 0}, what);
    ExpectExact(call.Record().z, t.z, what + ", record's z");
  }
}

// Formula 32 limits the parts of its working c to ±50 (in every step) and uses the limited c both
// as the added c and inside the exponential; formulas 42 and 43 form their c the same way.
// The record's c keeps its value.
TEST(Formulas29To48, WorkingCIsFormedFromTheLimitedParts) {
  // 32 from z = 0 with c = 0.2 + 60i: z_1 = (0.2 + 50i) + e^0.2(cos 50 + i sin 50) ≈ 1.3786122 + 49.679535i.
  GuardedCall first(32, kMandelbrot, {0.9, 0.4}, {0.2, 60}, 0);
  first.Run();
  ExpectNear(first.Entry(0), {0.2 + std::exp(0.2) * std::cos(50.0), 50 + std::exp(0.2) * std::sin(50.0)}, "formula 32");
  ExpectExact(first.Record().c, {0.2, 60}, "record's c");

  ExpectFormedFromTheLimitedC({
      {32, {0.2, 60}, {0.2, 50}}, {32, {-80, -0.3}, {-50, -0.3}}, {42, {0.2, -70}, {0.2, -50}},
      {42, {55, 0.3}, {50, 0.3}}, {43, {0.2, 60}, {0.2, 50}},     {43, {-80, 0.3}, {-50, 0.3}},
  });
}

// Formulas 46 and 47 differ only in w: from z = 0 both give -c; from z = 1, c = 0.5 they give
// 5/6 and -0.5 (table above). From z = 2, c = 0 they part: z2 = 4, z3 = 8;
// 46: w = 16, (128 - 4 - 2)/(192 - 4 - 1) = 122/187, z = 2 - 122/187;
// 47: w = -3, (-24 - 6)/(-36 - 5) = 30/41, z = 2 - 30/41.
TEST(Formulas29To48, Formulas46And47DifferOnlyInW) {
  for (int f : {46, 47}) {
    GuardedCall zero(f, kJulia, {0, 0}, {0.5, -0.25}, 0);
    zero.Run();
    ExpectExact(zero.Entry(0), {-0.5, 0.25}, Name(f, kJulia));
  }
  GuardedCall a(46, kJulia, {2, 0}, {0, 0}, 0);
  GuardedCall b(47, kJulia, {2, 0}, {0, 0}, 0);
  a.Run();
  b.Run();
  ExpectNear(a.Entry(0), {2 - 122.0 / 187, 0}, "formula 46");
  ExpectNear(b.Entry(0), {2 - 30.0 / 41, 0}, "formula 47");
}

// A zero divisor is a fault: formula 30 meets 4·z3 = 0 when the record's z is 1 (shifted to 0),
// formula 29 when it is -1 (shifted to 0). The fault is left raised for the caller; the call
// stays within its entries.
TEST(Formulas29To48, ZeroDivisorRaisesAFault) {
  for (auto [f, z] : {std::pair{30, TComplex{1, 0}}, std::pair{29, TComplex{-1, 0}}}) {
    GuardedCall call(f, kMandelbrot, z, {0.1, 0.2}, 20);
    ClearFaults();
    call.Run();
    EXPECT_TRUE(FaultRaised()) << "formula " << f;
    ClearFaults();
    EXPECT_LE(call.Count(), 21);
    EXPECT_TRUE(call.GuardsIntact()) << "formula " << f;
  }
}

}  // namespace
