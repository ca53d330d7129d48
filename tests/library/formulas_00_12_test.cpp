// Formulas 0 to 12: the counting step, the escape and convergence loops, the orbit shapes and
// each formula's start values and step, on points worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "library_test_support.h"

namespace {

void ExpectAt(FormulaCall& call, int entry, double re, double im) {
  EXPECT_DOUBLE_EQ(call.At(entry).re, re) << "entry " << entry;
  EXPECT_DOUBLE_EQ(call.At(entry).im, im) << "entry " << entry;
}

// ---- Formula 0: the escape loop -------------------------------------------------------------

struct EscapeCase {
  TComplex z, c;
  int32_t bailout, max;
  int32_t count;               // IterationCount on return
  std::vector<double> orbit;   // real parts of entries 0.. (imaginary parts all 0)
};

TEST(Formula0, EscapeLoopCases) {
  const EscapeCase cases[] = {
      // Never escapes: 11 steps, entries 0 to 11 hold 0.
      {{0, 0}, {0, 0}, 4, 10, 11, std::vector<double>(12, 0.0)},
      // Outside at once: no step, entry 0 holds the start value.
      {{3, 0}, {0, 0}, 4, 10, 0, {3}},
      // |z_1|² = 4 is not below 4.
      {{1, 0}, {1, 0}, 4, 10, 1, {1, 2}},
      // Limit 0: one step, 0 → 0.25.
      {{0, 0}, {0.25, 0}, 4, 0, 1, {0, 0.25}},
      // c = -2 stays on 0, -2, 2, 2, ... : |2|² = 4 is below Bailout 5; limit 3 → 4 steps.
      {{0, 0}, {-2, 0}, 5, 3, 4, {0, -2, 2, 2, 2}},
      // Negative limit: nothing computed.
      {{0.5, 0}, {0, 0}, 4, -1, 0, {0.5}},
  };
  for (const EscapeCase& k : cases) {
    FormulaCall call(0, k.z, k.c, k.max);
    call.v.Bailout = k.bailout;
    call.Run();
    SCOPED_TRACE(testing::Message() << "z " << k.z.re << " c " << k.c.re << " max " << k.max);
    EXPECT_EQ(call.Count(), k.count);
    EXPECT_TRUE(SameBits(call.At(-1), k.z));
    for (size_t e = 0; e < k.orbit.size(); ++e) ExpectAt(call, int(e), k.orbit[e], 0.0);
    EXPECT_FALSE(call.orbit.Written(int(k.orbit.size())));
    EXPECT_EQ(call.v.z.re, k.orbit.back());  // the record holds z_S
  }
}

// x2 = 4 − 2^-50 and y2 = 2^-50 − 2^-61 + 2^-74 add up to 4 − 2^-61 + 2^-74: below 4 in
// extended precision, exactly 4 once rounded to 64 bits. The sum is compared unrounded.
TEST(Formula0, BailoutComparedInExtendedPrecision) {
  const double x = 2.0 - 0x1p-52;
  const double y = 0x1p-25 * (1.0 - 0x1p-12);
  ASSERT_EQ(x * x, 4.0 - 0x1p-50);
  ASSERT_EQ(x * x + y * y, 4.0);  // what a 64-bit sum would compare
  FormulaCall call(0, {x, y}, {0, 0}, 0);
  call.v.Bailout = 4;
  call.Run();
  EXPECT_EQ(call.Count(), 1);
}

TEST(Formula0, ImaginaryPartsFollowTheTextbookSquare) {
  // z = 1 + 1i, c = 0.5 − 0.25i: z_1 = (1 − 1 + 0.5) + (2 − 0.25)i.
  FormulaCall call(0, {1, 1}, {0.5, -0.25}, 1);
  call.v.Bailout = 100;
  call.Run();
  ExpectAt(call, 1, 0.5, 1.75);
  // z_2 = (0.25 − 3.0625 + 0.5) + (1.75 − 0.25)i
  ExpectAt(call, 2, -2.3125, 1.5);
  EXPECT_EQ(call.Count(), 2);
}

// ---- Formula 1: shape A with the step-size test ------------------------------------------

TEST(Formula1, ConvergesOnTheFirstZeroStep) {
  FormulaCall call(1, {0, 0}, {0, 0}, 10);
  call.Run();
  EXPECT_EQ(call.Count(), 1);
  ExpectAt(call, 0, 0, 0);
  ExpectAt(call, 1, 0, 0);
  EXPECT_FALSE(call.orbit.Written(2));
}

TEST(Formula1, PeriodTwoRunsToTheLimit) {
  // c = -1 from 0: -1, 0, -1, 0, ...; every step has length 1.
  FormulaCall call(1, {0, 0}, {-1, 0}, 10);
  call.Run();
  EXPECT_EQ(call.Count(), 11);
  for (int k = 0; k <= 10; ++k) ExpectAt(call, k, k % 2 == 0 ? -1.0 : 0.0, 0.0);  // z_1 .. z_11
  ExpectAt(call, 11, -1, 0);                                                     // z_S again
  EXPECT_EQ(call.v.z.re, -1.0);
  EXPECT_FALSE(call.orbit.Written(12));
}

TEST(Formula1, DivergenceIsTestedAfterTheCounter) {
  // c = 1e7: z_1 = 1e7 (step² 1e14), z_2 = 1e14 (step² ≈ 1e28 ≥ 1e25) ends at the next pass.
  FormulaCall call(1, {0, 0}, {1e7, 0}, 100);
  call.Run();
  EXPECT_EQ(call.Count(), 2);
  ExpectAt(call, 0, 1e7, 0);
  ExpectAt(call, 1, 1e14 + 1e7, 0);
  ExpectAt(call, 2, 1e14 + 1e7, 0);
  EXPECT_EQ(call.v.z.re, 1e14 + 1e7);
}

// ---- Formulas 2 to 12 -----------------------------------------------------------------------

TEST(Formula2, ShiftsAndIteratesTheRecordsZ) {
  // Mandelbrot, negative limit: the record keeps z + 1.
  FormulaCall none(2, {0.25, 0.5}, {0, 0}, -1);
  none.Run();
  EXPECT_EQ(none.Count(), 0);
  EXPECT_EQ(none.v.z.re, 1.25);
  EXPECT_EQ(none.v.z.im, 0.5);
  EXPECT_FALSE(none.orbit.Written(0));
  EXPECT_EQ(none.At(-1).re, 0.25);  // entry -1: before the shift

  // Julia, z = 2, c = 0: 2 − 15/32 = 1.53125, and the record holds it.
  FormulaCall one(2, {2, 0}, {0, 0}, 0, 1);
  one.Run();
  EXPECT_EQ(one.Count(), 1);
  ExpectAt(one, 0, 1.53125, 0);
  EXPECT_EQ(one.v.z.re, 1.53125);
}

TEST(Formula3, RecordShiftedButIterationStartsUnshifted) {
  // Mandelbrot, z = 2, c = 0: the record gets 3; the step runs from 2: 2 − 7/12.
  FormulaCall call(3, {2, 0}, {0, 0}, 0);
  call.Run();
  EXPECT_EQ(call.Count(), 1);
  ExpectAt(call, 0, 2.0 - 7.0 / 12.0, 0);
  EXPECT_EQ(call.v.z.re, 3.0);
  // Julia: the record is left alone.
  FormulaCall julia(3, {2, 0}, {0, 0}, 0, 1);
  julia.Run();
  EXPECT_EQ(julia.v.z.re, 2.0);
  ExpectAt(julia, 0, 2.0 - 7.0 / 12.0, 0);
}

TEST(Formula4, NovaStepThenSquare) {
  // Julia, z = 1, c = 1: t = 1 − 0 + 1 = 2, new z = 4 + 1 = 5.
  FormulaCall call(4, {1, 0}, {1, 0}, 0, 1);
  call.Run();
  EXPECT_EQ(call.Count(), 1);
  ExpectAt(call, 0, 5, 0);
  EXPECT_EQ(call.v.z.re, 5.0);
  // Mandelbrot starts from 1 whatever z is: c = 1 gives the same 5.
  FormulaCall mandel(4, {-7, 3}, {1, 0}, 0);
  mandel.Run();
  ExpectAt(mandel, 0, 5, 0);
  EXPECT_EQ(mandel.v.z.re, 5.0);
}

TEST(Formula5, NewtonStepScaledByTheStartExponential) {
  // z = 2, c = 0: c2 = e², z_1 = 2 − e²·7/12; the record's z stays.
  FormulaCall call(5, {2, 0}, {0, 0}, 0);
  call.Run();
  EXPECT_NEAR(call.At(0).re, 2.0 - std::exp(2.0) * 7.0 / 12.0, 1e-14);
  EXPECT_EQ(call.At(0).im, 0.0);
  EXPECT_EQ(call.v.z.re, 2.0);
}

TEST(Formula6, StepMeasuredFromTheUnlimitedZ) {
  // z = 1e13, c = 1: the cosine works on 50, z_1 = 1/cos²50 ≈ 1.07, but the step is measured
  // from 1e13, so its length² ≈ 1e26 ends the loop at the next pass.
  FormulaCall call(6, {1e13, 0}, {1, 0}, 10);
  call.Run();
  EXPECT_EQ(call.Count(), 1);
  const double w = std::cos(50.0);
  EXPECT_NEAR(call.At(0).re, 1.0 / (w * w), 1e-14);
}

TEST(Formula7, PhoenixStoresTheHalfStep) {
  // z = 0 → i·0 = 0; t_1 = 0.568, z_1 = 0.568² + 0.568; t_2 = z_1² − z_1/2 + 0.568.
  FormulaCall call(7, {0, 0}, {5, 5}, 1);
  call.Run();
  EXPECT_EQ(call.Count(), 2);
  const double z1 = 0.568 * 0.568 + 0.568;
  ExpectAt(call, 0, 0.568, 0);
  EXPECT_NEAR(call.At(1).re, z1 * z1 - 0.5 * z1 + 0.568, 1e-15);
  EXPECT_EQ(call.v.c.re, 5.0);  // the pixel's c is not used and not changed
  EXPECT_EQ(call.v.z.re, 0.0);
}

TEST(Formula7, StartTurnsZByAQuarter) {
  // z = 1 becomes i: t = i² − 0.5i + 0.568 = −0.432 − 0.5i (the other turn would give +0.5i).
  FormulaCall call(7, {1, 0}, {0, 0}, 0);
  call.Run();
  ExpectAt(call, 0, -0.432, -0.5);
}

TEST(Formula7, PixelsCIsIgnored) {
  FormulaCall a(7, {0.3, -0.2}, {0, 0}, 20);
  FormulaCall b(7, {0.3, -0.2}, {-1.5, 0.7}, 20);
  a.Run();
  b.Run();
  ASSERT_EQ(a.Count(), b.Count());
  for (int e = 0; e < a.Count(); ++e) EXPECT_TRUE(SameBits(a.At(e), b.At(e)));
}

// c = −0.5 + 0.5i: the orbit of −a settles on an attracting fixed point of z³ − aa3·z + b,
// and without the converged test the loop still runs to the limit.
TEST(Formula8, FixedPointRunsToTheLimit) {
  const int max = 300;
  const std::complex<double> c(-0.5, 0.5);
  FormulaCall call(8, {0.1, 0.1}, {c.real(), c.imag()}, max);
  call.Run();
  EXPECT_EQ(call.Count(), max + 1);
  EXPECT_TRUE(call.orbit.Written(max));
  EXPECT_FALSE(call.orbit.Written(max + 1));
  const std::complex<double> a = (c * c + 1.0) / (3.0 * c);
  const std::complex<double> b = (c * c - 2.0) / (3.0 * c) + 2.0 * a * a * a;
  const std::complex<double> fixed(call.At(max).re, call.At(max).im);
  EXPECT_LT(std::abs(fixed * fixed * fixed - 3.0 * a * a * fixed + b - fixed), 1e-12);
  EXPECT_NEAR(fixed.real(), 0.2584451892663375, 1e-12);
  EXPECT_NEAR(fixed.imag(), 0.2979731628905756, 1e-12);
  for (int e = max - 100; e <= max; ++e) {
    EXPECT_NEAR(call.At(e).re, fixed.real(), 1e-13) << e;
    EXPECT_NEAR(call.At(e).im, fixed.imag(), 1e-13) << e;
  }
  // Formula 10, the same cubic family with the converged test, stops long before its limit.
  FormulaCall stops(10, {0.1, 0.1}, {c.real(), c.imag()}, max);
  stops.Run();
  EXPECT_LT(stops.Count(), max + 1);
}

// c = 1: a = 2/3, b = 7/27, aa3 = 4/3; the first iterate from −2/3 is
// −8/27 + 24/27 + 7/27 = 23/27.
TEST(Formula8, StartsFromMinusA) {
  FormulaCall call(8, {5, 5}, {1, 0}, 0);
  call.Run();
  EXPECT_NEAR(call.At(0).re, 23.0 / 27.0, 1e-15);
  EXPECT_EQ(call.At(0).im, 0.0);
}

// Formulas 8, 9 and 10 ignore the record's start z.
TEST(Formulas8To10, IgnoreTheStartZ) {
  for (int f : {8, 9, 10}) {
    for (int julia : {0, 1}) {
      FormulaCall a(f, {0.1, 0.2}, {0.3, 0.4}, 40, julia);
      FormulaCall b(f, {-2.5, 7.0}, {0.3, 0.4}, 40, julia);
      a.Run();
      b.Run();
      SCOPED_TRACE(testing::Message() << "formula " << f << " julia " << julia);
      ASSERT_EQ(a.Count(), b.Count());
      for (int e = 0; e < a.Count(); ++e) EXPECT_TRUE(SameBits(a.At(e), b.At(e)));
    }
  }
}

TEST(Formula9, StartsFromOne) {
  // c = 0.5: 1 − 0/3 + 0.5.
  FormulaCall call(9, {4, 4}, {0.5, 0}, 0);
  call.Run();
  ExpectAt(call, 0, 1.5, 0);
}

TEST(Formula10, StartsFromMinusC) {
  // c = 1: aa3 = 3, b = 2, z = −1: −1 + 3 + 2 = 4.
  FormulaCall call(10, {4, 4}, {1, 0}, 0);
  call.Run();
  ExpectAt(call, 0, 4, 0);
  EXPECT_EQ(call.v.z.re, 4.0);  // the record's z is not the iterate
  EXPECT_EQ(call.v.z.im, 4.0);
}

TEST(Formula11, DivisorSubtractsZTimesC2) {
  // z = 1 → 2, c2 = sin 2: 2 − 15/(32 − 2·sin 2).
  FormulaCall call(11, {1, 0}, {0, 0}, 0, 1);
  call.Run();
  EXPECT_NEAR(call.At(0).re, 2.0 - 15.0 / (32.0 - 2.0 * std::sin(2.0)), 1e-15);
  EXPECT_EQ(call.v.z.re, 1.0);
}

TEST(Formula12, SineAndCosineOfTheIterate) {
  // z = 1 → 2, c2 = sin(1/2): 2 − (16 − 4·sin 2)/(32 − sin(1/2)·cos 2).
  FormulaCall call(12, {1, 0}, {0, 0}, 0, 1);
  call.Run();
  const double expected = 2.0 - (16.0 - 4.0 * std::sin(2.0)) / (32.0 - std::sin(0.5) * std::cos(2.0));
  EXPECT_NEAR(call.At(0).re, expected, 1e-15);
  EXPECT_EQ(call.v.z.re, 1.0);
}

}  // namespace
