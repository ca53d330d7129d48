// The iteration protocol every formula follows: the counting step, the escape loop (formula 0)
// and the convergence loop with its three orbit shapes.
//
// How a formula uses it: the routine takes the record, reads the record's z and c into locals
// (the working z and c; _formula has already inverted them and written them back), applies its
// start values, then hands the iterate and its step to one loop:
//
//   void formula_37(TFormulaVars* v) {
//     TComplex z = v->z;
//     const TComplex c = v->c;
//     if (MandelbrotMode(v)) z = z + 1.0;
//     RunShapeC(v, z, [&](TComplex& z) {
//       const TComplex z2 = z * z, z3 = z * z2, z4 = z2 * z2;
//       z = z - (z4 - z) / (4.0 * z3 - 1.0) + c;
//     });
//   }
//
// The step is a lambda the loop inlines; it replaces the iterate by the new z. The loop keeps
// zold, dnorm, the counter in IterationCount and the orbit stores. A step that must store and
// measure something other than the new z (formula 7) returns that value instead of void.
// A formula whose iterate is the record's z passes v->z itself as the iterate. Locals stand
// for the library's working variables: nothing passes from one call to the next.
#pragma once

#include <cstdint>
#include <type_traits>

#include "complex_fns.h"
#include "formula_record.h"

namespace zuvex {

// A step of squared length 1e25 or more has diverged; 1e-24 or less has converged.
constexpr double DivergedNorm = 1e25;
constexpr double ConvergedNorm = 1e-24;

// Start values marked for Mandelbrot mode apply only when JuliaMode is 0.
inline bool MandelbrotMode(const TFormulaVars* v) { return v->JuliaMode == 0; }

// Advances IterationCount and tells whether the loop ends: n := IterationCount,
// IterationCount := n + 1, end when n >= MaxIterations.
inline bool CountStep(TFormulaVars* v) {
  const int32_t n = v->IterationCount;
  v->IterationCount = n + 1;
  return n >= v->MaxIterations;
}

inline void StoreOrbit(const TFormulaVars* v, int32_t entry, const TComplex& z) {
  v->OrbitRe[entry] = z.re;
  v->OrbitIm[entry] = z.im;
}

// dnorm of a step: |znew − zold|², stored as a 64-bit float.
inline double StepNorm(const TComplex& znew, const TComplex& zold) { return double(norm_dz(znew - zold)); }

enum class StopTest {
  Step,                 // both tests: diverged before a step, converged after it
  StepWithoutConverged  // formula 8: only the limit or a diverged step ends the loop
};

// Runs one step and gives the value the orbit entry receives and the step is measured to.
template <class Step>
inline TComplex RunStep(Step& step, TComplex& z) {
  if constexpr (std::is_void_v<std::invoke_result_t<Step&, TComplex&>>) {
    step(z);
    return z;
  } else {
    return step(z);
  }
}

// The convergence loop storing after each step: z_k at entry k − 1. Start values must have
// been applied. Returns with IterationCount = S, the number of steps computed.
template <StopTest Test = StopTest::Step, class Step>
inline void ConvergeStoringAfter(TFormulaVars* v, TComplex& z, Step&& step) {
  double dnorm = 1.0;
  if (CountStep(v)) return;
  for (;;) {
    if (!(dnorm < DivergedNorm)) return;
    const TComplex zold = z;
    const TComplex stored = RunStep(step, z);
    StoreOrbit(v, v->IterationCount, stored);
    dnorm = StepNorm(stored, zold);
    if (CountStep(v)) return;
    if constexpr (Test == StopTest::Step) {
      if (!(ConvergedNorm < dnorm)) return;
    }
  }
}

// Shape C (formulas 2 to 12, 29 to 48): entries 0 to S − 1 hold z_1 to z_S; no final action.
template <StopTest Test = StopTest::Step, class Step>
inline void RunShapeC(TFormulaVars* v, TComplex& z, Step&& step) {
  ConvergeStoringAfter<Test>(v, z, step);
}

// Shape A with the convergence loop (formula 1): as shape C, then z_S again at entry S and in
// the record's z.
template <class Step>
inline void RunShapeA(TFormulaVars* v, TComplex& z, Step&& step) {
  ConvergeStoringAfter(v, z, step);
  v->z = z;
  StoreOrbit(v, v->IterationCount, v->z);
}

// Shape B (formulas 13 to 28): z_k at entry k before step k + 1; at the end the record's z :=
// z_S and z_S at entry S. Entries 0 to S hold z_0 to z_S.
template <class Step>
inline void RunShapeB(TFormulaVars* v, TComplex& z, Step&& step) {
  double dnorm = 1.0;
  if (!CountStep(v)) {
    for (;;) {
      if (!(dnorm < DivergedNorm)) break;
      StoreOrbit(v, v->IterationCount, z);
      const TComplex zold = z;
      const TComplex measured = RunStep(step, z);
      dnorm = StepNorm(measured, zold);
      if (CountStep(v)) break;
      if (!(ConvergedNorm < dnorm)) break;
    }
  }
  v->z = z;
  StoreOrbit(v, v->IterationCount, v->z);
}

// z := z² + c as formulas 0 and 1 compute it: re := x2 − y2 + c.re, im := 2·z.re·z.im + c.im,
// both from the old z, with x2 and y2 the stored squares.
inline void SquarePlusC(TComplex& z, const TComplex& c, double x2, double y2) {
  const double re = double(ext(x2) - y2 + c.re);
  z.im = double(ext(2.0) * z.re * z.im + c.im);
  z.re = re;
}

// The escape loop (formula 0), shape A: z := z² + c on the record's z while |z|² < Bailout.
// Entries 0 to S hold z_0 to z_S and the record's z is z_S.
// The counter runs in a local and reaches the record at the end (nothing reads it before).
inline void EscapeLoop(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  const long double bailout = v->Bailout;  // exact
  const int32_t limit = v->MaxIterations;
  double* const re = v->OrbitRe;
  double* const im = v->OrbitIm;
  int32_t count = v->IterationCount;
  for (;;) {
    const int32_t n = count++;  // the counting step
    if (n >= limit) break;
    const double x2 = z.re * z.re;
    const double y2 = z.im * z.im;
    // The sum is compared unrounded (extended precision); a NaN sum ends the loop.
    if (!(static_cast<long double>(x2) + y2 < bailout)) break;
    re[count] = z.re;
    im[count] = z.im;
    SquarePlusC(z, c, x2, y2);
  }
  v->IterationCount = count;
  v->z = z;
  re[count] = z.re;
  im[count] = z.im;
}

}  // namespace zuvex
