// The engine's complex multiplication, sine and cosine: clamps, values, and faulting parts
// that become 0 without leaving a fault behind.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <vector>

#include "complex.h"
#include "fp_faults.h"

namespace {

// Runs `op` with clear flags and checks it leaves no fault behind.
template <class Op>
void ExpectNoFaultLeft(Op op) {
  ClearFaults();
  op();
  EXPECT_FALSE(FaultRaised());
}

TEST(ComplexSinCos, MatchOrdinaryValuesInsideTheClamps) {
  const TComplex args[] = {{1, 2}, {-0.5, 0.25}, {3, -1.5}, {-99.5, 7}, {0.001, -40}};
  for (const TComplex& a : args) {
    const std::complex<long double> z(a.re, a.im);
    const std::complex<long double> s = std::sin(z), c = std::cos(z);
    TComplex rs, rc;
    ExpectNoFaultLeft([&] {
      ComplexSin(a, rs);
      ComplexCos(a, rc);
    });
    EXPECT_NEAR(rs.re, static_cast<double>(s.real()), 1e-14 * std::abs(s)) << a.re << "," << a.im;
    EXPECT_NEAR(rs.im, static_cast<double>(s.imag()), 1e-14 * std::abs(s)) << a.re << "," << a.im;
    EXPECT_NEAR(rc.re, static_cast<double>(c.real()), 1e-14 * std::abs(c)) << a.re << "," << a.im;
    EXPECT_NEAR(rc.im, static_cast<double>(c.imag()), 1e-14 * std::abs(c)) << a.re << "," << a.im;
  }
}

TEST(ComplexSinCos, ClampPartsNearZeroAndBeyondHundredToPositiveValues) {
  // Each row: argument, and the argument it must be computed as.
  struct Row {
    TComplex arg, as;
  };
  const Row rows[] = {
      {{-200, 0}, {100, 1e-20}},         // -200 -> +100, 0 -> +1e-20
      {{-100, -100}, {-100, -100}},      // exactly 100 in magnitude: kept
      {{-100.0000001, 150}, {100, 100}}, // beyond 100: +100 whatever the sign
      {{-5e-21, -0.0}, {1e-20, 1e-20}},  // below 1e-20: +1e-20 whatever the sign
      {{1e-20, -1e-20}, {1e-20, 1e-20}}, // the 64-bit 1e-20 itself lies below the bound
      {{-INFINITY, INFINITY}, {100, 100}},
  };
  for (const Row& row : rows) {
    TComplex got, want;
    ComplexSin(row.arg, got);
    ComplexSin(row.as, want);
    EXPECT_EQ(got.re, want.re) << row.arg.re << "," << row.arg.im;
    EXPECT_EQ(got.im, want.im) << row.arg.re << "," << row.arg.im;
    ComplexCos(row.arg, got);
    ComplexCos(row.as, want);
    EXPECT_EQ(got.re, want.re) << row.arg.re << "," << row.arg.im;
    EXPECT_EQ(got.im, want.im) << row.arg.re << "," << row.arg.im;
  }
}

TEST(ComplexSinCos, HyperbolicPartsFollowTheHalfExponentialRule) {
  // sinh(1e-20) = h - 0.25/h with h = e^(1e-20)/2: e^(1e-20) is 1 in extended precision, so
  // the sinh is exactly 0 and the imaginary parts below are 0, not cos(100)*1e-20.
  TComplex r;
  ComplexSin({-200, 0}, r);
  EXPECT_NEAR(r.re, -0.50636564110975879, 1e-15);  // sin(100) * cosh(1e-20) = sin(100)
  EXPECT_EQ(r.im, 0.0);
  ComplexCos({0, 0}, r);
  EXPECT_EQ(r.re, 1.0);  // cos(1e-20) * cosh(1e-20)
  EXPECT_EQ(r.im, 0.0);  // -sin(1e-20) * 0
  EXPECT_TRUE(std::signbit(r.im));
  // Largest argument: cosh(100) and sinh(100) stay inside the 64-bit range.
  ExpectNoFaultLeft([&] { ComplexSin({100, 100}, r); });
  EXPECT_NEAR(r.re, std::sin(100.0) * std::cosh(100.0), 1e-13 * std::cosh(100.0));
}

TEST(ComplexSinCos, ResultMayBeTheArgument) {
  TComplex w{1, 2}, expected;
  ComplexSin(w, expected);
  ComplexSin(w, w);
  EXPECT_EQ(w.re, expected.re);
  EXPECT_EQ(w.im, expected.im);
  w = {1, 2};
  ComplexCos(w, expected);
  ComplexCos(w, w);
  EXPECT_EQ(w.re, expected.re);
  EXPECT_EQ(w.im, expected.im);
}

TEST(ComplexSinCos, NanPassesThroughWithoutAFault) {
  // The NaN arrives at run time, as in a drawing: a constant would let the compiler decide
  // the comparisons while compiling, and no flag could be raised.
  volatile double nan = NAN;
  for (const TComplex a : {TComplex{nan, 1}, TComplex{1, nan}}) {
    TComplex s, c;
    ExpectNoFaultLeft([&] {
      ComplexSin(a, s);
      ComplexCos(a, c);
    });
    EXPECT_TRUE(std::isnan(s.re) || std::isnan(s.im));
    EXPECT_TRUE(std::isnan(c.re) || std::isnan(c.im));
  }
}

TEST(ExtSinCos, ArgumentsOfTwoToTheSixtyThreeAndBeyondGiveZero) {
  EXPECT_EQ(ExtSin(0x1p63L), 0.0L);
  EXPECT_EQ(ExtSin(-0x1p63L), 0.0L);
  EXPECT_EQ(ExtCos(1e19L), 0.0L);
  EXPECT_EQ(ExtCos(INFINITY), 0.0L);
  EXPECT_NE(ExtSin(0x1p63L - 1024), 0.0L);
  EXPECT_NEAR(static_cast<double>(ExtCos(0.5L)), std::cos(0.5), 1e-16);
}

// The pair must be the very values of the separate sine and cosine (the render code and the
// complex functions take it in their place): extended arguments of every magnitude from 2^-70
// to just below 2^63, with random low bits, and the edges.
TEST(ExtSinCos, PairEqualsTheSeparateSineAndCosineToTheBit) {
  std::mt19937_64 random(20261217);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::vector<long double> args = {0.0L, -0.0L, 0x1p63L, -0x1p63L, 0x1p63L - 1024, 1e19L, INFINITY, -INFINITY};
  for (int e = -70; e <= 62; ++e)
    for (int i = 0; i < 2000; ++i)
      args.push_back(std::ldexp(static_cast<long double>(unit(random)) + unit(random) * 0x1p-53L, e));
  for (const long double x : args) {
    const ExtSinCosPair p = ExtSinCos(x);
    const long double s = ExtSin(x), c = ExtCos(x);
    ASSERT_EQ(std::memcmp(&p.sin, &s, 10), 0) << static_cast<double>(x);
    ASSERT_EQ(std::memcmp(&p.cos, &c, 10), 0) << static_cast<double>(x);
  }
  const ExtSinCosPair n = ExtSinCos(NAN);
  EXPECT_TRUE(std::isnan(n.sin));
  EXPECT_TRUE(std::isnan(n.cos));
}

TEST(ComplexMul, Products) {
  TComplex r;
  ExpectNoFaultLeft([&] { ComplexMul({1, 2}, {3, -4}, r); });
  EXPECT_EQ(r.re, 11.0);  // 3 + 8
  EXPECT_EQ(r.im, 2.0);   // 6 - 4
  TComplex a{0.5, -1.5};
  ComplexMul(a, a, a);  // the result may be an input
  EXPECT_EQ(a.re, 0.25 - 2.25);
  EXPECT_EQ(a.im, -1.5);
}

TEST(ComplexMul, AnOverflowingPartIsZeroAndTheOtherIsKept) {
  TComplex r;
  ExpectNoFaultLeft([&] { ComplexMul({1e200, 0}, {1e200, 0}, r); });
  EXPECT_EQ(r.re, 0.0);
  EXPECT_EQ(r.im, 0.0);
  ExpectNoFaultLeft([&] { ComplexMul({1e200, 1}, {1e200, 1}, r); });
  EXPECT_EQ(r.re, 0.0);     // 1e400 - 1 overflows the store
  EXPECT_EQ(r.im, 2e200);   // 1e200 + 1e200
  ExpectNoFaultLeft([&] { ComplexMul({1e200, 1e200}, {1e200, 1e200}, r); });
  EXPECT_EQ(r.re, 0.0);     // 1e400 - 1e400 = 0 computed in extended precision: no fault
  EXPECT_EQ(r.im, 0.0);     // 2e400 overflows
}

TEST(ComplexMul, OverflowIsDecidedByTheRoundedStore) {
  // DBL_MAX + 2^969 rounds down to DBL_MAX; DBL_MAX + 2^970 is the half-way point to 2^1024
  // and rounds up (to even): an overflow.
  TComplex r;
  ExpectNoFaultLeft([&] { ComplexMul({DBL_MAX, -1}, {1, std::ldexp(1.0, 969)}, r); });
  EXPECT_EQ(r.re, DBL_MAX);
  ExpectNoFaultLeft([&] { ComplexMul({DBL_MAX, -1}, {1, std::ldexp(1.0, 970)}, r); });
  EXPECT_EQ(r.re, 0.0);
  // The same stores made by the processor itself, to confirm the bound.
  FaultShield shield;
  volatile long double below = static_cast<long double>(DBL_MAX) + std::ldexp(1.0L, 969);
  volatile long double at = static_cast<long double>(DBL_MAX) + std::ldexp(1.0L, 970);
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile double stored = below;
  EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW));
  stored = at;
  EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
  (void)stored;
}

