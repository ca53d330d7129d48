// The render frame: per-point reset of the orbit statistics, dispatch, and the rescaled-range
// helpers of method 3.
#include "render1_fixture.h"

namespace {

using RenderFrameTest = RenderTest;

TOrbitStats AllSevens() {
  TOrbitStats s;
  double* p = reinterpret_cast<double*>(&s);
  for (size_t i = 0; i < sizeof s / sizeof(double); ++i) p[i] = 7;
  return s;
}

TEST_F(RenderFrameTest, PointResetSetsStartValuesAndKeepsPointsAndRanges) {
  OrbitStats = AllSevens();
  rec.IterationCount = 0;
  rec.ResultA = 5;
  rec.ResultB = 6;
  Run(0);
  const TOrbitStats& s = OrbitStats;
  for (double v : {s.MeanX, s.MeanY, s.SpreadX, s.SpreadY, s.DimensionX, s.DimensionY, s.LogCount,
                   s.TriangleSum, s.PeakX, s.PeakY, s.DimSumA, s.DimSumB, s.DimSumC, s.DimSumD}) {
    EXPECT_EQ(v, 0.0);
  }
  EXPECT_EQ(s.MinX, 1e24);
  EXPECT_EQ(s.MinY, 1e24);
  EXPECT_EQ(s.MaxX, -1e24);
  EXPECT_EQ(s.MaxY, -1e24);
  // Never reset: the ranges (always written before read), the points, the trap point.
  for (double v : {s.RangeX, s.RangeY, s.PointX, s.PointY, s.TrapPointX, s.TrapPointY}) {
    EXPECT_EQ(v, 7.0);
  }
  EXPECT_EQ(rec.ResultA, 0.0);
  EXPECT_EQ(rec.ResultB, 0.0);
}

TEST_F(RenderFrameTest, Constants) {
  EXPECT_EQ(Tiny, 1e-24);
  EXPECT_EQ(Huge, 1e24);
  EXPECT_EQ(TwoPi, 6.28318530718);
  EXPECT_NE(TwoPi, 6.283185307179586);
}

TEST_F(RenderFrameTest, RenderNumbersOutsideOneToThirtyTwoRunNothingButTheTransformRuns) {
  // 25 entries and M = 10: method 1, were it run, would give (25 - 15) / 10 = 1.
  for (int32_t method : {0, 33, -5, 1000, INT32_MIN}) {
    rec.IterationCount = 25;
    for (int i = 0; i < 25; ++i) {
      OrbitX[i] = 0.25 * i;
      OrbitY[i] = 2;
    }
    rec.ResultA = 9;
    rec.ResultB = 9;
    win.state.TransformMethod = 2;  // Sine, F4 = F5 = 1: x + sin x
    Run(method);
    EXPECT_EQ(rec.ResultA, 0.0) << method;
    EXPECT_EQ(rec.ResultB, 0.0) << method;
    EXPECT_TRUE(Close(OrbitX[24], 6 + std::sin(6.0L))) << method;
    EXPECT_TRUE(Close(OrbitY[0], 2 + std::sin(2.0L))) << method;
  }
}

TEST_F(RenderFrameTest, DispatchReachesTheSelectedMethod) {
  // 21 entries, M = 100: method 1 gives (21 - 15) / 100; method 3 gives the x dimension of
  // the orbit (y is constant, so B = 0).
  rec.MaxIterations = 100;
  rec.IterationCount = 21;
  for (int i = 0; i < 21; ++i) {
    OrbitX[i] = i % 3;
    OrbitY[i] = 0.5;
  }
  Run(1);
  EXPECT_TRUE(Close(rec.ResultA, 0.06L));
  EXPECT_TRUE(Close(rec.ResultB, 0.06L));
  Run(3);
  EXPECT_GT(rec.ResultA, 0.0);
  EXPECT_EQ(rec.ResultB, 0.0);
  EXPECT_FALSE(FaultRaised());
}

TEST_F(RenderFrameTest, TransformNumbersOutsideOneToFourAndEmptyOrbitsTransformNothing) {
  for (int32_t t : {0, 5, -1}) {
    SetOrbit({{0.3, -0.4}});
    win.state.TransformMethod = t;
    Run(0);
    EXPECT_EQ(OrbitX[0], 0.3) << t;
    EXPECT_EQ(OrbitY[0], -0.4) << t;
  }
  for (int32_t n : {0, -1}) {
    for (int32_t t = 1; t <= 4; ++t) {
      SetOrbit({{0.3, -0.4}});
      rec.IterationCount = n;
      win.state.TransformMethod = t;
      Run(0);
      EXPECT_EQ(OrbitX[0], 0.3) << n << " " << t;
      EXPECT_EQ(OrbitY[0], -0.4) << n << " " << t;
    }
  }
}

// --- Orbit statistics helpers ------------------------------------------------------------

TEST_F(RenderFrameTest, HelpersOnAFourEntryOrbit) {
  // x = 1, 2, 3, 4; y = 5, 5, 5, 5.
  SetOrbit({{1, 5}, {2, 5}, {3, 5}, {4, 5}});
  ResetOrbitStats();
  OrbitMean();
  EXPECT_TRUE(Close(OrbitStats.MeanX, 2.5L));  // 10 / (4 + 1e-24)
  EXPECT_TRUE(Close(OrbitStats.MeanY, 5.0L));
  OrbitStdDev();
  // sqrt(2 * (2.25 + 0.25 + 0.25 + 2.25) / 4 + 1e-24) = sqrt(2.5); y: sqrt(1e-24) = 1e-12
  EXPECT_TRUE(Close(OrbitStats.SpreadX, std::sqrt(2.5L)));
  EXPECT_TRUE(Close(OrbitStats.SpreadY, 1e-12L));
  OrbitMinMax();
  EXPECT_EQ(OrbitStats.MinX, 1.0);
  EXPECT_EQ(OrbitStats.MaxX, 4.0);
  EXPECT_EQ(OrbitStats.RangeX, 3.0);
  EXPECT_EQ(OrbitStats.RangeY, 0.0);
  FractalDimensionOf();
  EXPECT_TRUE(Close(OrbitStats.LogCount, std::log(4.0L)));
  // q = 3 / (4 * sqrt 2.5); dimension = |ln(1 / q)| / ln 4; y: extremes coincide -> 0
  const long double q = 3 / (4 * std::sqrt(2.5L));
  EXPECT_TRUE(Close(OrbitStats.DimensionX, std::fabs(std::log(1 / q)) / std::log(4.0L)));
  EXPECT_EQ(OrbitStats.DimensionY, 0.0);
  EXPECT_FALSE(FaultRaised());
}

TEST_F(RenderFrameTest, HelpersOnEmptyAndNegativeCounts) {
  // n = 0: means 0, spreads sqrt(1e-24) = 1e-12, ranges -1e24 - 1e24, dimensions 0.
  rec.IterationCount = 0;
  ResetOrbitStats();
  OrbitMean();
  OrbitStdDev();
  OrbitMinMax();
  FractalDimensionOf();
  EXPECT_EQ(OrbitStats.MeanX, 0.0);
  EXPECT_TRUE(Close(OrbitStats.SpreadX, 1e-12L));
  EXPECT_TRUE(Close(OrbitStats.SpreadY, 1e-12L));
  EXPECT_EQ(OrbitStats.RangeX, -2e24);
  EXPECT_EQ(OrbitStats.DimensionX, 0.0);
  EXPECT_EQ(OrbitStats.LogCount, 0.0);
  EXPECT_FALSE(FaultRaised());

  // n = -1: the helpers do nothing at all; the spreads keep 0, the ranges their old value.
  rec.IterationCount = -1;
  ResetOrbitStats();
  OrbitStats.RangeX = 7;
  OrbitMean();
  OrbitStdDev();
  OrbitMinMax();
  FractalDimensionOf();
  EXPECT_EQ(OrbitStats.SpreadX, 0.0);
  EXPECT_EQ(OrbitStats.RangeX, 7.0);
  EXPECT_EQ(OrbitStats.MinX, 1e24);
  EXPECT_FALSE(FaultRaised());
}

TEST_F(RenderFrameTest, DimensionOfASingleEntryIsZeroWithLogCountTiny) {
  SetOrbit({{2, 3}});
  ResetOrbitStats();
  OrbitMean();
  OrbitStdDev();
  OrbitMinMax();
  FractalDimensionOf();
  EXPECT_EQ(OrbitStats.LogCount, 1e-24);  // |ln(1 + 1e-24) + 1e-24|, 1 + 1e-24 rounding to 1
  EXPECT_EQ(OrbitStats.DimensionX, 0.0);
  EXPECT_EQ(OrbitStats.DimensionY, 0.0);
  EXPECT_FALSE(FaultRaised());
}

}  // namespace
