// Render methods 25 to 32 on small hand-made orbits: the rescaled range of the sine of the
// orbit, the dimension helpers and the logarithm count. Expected values are worked out from
// the methods' definitions (the arithmetic is written beside them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <utility>
#include <vector>

#include "render1_fixture.h"

namespace {

using Entries = std::vector<std::pair<double, double>>;
using L = long double;

struct Case {
  const char* what;
  int32_t method;
  double factor4;
  int32_t maxIterations;
  Entries orbit;
  long double a, b;
  double rel;
};

class Render25To32 : public RenderTest {
 protected:
  void SetEntries(const Entries& entries) {
    for (size_t i = 0; i < entries.size(); ++i) {
      OrbitX[i] = entries[i].first;
      OrbitY[i] = entries[i].second;
    }
    rec.IterationCount = static_cast<int32_t>(entries.size());
  }
  void RunCase(const Case& c) {
    rec.Factor4 = c.factor4;
    rec.MaxIterations = c.maxIterations;
    SetEntries(c.orbit);
    ClearFaults();
    Run(c.method);
  }
  void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      RunCase(c);
      EXPECT_FALSE(FaultRaised()) << c.what;
      EXPECT_TRUE(NearRel(rec.ResultA, c.a, c.rel)) << c.what << " (A)";
      EXPECT_TRUE(NearRel(rec.ResultB, c.b, c.rel)) << c.what << " (B)";
    }
  }
};

// Rescaled-range dimension of a list of values: |ln(range / (n * spread))| / ln n, with
// spread = sqrt(2 * sum of squared deviations / n).
L RescaledRangeOf(const std::vector<L>& v) {
  const L n = v.size();
  L mean = 0, squares = 0;
  for (L x : v) mean += x;
  mean /= n;
  for (L x : v) squares += (x - mean) * (x - mean);
  const L spread = sqrtl(2 * squares / n);
  const L range = *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
  return fabsl(logl(range / (n * spread))) / logl(n);
}

// ---------------------------------------------------------------------------------------

TEST_F(Render25To32, SineOfTheOrbitRescaledRange) {
  // x: 0.5, -150 (the cap compares the signed value: not capped), 1 -> sines sin 0.5,
  // sin(-150) ~ 0.7149, sin 1. y: 150, 200, 300 all capped to 100: equal sines, B = 0.
  const L ax = RescaledRangeOf({sinl(0.5L), sinl(-150.0L), sinl(1.0L)});
  // Two distinct values d apart: range d, deviations +-d/2, spread = sqrt(2 * (d^2 / 2) / 2)
  // = d / sqrt 2, so range / (2 spread) = 1 / sqrt 2 and the dimension is (ln 2 / 2) / ln 2.
  const std::vector<Case> cases = {
      {"25 three entries", 25, 1, 10, {{0.5, 150}, {-150, 200}, {1, 300}}, ax, 0, 1e-12},
      {"25 two entries", 25, 1, 10, {{0.5, 150}, {-1, 150}}, 0.5L, 0, 1e-12},
      {"25 all above 100", 25, 1, 10, {{150, 101}, {200, 1000}}, 0, 0, 0},
      {"25 n = 1", 25, 1, 10, {{0.5, 0.25}}, 0, 0, 0},
      {"25 n = 0", 25, 1, 10, {}, 0, 0, 0},
  };
  ExpectCases(cases);
}

TEST_F(Render25To32, SineOrbitRewritesTheOrbit) {
  // Factor4 = 2: (0.25, 0) -> (sin 0.5, sin 1e-24); (-1e-30, -60) -> magnitude floor +1e-24,
  // -120 is not capped (signed compare).
  rec.Factor4 = 2;
  SetEntries({{0.25, 0}, {-1e-30, -60}});
  Run(25);
  EXPECT_TRUE(NearRel(OrbitX[0], sinl(0.5L), 1e-16));
  EXPECT_EQ(OrbitY[0], 1e-24);
  EXPECT_EQ(OrbitX[1], 1e-24);
  EXPECT_TRUE(NearRel(OrbitY[1], sinl(-120.0L), 1e-15));
}

