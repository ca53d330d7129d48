// The complex functions of the formula library: limits, unreducible arguments, in-place
// effects, and the textbook arithmetic under them.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <complex>
#include <limits>

#include "complex_fns.h"
#include "library_test_support.h"

using namespace zuvex;

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Relative closeness for values that may be huge (cosh 50 is about 2.6e21).
void ExpectClose(double expected, double actual, double rel = 1e-14) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * rel) << "expected " << expected;
}
void ExpectClose(std::complex<double> expected, const TComplex& actual, double rel = 1e-14) {
  ExpectClose(expected.real(), actual.re, rel);
  ExpectClose(expected.imag(), actual.im, rel);
}

TEST(LibraryLimits, PartLimitCases) {
  struct Case {
    double in, out;
  };
  const Case cases[] = {
      {50.0, 50.0},         {-50.0, -50.0},    {std::nextafter(50.0, 100.0), 50.0}, {-50.5, -50.0},
      {1e300, 50.0},        {-Inf, -50.0},     {Inf, 50.0},                          {49.999, 49.999},
      {-0.0, -0.0},         {0.0, 0.0},
  };
  for (const Case& k : cases) EXPECT_TRUE(SameBits(ClampPart(k.in), k.out)) << k.in;
  EXPECT_TRUE(std::isnan(ClampPart(NaN)));
}

TEST(LibraryLimits, TinyLimitPushesAwayFromZero) {
  struct Case {
    double in, out;
  };
  const Case cases[] = {{0.0, -1e-24}, {-0.0, -1e-24}, {5e-25, 1e-24}, {-5e-25, -1e-24},
                        {1e-24, 1e-24}, {-1e-24, -1e-24}, {2e-24, 2e-24}, {-3.0, -3.0}};
  for (const Case& k : cases) EXPECT_EQ(AwayFromZero(k.in), k.out) << k.in;
  EXPECT_TRUE(std::isnan(AwayFromZero(NaN)));
}

// The x87 could not reduce arguments of magnitude 2^63 or more: sine 0, cosine 1 there;
// below it the maths library's values; infinity stays an invalid operation.
TEST(LibrarySinCos, UnreducibleArguments) {
  for (double x : {0x1p63, -0x1p63, 0x1p64, 1e300, -1e300, std::numeric_limits<double>::max()}) {
    EXPECT_EQ(lsin(x), 0.0) << x;
    EXPECT_EQ(lcos(x), 1.0) << x;
  }
  const double below = std::nextafter(0x1p63, 0.0);
  EXPECT_EQ(lsin(below), std::sin(below));
  EXPECT_EQ(lcos(-below), std::cos(-below));
  EXPECT_NE(lsin(below), 0.0);
  EXPECT_TRUE(std::isnan(lsin(Inf)));
  EXPECT_TRUE(std::isnan(lcos(-Inf)));
  EXPECT_TRUE(std::isnan(lsin(NaN)));
}

TEST(LibraryComplexFunctions, CcosZLimitsTheWorkingZInPlace) {
  TComplex z{60.0, -70.0};
  const TComplex r = ccos_z(z);
  EXPECT_EQ(z.re, 50.0);
  EXPECT_EQ(z.im, -50.0);
  ExpectClose(std::cos(std::complex<double>(50.0, -50.0)), r);
}

TEST(LibraryComplexFunctions, CexpCLimitsTheWorkingCInPlace) {
  TComplex c{-70.0, 80.0};
  const TComplex r = cexp_c(c);
  EXPECT_EQ(c.re, -50.0);
  EXPECT_EQ(c.im, 50.0);
  ExpectClose(std::exp(-50.0) * std::complex<double>(std::cos(50.0), std::sin(50.0)), r);
}

TEST(LibraryComplexFunctions, CexpZLimitsOnlyARealCopy) {
  const TComplex z{100.0, 1.0};
  const TComplex r = cexp_z(z);
  EXPECT_EQ(z.re, 100.0);
  ExpectClose(std::exp(50.0) * std::complex<double>(std::cos(1.0), std::sin(1.0)), r);
  // The imaginary part is not limited: 60 goes into cos and sin as it is.
  ExpectClose(std::complex<double>(std::cos(60.0), std::sin(60.0)), cexp_z(TComplex{0.0, 60.0}));
  // ... and an unreducible imaginary part gives e^x·(1 + 0i).
  const TComplex big = cexp_z(TComplex{1.0, 0x1p70});
  ExpectClose(std::exp(1.0), big.re);
  EXPECT_EQ(big.im, 0.0);
}

TEST(LibraryComplexFunctions, ExactLimitsAreKept) {
  TComplex z{50.0, -50.0};
  const TComplex before = z;
  ccos_z(z);
  EXPECT_TRUE(SameBits(z, before));
  TComplex c{-50.0, 50.0};
  cexp_c(c);
  EXPECT_TRUE(SameBits(c, TComplex{-50.0, 50.0}));
}

