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

struct Tally {
  int finite = 0, faulted = 0;
};

// The start-up factors, and large ones that reach the caps and clamps of the methods.
struct Factors {
  double factor4, factor5, strands, intensity;
};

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

  // Every point of a small grid over [-2.1, 1.5] x [-1.3, 1.3] (no exact zeros) with the
  // current settings. Non-finite results without a fault are failures, and so is a trap
  // point that is not finite (later points would read it).
  void SweepGrid(Tally& tally) {
    constexpr int kColumns = 8, kRows = 6;
    bool reported = false;
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kColumns; ++col) {
        const double x = -2.1 + 3.6 * (col + 0.37) / kColumns;
        const double y = -1.3 + 2.6 * (row + 0.41) / kRows;
        rec().c = {x, y};
        rec().z = {x, y};
        if (!ComputePoint()) {
          ++tally.faulted;
        } else {
          ++tally.finite;
          const bool finite = std::isfinite(rec().ResultA) && std::isfinite(rec().ResultB);
          if (!finite && !reported) {
            reported = true;
            ADD_FAILURE() << "non-finite results without a fault at (" << x << ", " << y << ")";
          }
        }
        ASSERT_TRUE(std::isfinite(OrbitStats.TrapPointX) && std::isfinite(OrbitStats.TrapPointY));
      }
    }
  }

  HeadlessWindow window;
};

TEST_F(RenderSweep, EveryPointIsFiniteOrReportsAFault) {
  const int32_t formulas[] = {0, 1, 7, 13, 22, 30, 41, 48};
  const Factors factorSets[] = {{1, 1, 0.15, 1}, {37.5, 3, 2, 20}};
  rec().MaxIterations = 60;
  rec().JuliaMode = 0;
  Tally total;
  for (const Factors& fs : factorSets) {
    rec().Factor4 = fs.factor4;
    rec().Factor5 = fs.factor5;
    rec().Strands = fs.strands;
    rec().Intensity = fs.intensity;
    for (int32_t formula : formulas) {
      if (formula >= rec().FormulaCount) continue;
      rec().FormulaIndex = formula;
      for (int32_t transform = 0; transform <= 4; ++transform) {
        window.state.TransformMethod = transform;
        for (int32_t method = 1; method <= RenderMethodCount; ++method) {
          rec().RenderMethod = method;
          SCOPED_TRACE(::testing::Message() << "Factor4 " << fs.factor4 << ", formula " << formula
                                            << ", transform " << transform << ", method " << method);
          SweepGrid(total);
          if (HasFatalFailure()) return;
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