TEST_F(Render25To32, Dimension5And6) {
  // 26: (1.25, 2): p = -0.25, q = 0, r = 0.0625, a = 0.078125, b = 0.125;
  //     (2.5, 3): p = 2 - 2.5 = -0.5, q = 0, r = 0.25, a = 0.625, b = 0.75;
  //     QA = 0.078125^2 + 0.625^2 = 0.396728515625, QB = 0.125^2 + 0.75^2 = 0.578125;
  //     A = |ln(2 QA)| / M, B = ln(2 QB) / M.
  // 27: (0.5, 0.25): x = 0.5 - sin 0.25 ~ 0.252596, y = 0.25 - sin x ~ 0.0000815;
  //     p = (1e-15 + 0) - x, q = (1e-15 + 0) - y; a = 2p^2 + q^2, b = p^2 + 2q^2.
  const auto point27 = [](L x, L y, L& a, L& b) {
    if (fabsl(x) > 100) x = 100;
    if (fabsl(y) > 100) y = 100;
    x = static_cast<double>(x - sinl(y));
    y = static_cast<double>(y - sinl(x));
    const L p = (1e-15L + nearbyintl(x)) - x, q = (1e-15L + nearbyintl(y)) - y;
    a = 2 * p * p + q * q;
    b = p * p + 2 * q * q;
  };
  L a0, b0, a1, b1, a2, b2;
  point27(0.5L, 0.25L, a0, b0);
  // (1.4, 0.1): x = 1.4 - sin 0.1 ~ 1.30017, y = 0.1 - sin x ~ -0.86355; p ~ -0.30017,
  // q = (1e-15 - 1) + 0.86355 ~ -0.13645: a ~ 0.1988, b ~ 0.1273.
  point27(1.4L, 0.1L, a1, b1);
  // (-150, 0.1): x = -150 has magnitude above 100 and becomes +100.
  point27(100.0L, 0.1L, a2, b2);
  const std::vector<Case> cases = {
      {"26 example", 26, 1, 10, {{1.25, 2}, {2.5, 3}}, fabsl(logl(0.79345703125L)) / 10,
       logl(1.15625L) / 10, 1e-14},
      {"26 n = 1", 26, 1, 10, {{1.25, 2}}, 0, 0, 0},
      {"26 n = 0", 26, 1, 10, {}, 0, 0, 0},
      {"27 example", 27, 1, 10, {{0.5, 0.25}}, a0, b0, 1e-12},
      {"27 largest", 27, 1, 10, {{0.5, 0.25}, {1.4, 0.1}, {-150, 0.1}},
       std::max({a0, a1, a2}), std::max({b0, b1, b2}), 1e-12},
      {"27 n = 0", 27, 1, 10, {}, 0, 0, 0},
  };
  ExpectCases(cases);
}

TEST_F(Render25To32, ExamplesMatchTheirFigures) {
  rec.Factor4 = 1;
  rec.MaxIterations = 1;
  SetEntries({{1.25, 2}, {2.5, 3}});
  Run(26);
  EXPECT_NEAR(rec.ResultA, 0.231356, 5e-7);
  EXPECT_NEAR(rec.ResultB, 0.145182, 5e-7);
  SetEntries({{0.5, 0.25}});
  Run(27);
  EXPECT_NEAR(rec.ResultA, 0.127610, 5e-7);
  EXPECT_NEAR(rec.ResultB, 0.063805, 5e-7);
  SetEntries({{0, 0}, {1, 1}});
  Run(28);
  EXPECT_NEAR(rec.ResultA, 0.065059, 5e-7);
  EXPECT_NEAR(rec.ResultB, 0.065059, 5e-7);
  SetEntries({{0, 0}});
  Run(29);
  EXPECT_NEAR(rec.ResultA / 7.56e25, 1, 1e-3);
  SetEntries({{1, 1}});
  Run(31);
  EXPECT_NEAR(rec.ResultA, 89.801, 5e-4);
  SetEntries({{1, 2}, {3, 1}});
  Run(31);
  EXPECT_NEAR(rec.ResultA, 0.81093, 5e-6);
  EXPECT_NEAR(rec.ResultB, 0.405465, 5e-7);
  ASSERT_FALSE(FaultRaised());
}

// Method 28's term of one entry: -1 / (1 + |ln|ln|ln r|||) for r = x^2 / y^2 and its inverse,
// with coordinates below 1e-24 in magnitude floored and ratios within 1e-15 of 1 replaced.
void LogCountTerms(L x, L y, L& ca, L& cb) {
  const L nearOne = 1 + 5 * 0x1p-52L;
  if (fabsl(x) < 1e-24L) x = 1e-24;
  if (fabsl(y) < 1e-24L) y = 1e-24;
  L q = static_cast<double>(x * x / (y * y));
  L p = static_cast<double>(1 / q);
  if (fabsl(q - 1) <= 1e-15L) q = nearOne;
  if (fabsl(p - 1) <= 1e-15L) p = nearOne;
  ca -= 1 / (1 + fabsl(logl(fabsl(logl(fabsl(logl(q)))))));
  cb -= 1 / (1 + fabsl(logl(fabsl(logl(fabsl(logl(p)))))));
}

