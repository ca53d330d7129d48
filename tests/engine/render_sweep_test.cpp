// Every render method after every orbit transform, on real orbits of the formula library
// beside the test program: a point either reports a fault or yields two finite values, and the
// trap point that later points read never turns into a non-finite value.
#include <gtest/gtest.h>

#include <cmath>

#include "binding.h"
#include "compute_point.h"
#include "fp_faults.h"
#include "headless_window.h"
#include "render_frame.h"

namespace {

class RenderSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeFormulaLibrary(nullptr);
    LoadFormulaLibrary(&rec());
    ASSERT_TRUE(FormulaBound());
    ASSERT_GT(rec().FormulaCount, 0);
  }
  void TearDown() override {
    FreeFormulaLibrary(&rec());
    ClearFaults();
  }
  TFormulaVars& rec() { return window.state.FormulaVars; }
  HeadlessWindow window;
};

struct Tally {
  int finite = 0, faulted = 0;
};

TEST_F(RenderSweep, EveryPointIsFiniteOrReportsAFault) {
  constexpr int kColumns = 9, kRows = 7;
  const int32_t formulas[] = {0, 1, 7, 13, 22, 30, 41, 48};
  rec().MaxIterations = 60;
  rec().JuliaMode = 0;
  Tally total;
  for (int32_t formula : formulas) {
    if (formula >= rec().FormulaCount) continue;
    rec().FormulaIndex = formula;
    for (int32_t transform = 0; transform <= 4; ++transform) {
      window.state.TransformMethod = transform;
      for (int32_t method = 1; method <= RenderMethodCount; ++method) {
        rec().RenderMethod = method;
        int bad = 0;
        for (int row = 0; row < kRows; ++row) {
          for (int col = 0; col < kColumns; ++col) {
            // A grid over [-2.1, 1.5] x [-1.3, 1.3] that avoids exact zeros.
            const double x = -2.1 + 3.6 * (col + 0.37) / kColumns;
            const double y = -1.3 + 2.6 * (row + 0.41) / kRows;
            rec().c = {x, y};
            rec().z = {x, y};
            const bool ok = ComputePoint();
            const bool finite = std::isfinite(rec().ResultA) && std::isfinite(rec().ResultB);
            if (ok) {
              ++total.finite;
              if (!finite && bad++ == 0) {
                ADD_FAILURE() << "non-finite results without a fault: formula " << formula
                              << ", transform " << transform << ", method " << method << ", point ("
                              << x << ", " << y << ")";
              }
            } else {
              ++total.faulted;
            }
            if (!std::isfinite(OrbitStats.TrapPointX) || !std::isfinite(OrbitStats.TrapPointY)) {
              FAIL() << "trap point not finite after formula " << formula << ", transform " << transform
                     << ", method " << method;
            }
          }
        }
      }
    }
  }
  // Most points of the picture are ordinary ones.
  EXPECT_GT(total.finite, 10 * total.faulted);
  RecordProperty("finite", total.finite);
  RecordProperty("faulted", total.faulted);
}

}  // namespace
