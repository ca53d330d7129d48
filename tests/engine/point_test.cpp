// One point: orbit clearing, rotation and mirroring of c and z, restore of c, and faults of
// the formula call and the render code reported to the caller.
#include <gtest/gtest.h>

#include <cmath>

#include "binding.h"
#include "compute_point.h"
#include "fp_faults.h"
#include "headless_window.h"
#include "orbit_buffers.h"

namespace {

class Point : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeFormulaLibrary(nullptr);
    LoadFormulaLibrary(&rec(), ProgramFolder() + "fixtures/", "probe.qvf");
    ASSERT_TRUE(FormulaBound());
    rec().RenderMethod = 0;  // the render code leaves the orbit as the library wrote it
    window.state.TransformMethod = 0;
  }
  void TearDown() override {
    FreeFormulaLibrary(&rec());
    ClearFaults();
  }
  TFormulaVars& rec() { return window.state.FormulaVars; }
  HeadlessWindow window;
};

TEST_F(Point, RotationAndMirroringReachTheLibraryAndCIsRestored) {
  struct Row {
    int32_t rotation;
    TComplex c, z;  // as the library sees them
  };
  // From c = (1, 2), z = (3, 4).
  const Row rows[] = {
      {0, {1, 2}, {3, 4}},   {1, {2, 1}, {4, 3}},   {2, {-2, -1}, {-4, -3}},
      {3, {-1, -2}, {-3, -4}}, {7, {1, 2}, {3, 4}}, {-1, {1, 2}, {3, 4}},
  };
  rec().FormulaIndex = 0;
  for (const Row& row : rows) {
    window.state.Rotation = row.rotation;
    rec().c = {1, 2};
    rec().z = {3, 4};
    ASSERT_TRUE(ComputePoint()) << row.rotation;
    EXPECT_EQ(OrbitX[0], row.c.re) << row.rotation;
    EXPECT_EQ(OrbitY[0], row.c.im) << row.rotation;
    EXPECT_EQ(OrbitX[1], row.z.re) << row.rotation;
    EXPECT_EQ(OrbitY[1], row.z.im) << row.rotation;
    EXPECT_EQ(rec().c.re, 1.0) << row.rotation;
    EXPECT_EQ(rec().c.im, 2.0) << row.rotation;
    // z is not restored: it stays as the library left it (here: as it was handed over).
    EXPECT_EQ(rec().z.re, row.z.re) << row.rotation;
    EXPECT_EQ(rec().z.im, row.z.im) << row.rotation;
    EXPECT_EQ(rec().IterationCount, 2);
  }
}

TEST_F(Point, CChangedByTheLibraryIsRestoredAndZIsKept) {
  rec().FormulaIndex = 1;  // sets c := (99, 99), z := (7, 8)
  window.state.Rotation = 2;
  rec().c = {1, 2};
  rec().z = {3, 4};
  ASSERT_TRUE(ComputePoint());
  EXPECT_EQ(rec().c.re, 1.0);
  EXPECT_EQ(rec().c.im, 2.0);
  EXPECT_EQ(rec().z.re, 7.0);
  EXPECT_EQ(rec().z.im, 8.0);
}

TEST_F(Point, RealLibraryInInsideOutModeLeavesCAsItWas) {
  FreeFormulaLibrary(&rec());
  LoadFormulaLibrary(&rec());
  ASSERT_TRUE(FormulaBound());
  rec().FormulaIndex = 0;
  rec().RenderMethod = 1;
  rec().InsideOut = 1;
  rec().c = {2, 0};
  rec().z = {0, 2};
  ASSERT_TRUE(ComputePoint());
  EXPECT_EQ(rec().c.re, 2.0);
  EXPECT_EQ(rec().c.im, 0.0);
  // The library inverted z before iterating: entry -1 holds the start value (0, 0.5).
  EXPECT_EQ(OrbitX[-1], 0.0);
  EXPECT_EQ(OrbitY[-1], 0.5);
  EXPECT_GE(rec().IterationCount, 0);
}