TEST(LibraryComplexFunctions, CtanOfZeroWorksAwayFromZero) {
  const TComplex r = ctan_z(TComplex{0.0, 0.0});
  EXPECT_EQ(r.re, -1e-24);
  EXPECT_EQ(r.im, 0.0);
}

TEST(LibraryComplexFunctions, CtanMatchesTangentAndLimits) {
  ExpectClose(std::tan(std::complex<double>(0.7, -0.3)), ctan_z(TComplex{0.7, -0.3}), 1e-13);
  // Both parts limited to 50 first: tan(1 + 80i) is worked out as tan(1 + 50i), which is i
  // up to a real part of about 1e-43.
  const TComplex r = ctan_z(TComplex{1.0, 80.0});
  EXPECT_NEAR(r.re, 0.0, 1e-40);
  EXPECT_DOUBLE_EQ(r.im, 1.0);
  const TComplex n = ctan_z(TComplex{-70.0, 0.25});  // real part limited to -50
  ExpectClose(std::tan(std::complex<double>(-50.0, 0.25)), n, 1e-12);
}

TEST(LibraryComplexFunctions, CsincosLimitsOnlyTheImaginaryPart) {
  TComplex zsin, zcos;
  csincos_z(TComplex{0.0, 60.0}, zsin, zcos);
  EXPECT_EQ(zsin.re, 0.0);
  ExpectClose(std::sinh(50.0), zsin.im);
  ExpectClose(std::cosh(50.0), zcos.re);
  EXPECT_EQ(zcos.im, 0.0);

  csincos_z(TComplex{1.25, -0.5}, zsin, zcos);
  ExpectClose(std::sin(std::complex<double>(1.25, -0.5)), zsin);
  ExpectClose(std::cos(std::complex<double>(1.25, -0.5)), zcos);

  // The real part is not limited: 60 reaches sin and cos as it is.
  csincos_z(TComplex{60.0, 0.5}, zsin, zcos);
  ExpectClose(std::sin(std::complex<double>(60.0, 0.5)), zsin);
}

TEST(LibraryComplexFunctions, CsincosOfAnUnreducibleRealPart) {
  for (double x : {0x1p63, -0x1p64}) {
    TComplex zsin, zcos;
    csincos_z(TComplex{x, 0.5}, zsin, zcos);
    EXPECT_EQ(zsin.re, 0.0);  // sin 0 · cosh
    ExpectClose(std::sinh(0.5), zsin.im);
    ExpectClose(std::cosh(0.5), zcos.re);
    EXPECT_EQ(zcos.im, 0.0);  // −(0 · sinh)
  }
}

TEST(LibraryComplexFunctions, CsinAndCcosLimitBothCopies) {
  ExpectClose(std::sin(std::complex<double>(50.0, -50.0)), csin(60.0, -1e9));
  ExpectClose(std::cos(std::complex<double>(-50.0, 50.0)), ccos(-75.0, 51.0));
  ExpectClose(std::sin(std::complex<double>(0.3, 0.4)), csin(0.3, 0.4));
  ExpectClose(std::cos(std::complex<double>(0.3, 0.4)), ccos(0.3, 0.4));
}

TEST(LibraryComplexFunctions, NormOfStep) {
  EXPECT_EQ(norm_dz(TComplex{3.0, 4.0}), 25.0L);
  // Carried in extended precision: 1e200² does not overflow.
  const ext big = norm_dz(TComplex{1e200, 0.0});
  EXPECT_GT(big, 1e399L);
  EXPECT_LT(big, 1e401L);
}

TEST(LibraryComplexArithmetic, TextbookOperations) {
  const TComplex a{1.5, -2.0}, b{0.5, 4.0};
  const TComplex p = a * b;  // (0.75 + 8) + (6 − 1)i
  EXPECT_EQ(p.re, 8.75);
  EXPECT_EQ(p.im, 5.0);
  const TComplex q = TComplex{8.75, 5.0} / b;  // back to a
  EXPECT_DOUBLE_EQ(q.re, 1.5);
  EXPECT_DOUBLE_EQ(q.im, -2.0);
  const TComplex s = a - b + TComplex{1.0, 1.0};
  EXPECT_EQ(s.re, 2.0);
  EXPECT_EQ(s.im, -5.0);
}

// A real constant is k + 0i through the full product: 0 · ∞ makes a NaN where plain scaling
// would not.
TEST(LibraryComplexArithmetic, RealConstantGoesThroughTheFullProduct) {
  const TComplex r = 2.0 * TComplex{Inf, 1.0};
  EXPECT_EQ(r.re, Inf);
  EXPECT_TRUE(std::isnan(r.im));
}

TEST(LibraryComplexArithmetic, ZeroDivisorFaults) {
  std::feclearexcept(FE_ALL_EXCEPT);
  TComplex q = TComplex{1.0, 1.0} / TComplex{0.0, 0.0};
  asm volatile("" : "+m"(q));
  EXPECT_TRUE(std::isnan(q.re) || std::isinf(q.re));
  EXPECT_TRUE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO));
  std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace
