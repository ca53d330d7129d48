// Render methods 14 to 24 on small hand-made orbits: the Gaussian sums, the orbit traps with
// their trap point, and the midpoints of extremes. Expected values are worked out from the
// methods' definitions (the arithmetic is written beside them).
#include <gtest/gtest.h>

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
  double factor4, strands;
  int32_t maxIterations;
  Entries orbit;
  long double a, b;  // expected ResultA, ResultB
  double rel;        // relative tolerance
};

class Render14To24 : public RenderTest {
 protected:
  void RunCase(const Case& c) {
    rec.Factor4 = c.factor4;
    rec.Strands = c.strands;
    rec.MaxIterations = c.maxIterations;
    SetEntries(c.orbit);
    ClearFaults();
    Run(c.method);
  }
  void SetEntries(const Entries& entries) {
    for (size_t i = 0; i < entries.size(); ++i) {
      OrbitX[i] = entries[i].first;
      OrbitY[i] = entries[i].second;
    }
    rec.IterationCount = static_cast<int32_t>(entries.size());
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

const L ln2 = logl(2.0L), ln3 = logl(3.0L), ln4 = logl(4.0L);
// Weights of the Gaussian sums: W(i) = ln(i + 2) + i (the 1e-15 inside is below these
// tolerances).
const L W0 = ln2, W1 = ln3 + 1, W2 = ln4 + 2;

// ---------------------------------------------------------------------------------------

TEST_F(Render14To24, GaussianSums) {
  // 15: entry (1.5, 0.5): p = sin(sin 2.25) ~ 0.7020 (nearest integer 1), q = sin(sin 0.25)
  // ~ 0.2449 (nearest 0).
  const L p15 = sinl(sinl(2.25L)), q15 = sinl(sinl(0.25L));
  // 16: entry (0.5, 1): p1 = sin 0.5, q1 = sin 1; p = sin(q1 + p1) ~ 0.9689; then
  // q = sin(p + q1) with the NEW p ~ 0.9715 (both nearest 1).
  const L p16 = sinl(sinl(1.0L) + sinl(0.5L)), q16 = sinl(p16 + sinl(1.0L));
  // 17: entry (2, 0.75): xy = 1.5; p = sin(sin 1.5) ~ 0.8401 (nearest 1), q = sin(cos 1.5)
  // ~ 0.0707 (nearest 0).
  const L p17 = sinl(sinl(1.5L)), q17 = sinl(cosl(1.5L));
  // 17 with a cap and a floor: entry 0 (150, 0.01) is capped to x = 100, so xy = 1:
  // p = sin(sin 1) ~ 0.7456, q = sin(cos 1) ~ 0.5144 (nearest 1); entry 1 (2, 1): xy = 2,
  // p = sin(sin 2) ~ 0.7890, q1 = cos 2 < 0 is floored to 1e-24, q = sin(1e-24) = 1e-24.
  const L p17a = sinl(sinl(1.0L)), q17a = sinl(cosl(1.0L)), p17b = sinl(sinl(2.0L));

  const std::vector<Case> cases = {
      // r = 1.2^2 + 0.5^2 = 1.69, d = |1.69 - 2| = 0.31, W(1) = ln 3 + 1; sums / ln 3.
      {"14 example", 14, 1, 0.15, 10, {{9, 9}, {1.2, 0.5}}, 0.31L / W1 / ln3, 0.31L / W1 / ln3, 1e-13},
      // F = 2: entry 1 -> (0.7, 0): r = 0.49, d = 0.49; entry 2 -> (-120.2, 0.5): the magnitude
      // is capped, x = +100, r = 10000.25, d = 0.25. Sums / ln 4.
      {"14 cap", 14, 2, 0.15, 10, {{5, 5}, {0.35, 0}, {-60.1, 0.25}},
       (0.49L / W1 + 0.25L / W2) / ln4, (0.49L / W1 + 0.25L / W2) / ln4, 1e-13},
      // r = 0 is floored to 1e-24, d = 1e-24.
      {"14 floor", 14, 1, 0.15, 10, {{0, 0}, {0, 0}}, 1e-24L / W1 / ln3, 1e-24L / W1 / ln3, 1e-13},
      {"14 n = 1", 14, 1, 0.15, 10, {{1.2, 0.5}}, 0, 0, 0},
      {"14 n = 0", 14, 1, 0.15, 10, {}, 0, 0, 0},
      // F = 0: p = sin(0) = 0 is floored to 1e-24, sin(1e-24) = 1e-24; 3 * (1e-24 / ln 2) / ln 2.
      {"15 F = 0", 15, 0, 0.15, 10, {{3, 4}}, 3e-24L / W0 / ln2, 3e-24L / W0 / ln2, 1e-13},
      {"15 one entry", 15, 1, 0.15, 10, {{1.5, 0.5}}, 3 * (1 - p15) / W0 / ln2, 3 * q15 / W0 / ln2, 1e-13},
      // Entry 1 (-2, 150): x = 2, y = 100 (cap); p1 = sin 4 < 0 and q1 = sin 10000 < 0 are
      // floored, adding 1e-24 / W(1) each.
      {"15 cap and floor", 15, 1, 0.15, 10, {{1.5, 0.5}, {-2, 150}},
       3 * ((1 - p15) / W0 + 1e-24L / W1) / ln3, 3 * (q15 / W0 + 1e-24L / W1) / ln3, 1e-13},
      {"15 n = 0", 15, 1, 0.15, 10, {}, 0, 0, 0},
      {"16 new p", 16, 1, 0.15, 10, {{0.5, 1}}, 3 * (1 - p16) / W0 / ln2, 3 * (1 - q16) / W0 / ln2, 1e-13},
      // Negative Factor4: the scaled point is |v| * F = (-0.5, -1); p1 = |sin(-0.5)|, so the
      // same values as with F = 1.
      {"16 negative F", 16, -1, 0.15, 10, {{0.5, 1}}, 3 * (1 - p16) / W0 / ln2, 3 * (1 - q16) / W0 / ln2, 1e-13},
      {"16 n = 0", 16, 1, 0.15, 10, {}, 0, 0, 0},
      {"17 one entry", 17, 1, 0.15, 10, {{2, 0.75}}, 3 * (1 - p17) / W0 / ln2, 3 * q17 / W0 / ln2, 1e-13},
      {"17 cap and floor", 17, 1, 0.15, 10, {{150, 0.01}, {2, 1}},
       3 * ((1 - p17a) / W0 + (1 - p17b) / W1) / ln3, 3 * ((1 - q17a) / W0 + 1e-24L / W1) / ln3, 1e-13},
      {"17 n = 0", 17, 1, 0.15, 10, {}, 0, 0, 0},
  };
  ExpectCases(cases);
}

TEST_F(Render14To24, GaussianExampleMatchesItsFigure) {
  // The worked example of method 14: A = B, about 0.13446.
  rec.Factor4 = 1;
  SetEntries({{0, 0}, {1.2, 0.5}});
  Run(14);
  EXPECT_NEAR(rec.ResultA, 0.13446, 5e-6);
  EXPECT_EQ(rec.ResultA, rec.ResultB);
}

// ---------------------------------------------------------------------------------------

TEST_F(Render14To24, SquareRootTraps) {
  // 18, entry (0.5, 0.5): x' = y' = (sin 0.5 + (0.25 - 0.5)) - sin 0.25 ~ -0.017978 < S = 0.05;
  // t = 1 - x'/S ~ 1.35957; A = B = sqrt(t) / M.
  const L x18 = (sinl(0.5L) + (0.25L - 0.5L)) - sinl(0.25L);
  const L t18 = 1 - x18 / 0.05L;
  // 19, entry (1, 0.5): x' = 2 - 1/(((0.5 + 0.5) - 0.5) - sin 0.25) ~ -1.9589 < 0.15;
  // y' = 2 - 1/(((0.5 x' + 0.5) - x') - sin(x'^2)) ~ 1.528, not trapped: B = 0.
  const L x19 = 2 - 1 / (0.5L - sinl(0.25L));
  const L y19 = 2 - 1 / (((0.5L * x19 + 0.5L) - x19) - sinl(x19 * x19));
  ASSERT_GT(y19, 0.15L);
  // 19, entry (0.5, 0.25): x' = 2 - 1/(((0.125 + 0.5) - 0.25) - sin 0.0625) ~ -1.1996; y' from
  // x': 2 - 1/(((0.25 x' + 0.5) - x') - sin(x'^2)) ~ -0.4488; both below 0.15.
  const L x19b = 2 - 1 / ((0.375L) - sinl(0.0625L));
  const L y19b = 2 - 1 / (((0.25L * x19b + 0.5L) - x19b) - sinl(x19b * x19b));
  // 22, entry (1, 0.5): x' = (0.5 - 0.5) - sin 0.25 ~ -0.2474; y' = (0.5 x' - x') - sin(x'^2)
  // ~ 0.0625; both below 0.15.
  const L x22 = -sinl(0.25L);
  const L y22 = (0.5L * x22 - x22) - sinl(x22 * x22);

  const std::vector<Case> cases = {
      {"18 example", 18, 1, 0.05, 100, {{7, 7}, {0.5, 0.5}}, sqrtl(t18) / 100, sqrtl(t18) / 100, 1e-12},
      // Two trapped entries: A = sqrt(t + sqrt(t)) / M.
      {"18 two hits", 18, 1, 0.05, 100, {{7, 7}, {0.5, 0.5}, {0.5, 0.5}},
       sqrtl(t18 + sqrtl(t18)) / 100, sqrtl(t18 + sqrtl(t18)) / 100, 1e-12},
      // Entry (2, 2): x' = sin 2 + (4 - 2) - sin 4 ~ 3.67, not below S.
      {"18 no hit", 18, 1, 0.05, 100, {{0.5, 0.5}, {2, 2}}, 0, 0, 0},
      {"18 entry 0 skipped", 18, 1, 0.05, 100, {{0.5, 0.5}}, 0, 0, 0},
      {"19 y' from x'", 19, 1, 0.15, 10, {{0, 0}, {1, 0.5}}, sqrtl(1 - x19 / 0.15L) / 10, 0, 1e-12},
      {"19 both trapped", 19, 1, 0.15, 10, {{0, 0}, {0.5, 0.25}}, sqrtl(1 - x19b / 0.15L) / 10,
       sqrtl(1 - y19b / 0.15L) / 10, 1e-12},
      {"22 y' from x'", 22, 1, 0.15, 10, {{0, 0}, {1, 0.5}}, sqrtl(1 - x22 / 0.15L) / 10,
       sqrtl(1 - y22 / 0.15L) / 10, 1e-12},
  };
  ExpectCases(cases);
}

TEST_F(Render14To24, SquareRootTrapExampleMatchesItsFigure) {
  // Method 18 example: x' about -0.017978, A = B about 1.16601 / M.
  rec.Factor4 = 1;
  rec.Strands = 0.05;
  rec.MaxIterations = 1;
  SetEntries({{0, 0}, {0.5, 0.5}});
  Run(18);
  EXPECT_NEAR(rec.ResultA, 1.16601, 5e-6);
  EXPECT_EQ(rec.ResultA, rec.ResultB);
}

TEST_F(Render14To24, ThresholdTrapsAndTheirTrapPoint) {
  // 20, no entry trapped ((1, 1): x' = y' = 2 - 1/(0.5 - sin 1) ~ 4.93 > sin 1; (3, 3):
  // x' ~ 1.84 > sin 9 ~ 0.41): every entry adds 1/(0 + 1), A = B = (n - 1) / M.
  rec.Factor4 = 1;
  rec.MaxIterations = 10;
  SetEntries({{0, 0}, {1, 1}, {3, 3}});
  Run(20);
  EXPECT_TRUE(NearRel(rec.ResultA, 0.2L, 1e-15));
  EXPECT_TRUE(NearRel(rec.ResultB, 0.2L, 1e-15));
  // The trap point is the new point of the last entry: 2 - 1/(((9 + 0.5) - 3) - sin 9).
  const L last20 = 2 - 1 / ((9.5L - 3) - sinl(9.0L));
  EXPECT_TRUE(NearRel(OrbitStats.TrapPointX, last20, 1e-15));
  EXPECT_TRUE(NearRel(OrbitStats.TrapPointY, last20, 1e-15));

  // 20, entry 1 (0.25, 0.25) trapped: x' = 2 - 1/(((0.0625 + 0.5) - 0.25) - sin 0.0625) ~ -1.9993
  // < hA = sin 0.0625 + 1e-24; tA = 1 - x'/hA ~ 33. Entry 2 (1, 1) is not trapped and adds the
  // same term again: A = B = 2 / (|tA| + 1) / M.
  const L x1 = 2 - 1 / ((0.5625L - 0.25L) - sinl(0.0625L));
  const L tA = 1 - x1 / sinl(0.0625L);
  SetEntries({{0, 0}, {0.25, 0.25}, {1, 1}});
  Run(20);
  EXPECT_TRUE(NearRel(rec.ResultA, 2 / (fabsl(tA) + 1) / 10, 1e-12));
  EXPECT_EQ(rec.ResultA, rec.ResultB);
  const L last = 2 - 1 / (0.5L - sinl(1.0L));  // (1, 1) again
  EXPECT_TRUE(NearRel(OrbitStats.TrapPointX, last, 1e-15));

  // 20 with n <= 1: no entry, the trap point keeps its value, A = B = 0.
  OrbitStats.TrapPointX = 7;
  OrbitStats.TrapPointY = 8;
  SetEntries({{1, 1}});
  Run(20);
  EXPECT_EQ(rec.ResultA, 0.0);
  EXPECT_EQ(OrbitStats.TrapPointX, 7.0);
  EXPECT_EQ(OrbitStats.TrapPointY, 8.0);
  EXPECT_FALSE(FaultRaised());

  // 21 from entry 0, none trapped ((0.5, 0.5): x' = (1 - sin 0.25 * 0.5) + (0.25 - 0.5) ~ 0.626
  // > sin 0.25; (0.25, 0.25): x' ~ 0.797 > sin 0.0625), leaving the loop at entry 3 whose |X|
  // is beyond 1e24: A = B = 3 / M, and the trap point holds that entry's magnitudes.
  SetEntries({{0.5, 0.5}, {0.25, 0.25}, {0.5, -0.5}, {-2e24, -1}, {1, 1}});
  Run(21);
  EXPECT_TRUE(NearRel(rec.ResultA, 0.3L, 1e-15));
  EXPECT_TRUE(NearRel(rec.ResultB, 0.3L, 1e-15));
  EXPECT_EQ(OrbitStats.TrapPointX, 2e24);
  EXPECT_EQ(OrbitStats.TrapPointY, 1.0);

  // The same with |Y| beyond 1e24 at entry 2: A = B = 2 / M.
  SetEntries({{0.5, 0.5}, {0.25, 0.25}, {1, 3e24}, {1, 1}});
  Run(21);
  EXPECT_TRUE(NearRel(rec.ResultA, 0.2L, 1e-15));
  EXPECT_EQ(OrbitStats.TrapPointX, 1.0);
  EXPECT_EQ(OrbitStats.TrapPointY, 3e24);

  // 21, entry 0 (1, 1) trapped: x' = 1 - sin 1 ~ 0.1585 < sin 1; tA = 1 - x'/(1e-15 + sin 1);
  // entry 1 (0.5, 0.5) not trapped, adds the same term. The trap point ends as entry 1's x'.
  const L x21 = 1 - sinl(1.0L);
  const L t21 = 1 - x21 / (1e-15L + sinl(1.0L));
  SetEntries({{1, 1}, {0.5, 0.5}});
  Run(21);
  EXPECT_TRUE(NearRel(rec.ResultA, 2 / (fabsl(t21) + 1) / 10, 1e-12));
  EXPECT_EQ(rec.ResultA, rec.ResultB);
  EXPECT_TRUE(NearRel(OrbitStats.TrapPointX, (1 - sinl(0.25L) * 0.5L) + (0.25L - 0.5L), 1e-15));
  EXPECT_FALSE(FaultRaised());
}

TEST_F(Render14To24, SwirlyOfALaterPointUsesWhatMethod20Left) {
  rec.Factor4 = 1;
  SetEntries({{0, 0}, {1, 1}});
  Run(20);
  const double trapX = OrbitStats.TrapPointX;  // 2 - 1/(0.5 - sin 1) ~ 4.93
  ASSERT_TRUE(NearRel(trapX, 2 - 1 / (0.5L - sinl(1.0L)), 1e-15));

  // Next point: Swirly, no render method. Entry (0.3, 0.4), Intensity 1, Factor5 1:
  // s = sin(0.09 + 1e-12 + 0.16), Y becomes s * TrapPointX + s * 0.4 + 0.4.
  win.state.TransformMethod = 1;
  SetEntries({{0.3, 0.4}});
  Run(0);
  const L s = sinl(0.09L + 1e-12L + 0.16L);
  EXPECT_TRUE(NearRel(OrbitY[0], s * trapX + s * 0.4L + 0.4L, 1e-14));
}

// M = 0 and a trap width of 0 or less would divide by zero or take the root of a negative
// number: they yield 0 instead, as methods 1 to 13 do.
TEST_F(Render14To24, ZeroLimitAndEmptyTrapWidthYieldZeroWithoutFault) {
  for (int32_t method : {18, 19, 20, 21, 22}) {
    rec.MaxIterations = 0;
    SetEntries({{0, 0}, {1, 1}, {0.01, 0.02}});
    ClearFaults();
    Run(method);
    EXPECT_FALSE(FaultRaised()) << method;
    EXPECT_EQ(rec.ResultA, 0.0) << method;
    EXPECT_EQ(rec.ResultB, 0.0) << method;
  }
  rec.MaxIterations = 10;
  // Entry (1, 0.5) of method 22 gives x' ~ -0.247, which a positive width would trap.
  for (double width : {0.0, -0.05}) {
    rec.Strands = width;
    SetEntries({{0, 0}, {1, 0.5}});
    ClearFaults();
    Run(22);
    EXPECT_FALSE(FaultRaised()) << width;
    EXPECT_EQ(rec.ResultA, 0.0) << width;
    EXPECT_EQ(rec.ResultB, 0.0) << width;
  }
  rec.Strands = 0.05;
  ClearFaults();
  Run(22);
  EXPECT_GT(rec.ResultA, 0.0);
}

TEST_F(Render14To24, AFaultEndsTheThresholdTrapWhereItHappens) {
  // Method 20, Factor4 = 2^600: entry 1 scales to (1, 1) (not trapped), entry 2's scaled x
  // (2^1200) overflows. The point ends there: the trap point keeps entry 1's new point.
  rec.Factor4 = 0x1p600;
  SetEntries({{0, 0}, {0x1p-600, 0x1p-600}, {0x1p600, 0}, {0x1p-599, 0x1p-599}});
  Run(20);
  EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
  const L last = 2 - 1 / (0.5L - sinl(1.0L));
  EXPECT_TRUE(NearRel(OrbitStats.TrapPointX, last, 1e-15));
  EXPECT_TRUE(NearRel(OrbitStats.TrapPointY, last, 1e-15));

  // Method 21: the magnitudes are stored first; 1e20 is not beyond 1e24, but 1e20 * 1e300
  // overflows: the trap point keeps the magnitudes.
  rec.Factor4 = 1e300;
  SetEntries({{-1e20, 2}, {0.5, 0.5}});
  ClearFaults();
  Run(21);
  EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
  EXPECT_EQ(OrbitStats.TrapPointX, 1e20);
  EXPECT_EQ(OrbitStats.TrapPointY, 2.0);

  // A point that faulted before its render method (here: a raised flag standing for a fault
  // of the formula) leaves the trap point alone.
  rec.Factor4 = 1;
  OrbitStats.TrapPointX = 7;
  OrbitStats.TrapPointY = 8;
  for (int32_t method : {20, 21}) {
    SetEntries({{1, 1}, {1, 1}, {1, 1}});
    ClearFaults();
    std::feraiseexcept(FE_INVALID);
    Run(method);
    EXPECT_EQ(OrbitStats.TrapPointX, 7.0) << method;
    EXPECT_EQ(OrbitStats.TrapPointY, 8.0) << method;
  }
  ClearFaults();
}

// ---------------------------------------------------------------------------------------

TEST_F(Render14To24, MidpointsOfExtremes) {
  const std::vector<Case> cases = {
      // Whole numbers: p = q = 0, a = b = 0: the maxima become 0, the minima keep 1e24
      // (0 is not above 1e-24): (1e24 + 0) * 0.5, with the double 1e24.
      {"23 whole numbers", 23, 1, 0.15, 10, {{1, 2}, {3, 4}}, Huge * 0.5L, Huge * 0.5L, 0},
      // (1.25, 2.5): p = -0.25, q = 2 - 2.5 = -0.5, r = 0.3125, a = 0.375, b = 0.5625;
      // (0.5, 3.75): p = 0 - 0.5 = -0.5, q = 0.25, r = 0.3125, a = 0.5625, b = 0.375;
      // A = (0.375 + 0.5625) / 2 = 0.46875, B the same.
      {"23 two entries", 23, 1, 0.15, 10, {{1.25, 2.5}, {0.5, 3.75}}, 0.46875L, 0.46875L, 0},
      {"23 n = 1", 23, 1, 0.15, 10, {{1.25, 2.5}}, 0, 0, 0},
      // (2.25, 3.5): p = 0.25, q = |4 - 3.5| = 0.5, a = b = sqrt(0.3125) ~ 0.55902.
      {"24 example", 24, 1, 0.15, 10, {{2.25, 3.5}}, sqrtl(0.3125L), sqrtl(0.3125L), 1e-15},
      // Adding (1, 1.125): p = 0, q = 0.125, a = 0.125; A = B = (0.125 + sqrt(0.3125)) / 2.
      {"24 two entries", 24, 1, 0.15, 10, {{2.25, 3.5}, {1, 1.125}},
       (0.125L + sqrtl(0.3125L)) / 2, (0.125L + sqrtl(0.3125L)) / 2, 1e-15},
      {"24 n = 0", 24, 1, 0.15, 10, {}, 0, 0, 0},
  };
  ExpectCases(cases);
}

}  // namespace