TEST_F(Render25To32, LogCounting) {
  // (1, 1): q = p = 1 become 1 + 5 * 2^-52: v ~ 3.53905, C ~ -0.220310; / (ln 4 + 2).
  L ca1 = 0, cb1 = 0;
  LogCountTerms(1, 1, ca1, cb1);
  // (2, 1): q = 4, p = 0.25, |ln q| = |ln p| = 1.3863, v = |ln 0.32663| ~ 1.1189;
  // (1, 3): q = 1/9, |ln q| = 2.1972, v = |ln 0.78720| ~ 0.2392;
  // (0, 1): x floored to 1e-24, q = 1e-48, |ln q| ~ 110.52, v ~ 1.5487.
  L ca = 0, cb = 0;
  LogCountTerms(2, 1, ca, cb);
  LogCountTerms(1, 3, ca, cb);
  LogCountTerms(0, 1, ca, cb);
  const std::vector<Case> cases = {
      {"28 example", 28, 1, 10, {{0, 0}, {1, 1}}, -ca1 / (logl(4.0L) + 2), -cb1 / (logl(4.0L) + 2), 1e-13},
      {"28 three counted entries", 28, 1, 10, {{9, 9}, {2, 1}, {1, 3}, {0, 1}}, -ca / (logl(6.0L) + 4),
       -cb / (logl(6.0L) + 4), 1e-13},
      {"28 n = 1", 28, 1, 10, {{1, 1}}, 0, 0, 0},
      {"28 n = 0", 28, 1, 10, {}, 0, 0, 0},
  };
  ExpectCases(cases);
}

// ---------------------------------------------------------------------------------------

TEST_F(Render25To32, DimensionEstimates) {
  // 29, (0.5, 1) and (1, 0.5): s = sin 0.25, t = sin 1 (swapped for the second entry),
  // w = sqrt(s^2 + t^2) for both. a0 = sin 0.5 + w, b0 = sin 1 + w, a1 = b0, b1 = a0.
  // Ranges (absolute extremes): sin 1 - sin 0.5 for both. Terms d = v + v / (i + 1e-15):
  // d0 = v (1 + 1e15), d1 = v + v / (1 + 1e-15).
  const L w = sqrtl(sinl(0.25L) * sinl(0.25L) + sinl(1.0L) * sinl(1.0L));
  const L a0 = sinl(0.5L) + w, b0 = sinl(1.0L) + w;
  const auto term = [](L v, int i) { return v + v / (i + 1e-15L); };
  const auto dim = [](L range, L d0, L d1) {
    const L spread = sqrtl(2 * (d0 * d0 + d1 * d1) / 2 + 1e-24L);
    return fabsl(logl(range / (2 * spread))) / logl(2.0L);
  };
  const L range29 = b0 - a0;
  const L a29 = dim(range29, term(a0, 0), term(b0, 1));
  const L b29 = dim(range29, term(b0, 0), term(a0, 1));

  // 30, (1.25, 2): p = -0.25, q = 0, r = 0.0625, a = 1.5625 + r = 1.625, b = 4 + r = 4.0625;
  // (3, 0.5): p = 0, q = round(0.5) - 0.5 = -0.5, r = 0.25, a = 9.25, b = 0.25 + r = 0.5.
  // Ranges 7.625 and 3.5625; last terms 9.25 + 9.25 / (1 + 1e-15) ~ 18.5 and ~ 1.
  // A = |2 ln(18.5 / 7.625)| / M, B = |2 ln(1 / 3.5625)| / M.
  const L a30 = fabsl(2 * logl((1e-15L + term(9.25L, 1)) / 7.625L)) / 10;
  const L b30 = fabsl(2 * logl((1e-15L + term(0.5L, 1)) / 3.5625L)) / 10;
  // 30 with n = 1 and (1, 1): a = b = 1, d = 1 + 1e15, range floored to 1e-24.
  const L one30 = 2 * logl((1e-15L + term(1, 0)) / 1e-24L) / 10;

  // 31, the minimum test: (0, 1) and (2, 1): a = 0 fails it, so MinX = MaxX = 4 and the range
  // is floored to 1e-24; the y values are both 1, floored as well. Last terms ~ 8 and ~ 2.
  const L a31 = logl((1e-15L + term(4, 1)) / 1e-24L) / 10;
  const L b31 = logl((1e-15L + term(1, 1)) / 1e-24L) / 10;

  // 32, F = 1, (1, 2): r = 5, a = 5 / 2 = 2.5, b = 5 / 5 = 1; (3, 0.5): r = 9.25,
  // a = 9.25 / 10 = 0.925, b = 9.25 / 1.25 = 7.4. Terms v + |v| / (i + 1 + 1e-15):
  // 5, 1.3875 and 2, 11.1. Ranges 1.575 and 6.4.
  const auto term32 = [](L v, int i) { return v + v / (i + 1 + 1e-15L); };
  const L a32 = dim(1.575L, term32(2.5L, 0), term32(0.925L, 1));
  const L b32 = dim(6.4L, term32(1, 0), term32(7.4L, 1));

  const std::vector<Case> cases = {
      {"29 two entries", 29, 1, 10, {{0.5, 1}, {-1, 0.5}}, a29, b29, 1e-12},
      // One entry that passes the minimum test: the extremes coincide.
      {"29 n = 1", 29, 1, 10, {{0.5, 1}}, 0, 0, 0},
      {"29 n = 0", 29, 1, 10, {}, 0, 0, 0},
      {"30 two entries", 30, 1, 10, {{1.25, 2}, {3, 0.5}}, a30, b30, 1e-13},
      {"30 n = 1", 30, 1, 10, {{1, 1}}, one30, one30, 1e-13},
      {"30 n = 0", 30, 1, 10, {}, 0, 0, 0},
      // 31 example: u = 1, 9, v = 4, 1; ranges 8 and 3; last terms ~ 18 and ~ 2.
      {"31 example", 31, 1, 10, {{1, 2}, {3, 1}}, logl((1e-15L + term(9, 1)) / 8) / 10,
       fabsl(logl((1e-15L + term(1, 1)) / 3)) / 10, 1e-13},
      {"31 minimum test", 31, 1, 10, {{0, 1}, {2, -1}}, a31, b31, 1e-13},
      {"31 n = 0", 31, 1, 10, {}, 0, 0, 0},
      {"32 two entries", 32, 1, 10, {{1, 2}, {3, 0.5}}, a32, b32, 1e-12},
      {"32 F = 0", 32, 0, 10, {{1, 2}, {3, 0.5}}, 0, 0, 0},
      {"32 n = 1", 32, 1, 10, {{1, 2}}, 0, 0, 0},
  };
  ExpectCases(cases);
}