TEST_F(Point, ClearsOrbitEntriesBelowTheLimitOnly) {
  for (int32_t i = -1; i <= OrbitLastEntry; ++i) OrbitX[i] = OrbitY[i] = 5;
  rec().FormulaIndex = 4;  // writes nothing
  rec().MaxIterations = 10;
  rec().IterationCount = 3;
  ASSERT_TRUE(ComputePoint());
  EXPECT_EQ(rec().OrbitRe, OrbitX);
  EXPECT_EQ(rec().OrbitIm, OrbitY);
  EXPECT_EQ(rec().IterationCount, -1);
  EXPECT_EQ(OrbitX[-1], 5.0);
  for (int32_t i = 0; i < 10; ++i) {
    EXPECT_EQ(OrbitX[i], 0.0) << i;
    EXPECT_EQ(OrbitY[i], 0.0) << i;
  }
  EXPECT_EQ(OrbitX[10], 5.0);
  EXPECT_EQ(OrbitY[10], 5.0);

  for (int32_t limit : {0, -5}) {
    OrbitX[0] = OrbitY[0] = 5;
    rec().MaxIterations = limit;
    ASSERT_TRUE(ComputePoint());
    EXPECT_EQ(OrbitX[0], 5.0) << limit;
    EXPECT_EQ(OrbitY[0], 5.0) << limit;
  }
}

TEST_F(Point, ResultsStartAtZero) {
  rec().FormulaIndex = 4;
  rec().ResultA = 3;
  rec().ResultB = 4;
  ASSERT_TRUE(ComputePoint());
  EXPECT_EQ(rec().ResultA, 0.0);
  EXPECT_EQ(rec().ResultB, 0.0);
}

TEST_F(Point, IterationLimitNeverReachesBeyondTheBuffers) {
  rec().FormulaIndex = 3;  // writes entries -1 .. MaxIterations + 1
  OrbitXStore[OrbitEntries - 1] = OrbitYStore[OrbitEntries - 1] = 0;
  rec().MaxIterations = MaxIterationLimit + 5000;
  ASSERT_TRUE(ComputePoint());
  EXPECT_EQ(rec().MaxIterations, MaxIterationLimit);
  EXPECT_EQ(rec().IterationCount, MaxIterationLimit);
  EXPECT_EQ(OrbitX[OrbitLastEntry], 1.0);  // the last entry, 50,000
  EXPECT_EQ(OrbitY[OrbitLastEntry], 1.0);
}

TEST_F(Point, FaultInTheFormulaCallIsReportedAndCIsRestored) {
  rec().FormulaIndex = 2;  // divides by zero
  window.state.Rotation = 3;
  rec().c = {1, 2};
  EXPECT_FALSE(ComputePoint());
  EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
  EXPECT_EQ(rec().c.re, 1.0);
  EXPECT_EQ(rec().c.im, 2.0);
}

TEST_F(Point, FaultInTheRenderCodeIsReported) {
  // Sine transform: the orbit point times Factor4 overflows when stored.
  rec().FormulaIndex = 0;
  window.state.TransformMethod = 2;
  rec().Factor4 = 1e308;
  rec().c = {10, 1};
  rec().z = {10, 1};
  EXPECT_FALSE(ComputePoint());
  EXPECT_TRUE(FaultRaised());
}

TEST_F(Point, FlagsLeftFromBeforeThePointAreNotItsFaults) {
  rec().FormulaIndex = 0;
  std::feraiseexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
  EXPECT_TRUE(ComputePoint());
  EXPECT_FALSE(FaultRaised());
  // Flags of the extended-precision unit (an overflowing store) and of the 64-bit unit (a
  // division by zero), each on its own.
  volatile long double big = 1e4000L;
  volatile double stored = big;
  EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
  EXPECT_TRUE(ComputePoint());
  EXPECT_FALSE(FaultRaised());
  volatile double zero = 0;
  stored = 1 / zero;
  EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
  EXPECT_TRUE(ComputePoint());
  EXPECT_FALSE(FaultRaised());
  (void)stored;
}

TEST_F(Point, WithoutABoundFormulaNothingIsCalled) {
  FreeFormulaLibrary(&rec());
  OrbitX[0] = 5;
  rec().MaxIterations = 10;
  rec().c = {1, 2};
  window.state.Rotation = 1;
  EXPECT_TRUE(ComputePoint());
  EXPECT_EQ(rec().IterationCount, -1);
  EXPECT_EQ(OrbitX[0], 0.0);
  EXPECT_EQ(rec().c.re, 1.0);
  EXPECT_EQ(rec().c.im, 2.0);
}

}  // namespace
