// Render methods 1 to 13 on small hand-made orbits. Each case carries the formula that gives
// its expected values, written out from the method's description:
//   scaled point x = |X| F4, y = |Y| F4; floor: below 1e-24 becomes 1e-24;
//   trap term T(v) = 1 - v / S, added only when v < S.
#include <string>
#include <vector>

#include "render1_fixture.h"

namespace {

using Orbit = std::vector<std::pair<double, double>>;

// A double literal as an extended value (0.2 here is the double 0.2, not 0.2L).
long double L(double v) { return v; }

long double T(double v, double s) { return 1 - static_cast<long double>(v) / s; }
double D(long double v) { return static_cast<double>(v); }  // a stored value

// cosh / sinh of the engine's complex sine and cosine: h +- 0.25 / h, h = e^y / 2.
long double CoshRule(long double y) {
  const long double h = std::exp(y) / 2;
  return h + 0.25L / h;
}
long double SinhRule(long double y) {
  const long double h = std::exp(y) / 2;
  return h - 0.25L / h;
}
// The engine's clamp of a complex sine / cosine argument part.
double ClampPart(double v) {
  if (std::fabs(v) < 1e-20) v = 1e-20;
  if (std::fabs(v) > 100) v = 100;
  return v;
}

struct Case {
  const char* what;
  int32_t method;
  Orbit orbit;
  double factor4, strands;
  int32_t maxIterations;
  long double a, b;
};

class RenderMethodTest : public RenderTest {
 protected:
  void Check(const Case& k) {
    SCOPED_TRACE(std::string("method ") + std::to_string(k.method) + ": " + k.what);
    ClearFaults();
    rec.IterationCount = 0;
    for (const auto& e : k.orbit) {
      OrbitX[rec.IterationCount] = e.first;
      OrbitY[rec.IterationCount] = e.second;
      ++rec.IterationCount;
    }
    rec.Factor4 = k.factor4;
    rec.Strands = k.strands;
    rec.MaxIterations = k.maxIterations;
    Run(k.method);
    EXPECT_TRUE(Close(rec.ResultA, k.a));
    EXPECT_TRUE(Close(rec.ResultB, k.b));
    EXPECT_FALSE(FaultRaised());
  }
};

// --- 1: orbit length ------------------------------------------------------------------------

TEST_F(RenderMethodTest, LastValues) {
  struct LengthCase {
    int32_t n, m;
    long double expected;
  } cases[] = {
      {20, 100, 0},         // n of 20 or less: 0
      {21, 100, 0.06L},     // (21 - 15) / 100
      {40, 50, 0.5L},       // (40 - 15) / 50
      {-1, 10, 0},          // no orbit
      {25, 0, 0},           // M = 0 would divide by zero: 0
  };
  for (const LengthCase& k : cases) {
    ClearFaults();
    rec.IterationCount = k.n;
    rec.MaxIterations = k.m;
    Run(1);
    EXPECT_TRUE(Close(rec.ResultA, k.expected)) << k.n << " / " << k.m;
    EXPECT_TRUE(Close(rec.ResultB, k.expected)) << k.n << " / " << k.m;
    EXPECT_FALSE(FaultRaised());
  }
}

// --- 2, 5, 6, 7: traps normalised by M ----------------------------------------------------

TEST_F(RenderMethodTest, TrapsNormalisedByTheIterationLimit) {
  const Orbit stalks = {{0.05, -0.1}, {0.3, 0.02}, {-0.01, 1}};
  const Orbit bubbles = {{0.1, 0.2}, {0.3, 0.1}, {1, 1}};  // r = 0.05, 0.1, 2
  const long double r0 = D(L(0.1) * L(0.1) + L(0.2) * L(0.2)), r1 = D(L(0.3) * L(0.3) + L(0.1) * L(0.1));
  const double s = 0.15;
  const Case cases[] = {
      {"x trapped at 0.05 and 0.01, y at 0.1 and 0.02", 2, stalks, 1, s, 10,
       (T(0.05, s) + T(0.01, s)) / 10, (T(0.1, s) + T(0.02, s)) / 10},
      {"F4 = 0: every value floored to 1e-24 and trapped", 2, stalks, 0, s, 10,
       3 * T(1e-24, s) / 10, 3 * T(1e-24, s) / 10},
      {"F4 < 0: negative values are floored too", 2, stalks, -1, s, 10,
       3 * T(1e-24, s) / 10, 3 * T(1e-24, s) / 10},
      {"M = 0: 0 instead of a division by zero", 2, stalks, 1, s, 0, 0, 0},
      {"nothing trapped", 2, {{1, 2}}, 1, s, 10, 0, 0},
      {"r = (X^2 + Y^2) F4, trapped at 0.05 and 0.1; / (M S)", 5, bubbles, 1, s, 10,
       (T(r0, s) + T(r1, s)) / (10 * L(s)), (T(r0, s) + T(r1, s)) / (10 * L(s))},
      {"as 5, the accumulator divided by n at each hit", 6, bubbles, 1, s, 10,
       (D(T(r0, s)) / 3 + T(r1, s)) / (10 * L(s)),
       (D(T(r0, s)) / 3 + T(r1, s)) / (10 * L(s))},
      {"u = |(x - y) - sin y| trapped, v = |(y - x) - sin x| = 0.2987 not", 7, {{0.2, 0.1}}, 1, s,
       10, T(D(std::fabs((L(0.2) - L(0.1)) - std::sin(L(0.1)))), s) / 10, 0},
      {"sin of 1e19 counts as 0: u = v = 0, both trapped", 7, {{1e19, 1e19}}, 1, s, 10, 0.1L,
       0.1L},
  };
  for (const Case& k : cases) Check(k);
}

// --- 3, 4: dimension and triangle inequality ------------------------------------------------

TEST_F(RenderMethodTest, FractalDimension) {
  const long double q = 3 / (4 * std::sqrt(2.5L));  // range / (n * spread), spread sqrt(2.5)
  const Case cases[] = {
      {"x = 1..4, y constant: A = |ln(1 / q)| / ln 4, B = 0", 3, {{1, 5}, {2, 5}, {3, 5}, {4, 5}},
       1, 0.15, 10, std::fabs(std::log(1 / q)) / std::log(4.0L), 0},
      {"n = 1: the range is 0", 3, {{2, 3}}, 1, 0.15, 10, 0, 0},
      {"n = 0", 3, {}, 1, 0.15, 10, 0, 0},
  };
  for (const Case& k : cases) Check(k);
}

TEST_F(RenderMethodTest, TriangleEquality) {
  const long double k = 1 / std::log(2 + 1e-15L);           // PowerFactor 2
  const long double g = std::log(std::log(1e24L) / 2);
  // c = (1, 0), entries (2, 0), (3, 0): t = 1; entry (0, 2): t = (3 - sqrt 5) / 2.
  const long double t2 = D((3 - std::sqrt(5.0L)) / 2);
  const long double tt = t2 * t2;
  // last entry (0, 2): s = 4, l = ln(ln 4) k
  const long double f4 = k * g - std::log(std::log(4.0L)) * k;
  const long double a4 = (2 + tt) / 3, b4 = 2.0L / 2;
  const long double r4 = std::fabs((a4 - b4) * (f4 + 1) + b4);
  // last entry (1, 0): s rounds to 1, ln s counts as 1e-24, l = ln(1e-24) k
  const long double f1 = k * g - std::log(1e-24L) * k;
  const long double a1 = (1 + tt + 1) / 3, b1 = (1 + tt) / 2;
  const long double r1 = std::fabs((a1 - b1) * (f1 + 1) + b1);

  struct TriangleCase {
    const char* what;
    Orbit orbit;
    TComplex c;
    double power;
    long double expected;
  } cases[] = {
      {"c = 0: every ratio is 1e-24 / 1e-24, so a = b = 1", {{0.5, 1}, {-2, 0.25}, {3, 3}}, {0, 0},
       2, 1},
      {"means over 3 and 2 entries, interpolated by f", {{2, 0}, {3, 0}, {0, 2}}, {1, 0}, 2, r4},
      {"last entry (1, 0): the guarded logarithm", {{2, 0}, {0, 2}, {1, 0}}, {1, 0}, 2, r1},
      {"n = 2: 0", {{2, 0}, {3, 0}}, {1, 0}, 2, 0},
      {"n = 0: 0", {}, {1, 0}, 2, 0},
      {"PowerFactor 0: 0 instead of a division by zero", {{2, 0}, {3, 0}, {0, 2}}, {1, 0}, 0, 0},
      {"PowerFactor -1: 0 instead of ln of a negative", {{2, 0}, {3, 0}, {0, 2}}, {1, 0}, -1, 0},
  };
  for (const TriangleCase& tc : cases) {
    SCOPED_TRACE(tc.what);
    ClearFaults();
    SetOrbit({});
    for (const auto& e : tc.orbit) {
      OrbitX[rec.IterationCount] = e.first;
      OrbitY[rec.IterationCount] = e.second;
      ++rec.IterationCount;
    }
    rec.c = tc.c;
    rec.PowerFactor = tc.power;
    Run(4);
    EXPECT_TRUE(Close(rec.ResultA, tc.expected, 64));
    EXPECT_EQ(rec.ResultA, rec.ResultB);
    EXPECT_FALSE(FaultRaised());
  }
  EXPECT_TRUE(std::isfinite(r1));
}

TEST_F(RenderMethodTest, TriangleEqualityLeavesTheMeanInTriangleSum) {
  SetOrbit({{2, 0}, {3, 0}, {0, 2}});
  rec.c = {1, 0};
  Run(4);
  const long double t2 = D((3 - std::sqrt(5.0L)) / 2);
  EXPECT_TRUE(Close(OrbitStats.TriangleSum, (2 + t2 * t2) / 3));
}

// --- 8 to 13: orbit counting ----------------------------------------------------------------

TEST_F(RenderMethodTest, OrbitCountingEightAndNine) {
  const long double tp = TwoPi;
  // 8: u = sin(cos(2pi x) + 2pi y) + x, v = sin(cos(2pi y) + 2pi x) + y from entry 1;
  //    A = 3 / ((A / M) S + 1).
  const double u8 = D(std::sin(std::cos(tp * 0.1) + tp * 0.05) + L(0.1));
  const double v8 = D(std::sin(std::cos(tp * 0.05) + tp * 0.1) + L(0.05));
  const double uBig = D(std::sin(std::cos(tp * 1000.25) + tp * 0.5) + 1000.25L);
  const double vBig = D(std::sin(std::cos(tp * 0.5) + tp * 1000.25) + 0.5L);
  // Entry (0, 0.5): x floored to 1e-24, u = sin(cos(2pi 1e-24) + 2pi 0.5) + 1e-24 ~ -0.7568;
  // v = sin(cos(pi) + 2pi 1e-24) + 0.5 ~ -0.3415, above -0.5.
  const double uNeg = D(std::sin(std::cos(tp * 1e-24) + tp * 0.5) + 1e-24L);
  // 9: u = (x^2 + y^2) x, v = (y^2 + u^2) y.
  const double u9 = D((L(0.2) * L(0.2) + L(0.3) * L(0.3)) * L(0.2));
  const double v9 = D((L(0.3) * L(0.3) + L(u9) * u9) * L(0.3));
  const Case cases[] = {
      {"n = 1: entry 0 is skipped, A = 3 / (0 + 1)", 8, {{0.01, 0.01}}, 1, 0.15, 10, 3, 3},
      {"both trapped with S = 2", 8, {{9, 9}, {0.1, 0.05}}, 1, 2, 10,
       3 / ((T(u8, 2) / 10) * 2 + 1), 3 / ((T(v8, 2) / 10) * 2 + 1)},
      {"the angle factor is 6.28318530718, not two pi", 8, {{9, 9}, {1000.25, 0.5}}, 1, 2000, 10,
       3 / ((T(uBig, 2000) / 10) * 2000 + 1), 3 / ((T(vBig, 2000) / 10) * 2000 + 1)},
      // A trap of width 0: a negative tested value would divide by zero, so the point yields
      // 0; with no negative value nothing is trapped and the final step gives 3 / (0 + 1).
      {"S = 0 with a negative tested value: 0 instead of a division by zero", 8,
       {{9, 9}, {0, 0.5}}, 1, 0, 10, 0, 0},
      {"S = 0, the negative value only in v", 8, {{9, 9}, {0.75, 0}}, 1, 0, 10, 0, 0},
      {"S = 0 with no negative tested value: nothing trapped", 8, {{9, 9}, {0.25, 0.25}}, 1, 0,
       10, 3, 3},
      {"S < 0: a value below S adds its term, nothing divides by zero", 8, {{9, 9}, {0, 0.5}}, 1,
       -0.5, 10, 3 / ((T(uNeg, -0.5) / 10) * L(-0.5) + 1), 3},
      {"n = 0", 9, {}, 1, 0.15, 10, 3, 3},
      {"u = 0.026 and v from that u, both trapped", 9, {{0.2, 0.3}}, 1, 0.15, 10,
       3 / ((T(u9, 0.15) / 10) * L(0.15) + 1), 3 / ((T(v9, 0.15) / 10) * L(0.15) + 1)},
      {"M = 0: 0 instead of 0 / 0", 9, {{0.2, 0.3}}, 1, 0.15, 0, 0, 0},
  };
  for (const Case& k : cases) Check(k);
  // The S = 0 cases really have negative tested values, and the S < 0 case traps only u.
  EXPECT_LT(uNeg, -0.5);
  EXPECT_GT(D(std::sin(std::cos(tp * 0.5) + tp * 1e-24) + 0.5L), -0.5);
  EXPECT_GT(D(std::sin(std::cos(tp * 0.25) + tp * 0.25) + 0.25L), 0.0);
  // Entry (0.75, 0): u = sin(cos(1.5 pi)) + 0.75 > 0, v = sin(1 + 1.5 pi) ~ -0.54.
  EXPECT_GT(D(std::sin(std::cos(tp * 0.75) + tp * 1e-24) + 0.75L), 0.0);
  EXPECT_LT(D(std::sin(std::cos(tp * 1e-24) + tp * 0.75) + 1e-24L), 0.0);
}

TEST_F(RenderMethodTest, OrbitCountingTenAndEleven) {
  const double s = 0.15;
  // 10: u, v as method 7; A := 0.2 A + T(u); final sqrt(|A|) * 0.2.
  const double u0 = D(std::fabs((L(0.2) - L(0.1)) - std::sin(L(0.1))));  // entry (0.2, 0.1)
  const double u1 = D(std::fabs((L(0.25) - L(0.2)) - std::sin(L(0.2))));  // entry (0.25, 0.2)
  const double v2 = D(std::fabs((L(0.2) - L(0.1)) - std::sin(L(0.1))));  // entry (0.1, 0.2)
  const long double a10 = D(0.2L * D(T(u0, s)) + T(u1, s));
  // 11: p = ((x^2) / y) y, q = ((y^2) / x) x; u = |p - sin(2pi q)|, v = |q - sin(2pi p)|.
  const long double tp = TwoPi;
  const double p = D(((L(0.1) * L(0.1)) / L(0.05)) * L(0.05)), q = D(((L(0.05) * L(0.05)) / L(0.1)) * L(0.1));
  const double u11 = D(std::fabs(p - std::sin(tp * q))), v11 = D(std::fabs(q - std::sin(tp * p)));
  const double p2 = q, q2 = p;  // entry (0.05, 0.1) swaps them
  const double u11b = D(std::fabs(p2 - std::sin(tp * q2))), v11b = D(std::fabs(q2 - std::sin(tp * p2)));
  const long double a11 = 0.2L * D(T(u11, s)) + T(u11b, s), b11 = 0.2L * D(T(v11, s)) + T(v11b, s);
  const Case cases[] = {
      {"nothing trapped", 10, {{2, 0.1}}, 1, s, 10, 0, 0},
      {"A from entries 0 and 1, B from entry 2", 10, {{0.2, 0.1}, {0.25, 0.2}, {0.1, 0.2}}, 1, s,
       10, std::sqrt(a10) * 0.2L, std::sqrt(T(v2, s)) * 0.2L},
      {"one entry, both trapped", 11, {{0.1, 0.05}}, 1, s, 10, std::sqrt(T(u11, s)) * 0.2L,
       std::sqrt(T(v11, s)) * 0.2L},
      {"a zero part in entry 2 ends the loop", 11, {{0.1, 0.05}, {0.05, 0.1}, {0, 0.3}, {0.1, 0.05}},
       1, s, 10, std::sqrt(D(a11)) * 0.2L, std::sqrt(D(b11)) * 0.2L},
      {"F4 = 0: the first entry ends the loop", 11, {{0.1, 0.05}}, 0, s, 10, 0, 0},
      {"n = 0", 11, {}, 1, s, 10, 0, 0},
  };
  for (const Case& k : cases) Check(k);
}

TEST_F(RenderMethodTest, OrbitCountingTwelve) {
  // w = csin(entry); x = w.re F4, y = w.im F4; u = |(y - sin y) - cos x|,
  // v = |(x - sin x) - cos y|; A := A u + T(u); final sqrt(|A| + 1e-24) * 0.25.
  struct Uv {
    double u, v;
  };
  auto uv = [](double ex, double ey) {
    const double cx = ClampPart(ex), cy = ClampPart(ey);
    const double x = D(std::sin(static_cast<long double>(cx)) * CoshRule(cy));
    const double y = D(std::cos(static_cast<long double>(cx)) * SinhRule(cy));
    return Uv{D(std::fabs((y - std::sin(static_cast<long double>(y))) - std::cos(static_cast<long double>(x)))),
              D(std::fabs((x - std::sin(static_cast<long double>(x))) - std::cos(static_cast<long double>(y))))};
  };
  const Uv e0 = uv(0.5, 0.25), e1 = uv(1, -0.5);
  const long double a = D(D(T(e0.u, 2)) * static_cast<long double>(e1.u) + T(e1.u, 2));
  const long double b = D(D(T(e0.v, 2)) * static_cast<long double>(e1.v) + T(e1.v, 2));
  const Case cases[] = {
      {"nothing trapped: sqrt(1e-24) * 0.25", 12, {{2, 0}}, 1, 0.15, 10, 2.5e-13L, 2.5e-13L},
      {"two entries trapped with S = 2", 12, {{0.5, 0.25}, {1, -0.5}}, 1, 2, 10,
       std::sqrt(std::fabs(a) + 1e-24L) * 0.25L, std::sqrt(std::fabs(b) + 1e-24L) * 0.25L},
      {"n = 0: nothing at all, not 2.5e-13", 12, {}, 1, 0.15, 10, 0, 0},
  };
  for (const Case& k : cases) Check(k);
  const Uv none = uv(2, 0);
  EXPECT_GT(none.u, 0.15);
  EXPECT_GT(none.v, 0.15);
}

TEST_F(RenderMethodTest, OrbitCountingThirteen) {
  // w = ccos(entry * c); x, y, u, v as 12; A := (T(u) + A) * 0.25; B := 0.25 B + T(v).
  // c = 0: the product is 0, both parts become 1e-20: x = cos(1e-20) cosh(1e-20) = 1 and
  // y = -sin(1e-20) sinh(1e-20) = 0 (sinh(1e-20) = h - 0.25 / h with h = 0.5 exactly).
  const double uc = D(std::cos(1.0L)), vc = D(std::fabs((1 - std::sin(1.0L)) - 1));
  const long double a1 = D(T(uc, 1) * 0.25L), b1 = T(vc, 1);
  const long double a2 = D((T(uc, 1) + a1) * 0.25L), b2 = D(0.25L * D(b1) + T(vc, 1));
  // c = (0.5, 0.5), entry (1, 0.5): product (0.25, 0.75).
  const double x = D(std::cos(0.25L) * CoshRule(0.75L)), y = D(-std::sin(0.25L) * SinhRule(0.75L));
  const double u = D(std::fabs((y - std::sin(static_cast<long double>(y))) - std::cos(static_cast<long double>(x))));
  const double v = D(std::fabs((x - std::sin(static_cast<long double>(x))) - std::cos(static_cast<long double>(y))));
  struct Case13 {
    const char* what;
    Orbit orbit;
    TComplex c;
    long double a, b;
  } cases[] = {
      {"c = 0, one entry", {{0.7, -0.3}}, {0, 0}, std::sqrt(a1 + 1e-24L) * 0.25L,
       std::sqrt(b1 + 1e-24L) * 0.25L},
      {"c = 0, two entries: A scaled after its term, B before", {{0.7, -0.3}, {2, 5}}, {0, 0},
       std::sqrt(a2 + 1e-24L) * 0.25L, std::sqrt(b2 + 1e-24L) * 0.25L},
      {"c = (0.5, 0.5)", {{1, 0.5}}, {0.5, 0.5}, std::sqrt(D(T(u, 1) * 0.25L) + 1e-24L) * 0.25L,
       std::sqrt(T(v, 1) + 1e-24L) * 0.25L},
      {"n = 0", {}, {0.5, 0.5}, 0, 0},
  };
  rec.Strands = 1;
  for (const Case13& k : cases) {
    SCOPED_TRACE(k.what);
    ClearFaults();
    SetOrbit({});
    for (const auto& e : k.orbit) {
      OrbitX[rec.IterationCount] = e.first;
      OrbitY[rec.IterationCount] = e.second;
      ++rec.IterationCount;
    }
    rec.c = k.c;
    Run(13);
    EXPECT_TRUE(Close(rec.ResultA, k.a));
    EXPECT_TRUE(Close(rec.ResultB, k.b));
    EXPECT_EQ(rec.c.re, k.c.re);  // c is read, not changed
    EXPECT_EQ(rec.c.im, k.c.im);
    EXPECT_FALSE(FaultRaised());
  }
}

// --- Faults ---------------------------------------------------------------------------------

TEST_F(RenderMethodTest, AFaultInAMethodIsLeftRaisedForTheCaller) {
  // Method 9 with x = y = 1e100: v = (y^2 + u^2) y with u = 2e300 is beyond the double range.
  SetOrbit({{1e100, 1e100}});
  Run(9);
  EXPECT_TRUE(FaultRaised());
}

}  // namespace
