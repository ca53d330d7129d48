// Formulas 13 to 28: Newton-type convergence formulas, orbit shape B (the iterate z_k goes to
// entry k before step k + 1, and after the loop the record's z receives the last iterate).
//
// Each routine copies the record's z and c into its working z and c, applies its start values
// (those for Mandelbrot mode only when JuliaMode is 0) and hands its step to RunShapeB. In the
// steps z1 is z·z, products and quotients run from left to right, and every real constant goes
// through the full complex operation as k + 0i (see complex_ops.h).
#include "formulas.h"
#include "iteration.h"

namespace zuvex {

// c is the sine of the record's c, the same in every step; z starts from z/2 in both modes.
void formula_13(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = csin(v->c.re, v->c.im);
  z = z / 2.0;
  RunShapeB(v, z, [&](TComplex& z) {
    const TComplex z1 = z * z;
    TComplex zsin, zcos;
    csincos_z(z, zsin, zcos);
    const TComplex n = z1 * z1 - z1 * z * c - z * z - zsin;
    const TComplex d = 4.0 * z * z1 - 3.0 * z1 * z - 2.0 * z - zcos;
    z = z - n / d + c;
  });
}

// The start value (1/(3z))·z is 1/3 up to rounding, for every point and in both modes.
void formula_14(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  z = (1.0 / (3.0 * z)) * z;
  RunShapeB(v, z, [&](TComplex& z) {
    const TComplex z1 = z * z;
    TComplex zsin, zcos;
    csincos_z(z, zsin, zcos);
    const TComplex n = z * z1 * c + z1 * c - zsin + z1;
    const TComplex d = 3.0 * z1 * c - 2.0 * z * c - zcos;
    z = z - n / d + c;
  });
}

// (c/z1)·z1 stays a quotient and a product; nothing is added after the quotient.
void formula_15(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = K(-0.5);
  RunShapeB(v, z, [&](TComplex& z) {
    const TComplex z1 = z * z;
    TComplex zsin, zcos;
    csincos_z(z, zsin, zcos);
    const TComplex n = c / z1 * z1 - z1 * z * c + z1 + c - zsin;
    const TComplex d = c / 4.0 * z1 * z * c - 3.0 * z1 * c - 2.0 * z + 1.0 - zcos;
    z = z - n / d;
  });
}

namespace {

// The quotient of formulas 16, 23, 24 and 25: (z1·z1·c + z1·z + z + c)/(4·z1·z·c + 3·z1 + 1).
inline TComplex Quotient16(const TComplex& z, const TComplex& c) {
  const TComplex z1 = z * z;
  const TComplex n = z1 * z1 * c + z1 * z + z + c;
  const TComplex d = 4.0 * z1 * z * c + 3.0 * z1 + 1.0;
  return n / d;
}

}  // namespace

void formula_16(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = -0.5 / z;
  RunShapeB(v, z, [&](TComplex& z) { z = z - Quotient16(z, c); });
}

// Julia mode starts every point from c/3, ignoring the point's z.
void formula_17(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  z = MandelbrotMode(v) ? z / 3.0 : c / 3.0;
  RunShapeB(v, z, [&](TComplex& z) {
    const TComplex z1 = z * z;
    const TComplex n = z1 * z - z1 * c + z;
    const TComplex d = 3.0 * z1 - 2.0 * z * c + 1.0;
    z = z - n / d;
  });
}

// The term 3·z·z·c does not use z1: it is ((3·z)·z)·c.
void formula_18(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = -z / 2.0;
  RunShapeB(v, z, [&](TComplex& z) {
    const TComplex z1 = z * z;
    const TComplex n = z1 * z1 + z1 * z * c + z + c;
    const TComplex d = 4.0 * z1 * z + 3.0 * z * z * c + 1.0;
    z = z - n / d;
  });
}

void formula_19(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = -(3.0 * z) / 5.0;
  RunShapeB(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z4 = z2 * z2;
    const TComplex n = z * z4 + z2 * z2 * c + c;
    const TComplex d = 5.0 * z4 + 4.0 * z2 * z * c;
    z = z - n / d;
  });
}

