// Formulas 2 to 12: Nova, Newton, Phoenix and cubic formulas (0 and 1 are in
// formulas_00_01.cpp). Each step is written in the order the formula computes it.
#include "formulas.h"
#include "iteration.h"

namespace zuvex {

// 4th order Nova; iterates on the record's z, shifted by 1 in Mandelbrot mode.
void formula_02(TFormulaVars* v) {
  const TComplex c = v->c;
  if (MandelbrotMode(v)) v->z = v->z + 1.0;
  TComplex z = v->z;
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z * z2;
    const TComplex z4 = z2 * z2;
    z = z - (z4 - 1.0) / (4.0 * z3) + c;
  });
  v->z = z;
}

// 3rd order Nova; the record's z is shifted by 1 in Mandelbrot mode, but the iteration starts
// from the unshifted working z.
void formula_03(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) v->z = z + 1.0;
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z * z2;
    z = z - (z3 - 1.0) / (3.0 * z2) + c;
  });
}

// A Nova step followed by squaring; iterates on the record's z, which starts at 1 in
// Mandelbrot mode.
void formula_04(TFormulaVars* v) {
  const TComplex c = v->c;
  if (MandelbrotMode(v)) v->z = K(1.0);
  TComplex z = v->z;
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z * z2;
    const TComplex z4 = z2 * z2;
    const TComplex t = z - (z4 - 1.0) / (4.0 * z3) + c;
    z = t * t + c;
  });
  v->z = z;
}

// Twister weed: a Newton step scaled by the exponential of the start value.
void formula_05(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  const TComplex c2 = cexp_z(z);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    z = z - c2 * ((z * z2 - 1.0) / (3.0 * z2)) + c;
  });
}

// (c / cos z)²; the cosine limits the working z in place (after zold was taken).
void formula_06(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex w = ccos_z(z);
    const TComplex q = c / w;
    z = q * q;
  });
}

// Phoenix with the fixed parameter 0.568: two quadratic half-steps per step; the orbit
// receives the half-step t and the step size is measured to it.
void formula_07(TFormulaVars* v) {
  TComplex z = TComplex{0.0, 1.0} * v->z;
  const TComplex c = K(0.568);
  const TComplex p = K(0.5);
  TComplex q = K(0.0);
  RunShapeC(v, z, [&](TComplex& z) -> TComplex {
    const TComplex t = z * z - p * z + c;
    z = t * t - p * q + c;
    q = t;
    return t;
  });
}

// Cubic CBAP: starts from the critical point -a; never stops on convergence.
void formula_08(TFormulaVars* v) {
  const TComplex c = v->c;
  const TComplex a = (c * c + 1.0) / (3.0 * c);
  const TComplex b = (c * c - 2.0) / (3.0 * c) + ((2.0 * a) * a) * a;
  const TComplex aa3 = 3.0 * (a * a);
  TComplex z = -a;
  RunShapeC<StopTest::StepWithoutConverged>(v, z, [&](TComplex& z) { z = ((z * z) * z) - aa3 * z + b; });
}

// Nova variation starting from 1.
void formula_09(TFormulaVars* v) {
  const TComplex c = v->c;
  TComplex z = K(1.0);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z * z2;
    const TComplex z4 = z2 * z2;
    z = z - (z4 - z) / (4.0 * z3 - z) + c;
  });
}

// Cubic CCAP: starts from -c.
void formula_10(TFormulaVars* v) {
  const TComplex c = v->c;
  const TComplex aa3 = (c * c) * 3.0;
  const TComplex b = ((2.0 * c) * c) * c;
  TComplex z = -c;
  RunShapeC(v, z, [&](TComplex& z) { z = ((z * z) * z) - aa3 * z + b; });
}

// Nova variation with the sine of the shifted start value.
void formula_11(TFormulaVars* v) {
  const TComplex c = v->c;
  TComplex z = v->z + 1.0;
  const TComplex c2 = csin(z.re, z.im);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z * z2;
    const TComplex z4 = z2 * z2;
    z = z - (z4 - 1.0) / (4.0 * z3 - z * c2) + c;
  });
}

// Nova with sine and cosine of the iterate in every step.
void formula_12(TFormulaVars* v) {
  const TComplex c = v->c;
  TComplex z = v->z + 1.0;
  const TComplex inv = 1.0 / z;
  const TComplex c2 = csin(inv.re, inv.im);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z * z2;
    const TComplex z4 = z2 * z2;
    const TComplex s = csin(z.re, z.im);
    const TComplex k = ccos(z.re, z.im);
    z = z - (z4 - z2 * s) / (4.0 * z3 - c2 * k) + c;
  });
}

}  // namespace zuvex