TEST_F(Render25To32, Dimension8OfAZeroEntry) {
  // (0, 0): u = v = 1e-24, a = b = 1e-24 fails the minimum test (MinX keeps 1e24); the
  // ending adds 1e-24 to MaxX, the range is 2e-24 - 1e24, LogCount = 1e-24;
  // spread = sqrt(2 * (1e-24 + 1e-9)^2 + 1e-24) with d = a + a / 1e-15 ~ 1e-9.
  rec.MaxIterations = 10;
  SetEntries({{0, 0}});
  Run(29);
  const L d = 1e-24L + 1e-24L / 1e-15L;
  const L spread = sqrtl(2 * d * d + 1e-24L);
  const L expected = fabsl(logl(fabsl(2e-24L - 1e24L) / spread)) / 1e-24L;
  EXPECT_TRUE(NearRel(rec.ResultA, expected, 1e-12));
  EXPECT_EQ(rec.ResultA, rec.ResultB);
  EXPECT_EQ(OrbitStats.MinX, 1e24);
}

TEST_F(Render25To32, Faults) {
  // k = 1 / M would divide by zero for M = 0: it is 0 then, and nothing faults.
  for (int32_t method : {26, 30, 31}) {
    rec.MaxIterations = 0;
    SetEntries({{1.25, 2}, {0.5, 0.25}, {2, 3}});
    ClearFaults();
    Run(method);
    EXPECT_FALSE(FaultRaised()) << method;
    EXPECT_TRUE(std::isfinite(rec.ResultA) && std::isfinite(rec.ResultB)) << method;
    SetEntries({});
    ClearFaults();
    Run(method);
    EXPECT_FALSE(FaultRaised()) << method;
  }
  // 28: a ratio beyond the double range: x floored to 1e-24 against y = 1e200 gives
  // q = 1e-448, stored as 0, and p = 1 / 0.
  rec.MaxIterations = 10;
  SetEntries({{0, 0}, {0, 1e200}});
  ClearFaults();
  Run(28);
  EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
  ClearFaults();
}

}  // namespace