void formula_20(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = -0.5 / z;
  RunShapeB(v, z, [&](TComplex& z) {
    const TComplex z1 = z * z;
    const TComplex n = z1 * z1 * c + z1 * z - z - c;
    const TComplex d = 4.0 * z1 * z * c + 3.0 * z1 - 1.0;
    z = z - n / d;
  });
}

void formula_21(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = 0.5 / z;
  RunShapeB(v, z, [&](TComplex& z) {
    const TComplex z1 = z * z;
    const TComplex n = z1 * z1 * c - z1 * z - z - c - 1.0;
    const TComplex d = 4.0 * z1 * z * c - 3.0 * z1 - 1.0;
    z = z - n / d;
  });
}

// ztan, the real part of tan z, is formed afresh in every step; the new z starts from ztan·z.
void formula_22(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = 0.5 / z;
  RunShapeB(v, z, [&](TComplex& z) {
    const TComplex z1 = z * z;
    TComplex zsin, zcos;
    csincos_z(z, zsin, zcos);
    const double ztan = ctan_z(z).re;
    const TComplex n = zsin + z1 * z1 * c + z1 * z;
    const TComplex d = zcos + 4.0 * z1 * z * c + 3.0 * z1;
    z = ztan * z - n / d;
  });
}

// The same start value and step as formula 16 (the two expression texts differ only in blanks).
void formula_23(TFormulaVars* v) { formula_16(v); }

// The first term is (zcos·z)/zsin.
void formula_24(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = -0.5 / z;
  RunShapeB(v, z, [&](TComplex& z) {
    TComplex zsin, zcos;
    csincos_z(z, zsin, zcos);
    z = zcos * z / zsin - Quotient16(z, c);
  });
}

// c is the exponential of the record's c (parts limited to ±50), the same in every step.
void formula_25(TFormulaVars* v) {
  TComplex z = v->z;
  TComplex c = v->c;
  if (MandelbrotMode(v)) z = -0.5 / z;
  c = cexp_c(c);
  RunShapeB(v, z, [&](TComplex& z) { z = z - Quotient16(z, c) + c; });
}

// c as in formula 25; ztan is formed once, from the start value, and subtracted in every step.
void formula_26(TFormulaVars* v) {
  TComplex z = v->z;
  TComplex c = v->c;
  if (MandelbrotMode(v)) z = -0.5 / z;
  c = cexp_c(c);
  const double ztan = ctan_z(z).re;
  RunShapeB(v, z, [&](TComplex& z) {
    const TComplex z1 = z * z;
    const TComplex n = z1 * z1 * c - z1 * z - z - c;
    const TComplex d = 4.0 * z1 * z * c - 3.0 * z1 - 1.0;
    z = z - ztan - n / d + c;
  });
}

// The quotient is multiplied by the exponential of the current z.
void formula_27(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = 0.5 / z;
  RunShapeB(v, z, [&](TComplex& z) {
    const TComplex z1 = z * z;
    TComplex zsin, zcos;
    csincos_z(z, zsin, zcos);
    const TComplex ez = cexp_z(z);
    const TComplex n = z1 * z1 * c - z1 * z - z - zsin;
    const TComplex d = 4.0 * z1 * z * c - 3.0 * z1 - 1.0 - zcos;
    z = z - n / d * ez;
  });
}

// The first term of the numerator is z·z1·z·c, that is z⁴·c.
void formula_28(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = -z / 3.0;
  RunShapeB(v, z, [&](TComplex& z) {
    const TComplex z1 = z * z;
    const TComplex n = z * z1 * z * c + z1 * c + z;
    const TComplex d = 3.0 * z1 * c + 2.0 * z * c + 1.0;
    z = z - n / d;
  });
}

}  // namespace zuvex
