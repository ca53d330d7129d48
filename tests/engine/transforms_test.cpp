// The five orbit transforms (0 none, 1 Swirly, 2 Sine, 3 Complex Sine, 4 Inversion), run
// through RenderPoint with no render method.
#include "render1_fixture.h"

namespace {

class TransformTest : public RenderTest {
 protected:
  void Transform(int32_t method) {
    win.state.TransformMethod = method;
    Run(0);
  }
};

// --- Swirly ------------------------------------------------------------------------------
// x, y := entry * Intensity; r2 := x^2 + 1e-12 + y^2 (Huge when |x| or |y| >= 100);
// s := sin r2; X := (s x - s y) F5 + x; Y := (s TrapPointX + s y) F5 + y.

TEST_F(TransformTest, SwirlyUsesTheTrapPointOfMethods20And21) {
  struct Case {
    double trapX;
  } cases[] = {{0.0}, {3.0}};
  for (const Case& k : cases) {
    OrbitStats.TrapPointX = k.trapX;
    rec.Intensity = 2;
    rec.Factor5 = 0.5;
    SetOrbit({{0.25, 0.125}, {-0.5, 0.75}});
    Transform(1);
    EXPECT_EQ(OrbitStats.TrapPointX, k.trapX);  // read, never written
    // entry 0: x = 0.5, y = 0.25
    long double s = std::sin(0.25L + 1e-12L + 0.0625L);
    EXPECT_TRUE(Close(OrbitX[0], (s * 0.5L - s * 0.25L) * 0.5L + 0.5L));
    EXPECT_TRUE(Close(OrbitY[0], (s * k.trapX + s * 0.25L) * 0.5L + 0.25L));
    // entry 1: x = -1, y = 1.5
    s = std::sin(1 + 1e-12L + 2.25L);
    EXPECT_TRUE(Close(OrbitX[1], (s * -1 - s * 1.5L) * 0.5L - 1));
    EXPECT_TRUE(Close(OrbitY[1], (s * k.trapX + s * 1.5L) * 0.5L + 1.5L));
    // PointX / PointY: the scaled last entry
    EXPECT_EQ(OrbitStats.PointX, -1.0);
    EXPECT_EQ(OrbitStats.PointY, 1.5);
  }
  EXPECT_FALSE(FaultRaised());
}

TEST_F(TransformTest, SwirlyLeavesLargeEntriesMerelyScaled) {
  // |x| or |y| of 100 or more: r2 = 1e24, whose sine counts as 0 (beyond 2^63).
  OrbitStats.TrapPointX = 5;
  rec.Intensity = 2;
  rec.Factor5 = 3;
  SetOrbit({{75, 1}, {0.5, -50}, {-1e6, 2}});
  Transform(1);
  EXPECT_EQ(OrbitX[0], 150.0);
  EXPECT_EQ(OrbitY[0], 2.0);
  EXPECT_EQ(OrbitX[1], 1.0);
  EXPECT_EQ(OrbitY[1], -100.0);
  EXPECT_EQ(OrbitX[2], -2e6);
  EXPECT_EQ(OrbitY[2], 4.0);
  EXPECT_FALSE(FaultRaised());
}

// --- Sine: x, y := entry * F4; X := sin(x) F5 + x ----------------------------------------

TEST_F(TransformTest, SineCases) {
  struct Case {
    double x, y, f4, f5;
  } cases[] = {
      {1, -2, 2, 0.5},
      {0, 0, 1, 1},
      {3e18, -1, 2, 4},  // 6e18 is below 2^63: an ordinary sine
  };
  for (const Case& k : cases) {
    rec.Factor4 = k.f4;
    rec.Factor5 = k.f5;
    SetOrbit({{k.x, k.y}});
    Transform(2);
    const long double x = static_cast<long double>(k.x) * k.f4, y = static_cast<long double>(k.y) * k.f4;
    EXPECT_TRUE(Close(OrbitX[0], std::sin(x) * k.f5 + x)) << k.x;
    EXPECT_TRUE(Close(OrbitY[0], std::sin(y) * k.f5 + y)) << k.y;
    EXPECT_EQ(OrbitStats.PointX, static_cast<double>(x));
    EXPECT_EQ(OrbitStats.PointY, static_cast<double>(y));
  }
  EXPECT_FALSE(FaultRaised());
}

TEST_F(TransformTest, SineOfTwoToTheSixtyThreeAndBeyondIsZero) {
  // 2^63 and 1e19: the sine counts as 0, so the entry is only scaled (a real sine times
  // 1e16 would move them by far more than their spacing of 2048).
  rec.Factor5 = 1e16;
  SetOrbit({{9223372036854775808.0, -1e19}});
  Transform(2);
  EXPECT_EQ(OrbitX[0], 9223372036854775808.0);
  EXPECT_EQ(OrbitY[0], -1e19);
  EXPECT_FALSE(FaultRaised());
}

// --- Complex Sine: w := csin(entry * F4) (parts clamped); X := w.re F5 -------------------
// cosh and sinh are evaluated as h + 0.25 / h and h - 0.25 / h with h = e^y / 2; so sinh of a
// part clamped to 1e-20 is exactly 0 (e^1e-20 rounds to 1 in extended precision).

long double CoshRule(long double y) {
  const long double h = std::exp(y) / 2;
  return h + 0.25L / h;
}
long double SinhRule(long double y) {
  const long double h = std::exp(y) / 2;
  return h - 0.25L / h;
}

TEST_F(TransformTest, ComplexSineCases) {
  // (-250, 0.5) with F4 = 2: the real part -500 is computed as +100, the imaginary part 1.
  rec.Factor4 = 2;
  rec.Factor5 = 3;
  SetOrbit({{-250, 0.5}, {0.25, 0}});
  Transform(3);
  EXPECT_TRUE(Close(OrbitX[0], 3 * (std::sin(100.0L) * CoshRule(1))));
  EXPECT_TRUE(Close(OrbitY[0], 3 * (std::cos(100.0L) * SinhRule(1))));
  EXPECT_NEAR(OrbitX[0], 3 * std::sin(100.0) * std::cosh(1.0), 1e-14);
  // (0.5, 0): the zero imaginary part becomes 1e-20; the scaled point is not added back.
  EXPECT_EQ(SinhRule(1e-20L), 0.0L);
  EXPECT_TRUE(Close(OrbitX[1], 3 * std::sin(0.5L)));
  EXPECT_EQ(OrbitY[1], 0.0);
  // PointX / PointY: the sine of the last entry, before the factor
  EXPECT_TRUE(Close(OrbitStats.PointX, std::sin(0.5L)));
  EXPECT_EQ(OrbitStats.PointY, 0.0);
  EXPECT_FALSE(FaultRaised());
}

// --- Inversion: x, y := |entry|; d := x^2 + 1e-15 + y^2; X := x / d F5 + x -----------------

TEST_F(TransformTest, InversionCases) {
  rec.Factor5 = 8;
  SetOrbit({{-3, 4}, {0.5, -0.25}});
  Transform(4);
  const long double d0 = 25 + 1e-15L;
  EXPECT_TRUE(Close(OrbitX[0], 3 / d0 * 8 + 3));  // about 3.96
  EXPECT_TRUE(Close(OrbitY[0], 4 / d0 * 8 + 4));  // about 5.28
  EXPECT_NEAR(OrbitX[0], 3.96, 1e-12);
  EXPECT_NEAR(OrbitY[0], 5.28, 1e-12);
  const long double d1 = 0.25L + 1e-15L + 0.0625L;
  EXPECT_TRUE(Close(OrbitX[1], 0.5L / d1 * 8 + 0.5L));
  EXPECT_TRUE(Close(OrbitY[1], 0.25L / d1 * 8 + 0.25L));
  EXPECT_FALSE(FaultRaised());
}

TEST_F(TransformTest, InversionStopsAtTheFirstZeroPart) {
  // The third entry has Y = 0: entries 0 and 1 are transformed, 2 and 3 keep their values.
  rec.Factor5 = 1;
  SetOrbit({{1, 1}, {-2, 2}, {-7, 0}, {3, 3}});
  Transform(4);
  EXPECT_TRUE(Close(OrbitX[0], 1 / (2 + 1e-15L) + 1));
  EXPECT_TRUE(Close(OrbitY[1], 2 / (8 + 1e-15L) + 2));
  EXPECT_EQ(OrbitX[2], -7.0);
  EXPECT_EQ(OrbitY[2], 0.0);
  EXPECT_EQ(OrbitX[3], 3.0);
  EXPECT_EQ(OrbitY[3], 3.0);
  // PointX / PointY hold the entry at which it stopped
  EXPECT_EQ(OrbitStats.PointX, 7.0);
  EXPECT_EQ(OrbitStats.PointY, 0.0);
  EXPECT_FALSE(FaultRaised());
}

// --- Faults --------------------------------------------------------------------------------

TEST_F(TransformTest, AnOverflowingScaleIsReportedThroughTheFlags) {
  struct Case {
    int32_t transform;
    double intensity, f4, f5;
  } cases[] = {
      {1, 1e300, 1, 1},  // entry * Intensity beyond the double range
      {2, 1, 1e300, 1},  // entry * Factor4
      {4, 1, 1, 1e305},  // (x / d) * Factor5: x / d = 1e-5 / 2e-10 = 5e4
  };
  for (const Case& k : cases) {
    ClearFaults();
    rec.Intensity = k.intensity;
    rec.Factor4 = k.f4;
    rec.Factor5 = k.f5;
    SetOrbit({{1e10, 1e-5}});
    if (k.transform == 4) SetOrbit({{1e-5, 1e-5}});
    Transform(k.transform);
    EXPECT_TRUE(FaultRaised()) << k.transform;
  }
}

}  // namespace