TEST(ComplexMul, InfinitiesAndNansFaultPartByPart) {
  TComplex r;
  // re = inf*0 - 0*1: invalid -> 0; im = 0*0 + inf*1 = inf, no fault.
  ExpectNoFaultLeft([&] { ComplexMul({INFINITY, 0}, {0, 1}, r); });
  EXPECT_EQ(r.re, 0.0);
  EXPECT_EQ(r.im, INFINITY);
  // re = inf*1 - inf*1: invalid -> 0; im = inf*1 + inf*1 = inf.
  ExpectNoFaultLeft([&] { ComplexMul({INFINITY, INFINITY}, {1, 1}, r); });
  EXPECT_EQ(r.re, 0.0);
  EXPECT_EQ(r.im, INFINITY);
  // A quiet NaN is no fault: it passes through (NaN * 0 is NaN too).
  ExpectNoFaultLeft([&] { ComplexMul({NAN, 1}, {1, 0}, r); });
  EXPECT_TRUE(std::isnan(r.re));
  EXPECT_TRUE(std::isnan(r.im));
}

TEST(ComplexMul, FlagsRaisedBeforeAreKept) {
  TComplex r;
  for (const TComplex a : {TComplex{1e200, 0}, TComplex{INFINITY, 0}}) {
    ClearFaults();
    std::feraiseexcept(FE_DIVBYZERO);
    ComplexMul(a, {1e200, 0}, r);
    EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_INVALID));
  }
  ClearFaults();
}

}  // namespace
