// Shared set-up of the render frame tests: a headless main window (so FormulaRec and
// MainState point at its state), hand-made orbits written straight into the orbit buffers,
// and the fault flags cleared before each case; after it they are put back as they were, so
// a fault a case provokes reaches no other test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "fp_faults.h"
#include "headless_window.h"
#include "orbit_buffers.h"
#include "render_frame.h"

class RenderTest : public ::testing::Test {
 protected:
  HeadlessWindow win;
  TFormulaVars& rec = win.state.FormulaVars;

  void SetUp() override {
    std::fegetexceptflag(&flagsBefore_, FE_ALL_EXCEPT);
    OrbitStats = TOrbitStats{};
    rec.MaxIterations = 10;
    rec.Factor4 = 1;
    rec.Factor5 = 1;
    rec.Intensity = 1;
    rec.Strands = 0.15;
    rec.PowerFactor = 2;
    rec.RenderMethod = 0;
    win.state.TransformMethod = 0;
    ClearFaults();
  }
  void TearDown() override { std::fesetexceptflag(&flagsBefore_, FE_ALL_EXCEPT); }

  // Orbit entries 0 .. k-1 and IterationCount = k.
  void SetOrbit(std::initializer_list<std::pair<double, double>> entries) {
    int32_t i = 0;
    for (const auto& e : entries) {
      OrbitX[i] = e.first;
      OrbitY[i] = e.second;
      ++i;
    }
    rec.IterationCount = i;
  }

  // Runs one method (through RenderPoint, so the per-point reset applies) with no transform.
  void Run(int32_t method) {
    rec.RenderMethod = method;
    RenderPoint();
  }

 private:
  std::fexcept_t flagsBefore_;
};

// |actual - expected| <= rel * |expected| (exact when expected is 0).
inline ::testing::AssertionResult NearRel(double actual, long double expected, double rel) {
  if (std::fabs(actual - expected) <= rel * std::fabs(expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "actual " << actual << " expected " << static_cast<double>(expected);
}

// |actual - expected| within a few units in the last place of the expected value (exact when
// the expected value is 0).
inline ::testing::AssertionResult Close(double actual, long double expected, double ulps = 8) {
  const long double tol = ulps * 2.2204460492503131e-16L * std::fabs(expected);
  if (std::fabs(actual - expected) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "actual " << actual << " expected "
                                       << static_cast<double>(expected);
}
