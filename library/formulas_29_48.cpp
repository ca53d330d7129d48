// Formulas 29 to 48: Newton- and Nova-type convergence formulas, orbit shape C (z_k goes to
// entry k − 1 after step k; nothing is done after the loop).
//
// Each routine copies the record's z and c into its working z and c, applies its start values
// (those for Mandelbrot mode only when JuliaMode is 0) and hands its step to RunShapeC. Only
// formula 29 iterates on the record's z; every other routine leaves the record's z alone.
// Powers are products of the iterate at the start of the step (z2 = z·z, z3 = z2·z,
// z4 = z2·z2), products and quotients run from left to right, and every real constant goes
// through the full complex operation as k + 0i (see complex_ops.h).
#include "formulas.h"
#include "iteration.h"

namespace zuvex {

// The iterate is the record's z: it is shifted by 1 before the loop (kept even when no step
// runs) and holds the last iterate on return.
void formula_29(TFormulaVars* v) {
  const TComplex c = v->c;
  if (MandelbrotMode(v)) v->z = v->z + 1.0;
  RunShapeC(v, v->z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z2 * z;
    const TComplex z4 = z2 * z2;
    TComplex zsin, zcos;
    csincos_z(z, zsin, zcos);
    const TComplex ez = cexp_z(z);
    z = z - ez / ((z4 - 1.0 - zsin) / (4.0 * z3) - zcos) + c;
  });
}

void formula_30(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = z - 1.0;
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z2 * z;
    const TComplex z4 = z2 * z2;
    z = z - (z4 + 1.0) / (4.0 * z3) + c;
  });
}

// Adds the exponential of the current z.
void formula_31(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = z - 1.0;
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z2 * z;
    const TComplex z4 = z2 * z2;
    const TComplex ez = cexp_z(z);
    z = z - (z4 - z) / (4.0 * z3 - 1.0) + ez - c;
  });
}

// cexp_c runs in every step: it limits the parts of the working c to ±50 (so from the first
// step on c is the limited c) and adds its exponential.
void formula_32(TFormulaVars* v) {
  TComplex z = v->z;
  TComplex c = v->c;
  if (MandelbrotMode(v)) z = K(0.0);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z2 * z;
    const TComplex z4 = z2 * z2;
    const TComplex e = cexp_c(c);
    z = z - (z4 - z) / (4.0 * z3 - 1.0) + c + e;
  });
}

void formula_33(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = K(0.0);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z2 * z;
    z = z - (z3 - z) / (3.0 * z2 - 1.0) + c;
  });
}

void formula_34(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = K(0.0);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    z = z - (z2 - z) / (2.0 * z - 1.0) + c;
  });
}

void formula_35(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = K(0.0);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z2 * z;
    const TComplex z4 = z2 * z2;
    z = z - (z4 - z3 - z2 - z) / (4.0 * z3 - 3.0 * z2 - 2.0 * z - 1.0) + c;
  });
}

void formula_36(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = K(0.0);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z2 * z;
    const TComplex z4 = z2 * z2;
    z = z - (z4 * c - z) / (4.0 * z3 * c - 1.0) + c;
  });
}

void formula_37(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = z + 1.0;
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z2 * z;
    const TComplex z4 = z2 * z2;
    z = z - (z4 - z) / (4.0 * z3 - 1.0) + c;
  });
}

void formula_38(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = K(0.0);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z2 * z;
    const TComplex z4 = z2 * z2;
    TComplex zsin, zcos;
    csincos_z(z, zsin, zcos);
    z = z - (z4 * zsin - z) / (4.0 * z3 * zcos - 1.0) + c;
  });
}

void formula_39(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = K(0.0);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z2 * z;
    TComplex zsin, zcos;
    csincos_z(z, zsin, zcos);
    z = z - (z3 - z - zsin) / (3.0 * z2 - zcos) + c;
  });
}

void formula_40(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = K(0.0);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z2 * z;
    const TComplex z4 = z2 * z2;
    TComplex zsin, zcos;
    csincos_z(z, zsin, zcos);
    z = z - (z4 * c * zsin - z - zsin - z) / (4.0 * z3 * c * zcos - 1.0 - zcos - 1.0) + c;
  });
}

void formula_41(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = K(0.0);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z2 * z;
    const TComplex z4 = z2 * z2;
    TComplex zsin, zcos;
    csincos_z(z, zsin, zcos);
    z = z - (z4 * c * zsin + z) / (4.0 * z3 * c + zcos) + c;
  });
}

// Formulas 42 to 48 form a value w from the current z and c at the start of every step; the
// expression texts write it as zsin, z3, z4 or z5, but it is neither a sine nor a power of z.

// c is the exponential of the record's c (parts limited to ±50), formed before the mode test;
// w = z2 + c, no sine.
void formula_42(TFormulaVars* v) {
  TComplex z = v->z;
  TComplex c = v->c;
  c = cexp_c(c);
  if (MandelbrotMode(v)) z = K(0.0);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex w = z2 + c;
    z = z - (z2 * w + z) / (2.0 * z * w + 1.0) + c;
  });
}

// c as in formula 42; w = z2·z + c.
void formula_43(TFormulaVars* v) {
  TComplex z = v->z;
  TComplex c = v->c;
  c = cexp_c(c);
  if (MandelbrotMode(v)) z = K(0.0);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex w = z2 * z + c;
    z = z - (z2 * w + z) / (2.0 * z * w + 1.0) + c;
  });
}

// w = z2 + c.
void formula_44(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = K(0.0);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex w = z2 + c;
    z = z - (z2 * w - z) / (2.0 * z * w - 1.0) - c;
  });
}

// w = z2 + c.
void formula_45(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = K(0.0);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex w = z2 + c;
    TComplex zsin, zcos;
    csincos_z(z, zsin, zcos);
    z = z - (z2 * w - z - zsin) / (2.0 * z * w - 1.0 - zcos) - c;
  });
}

namespace {

// The step shared by formulas 46 and 47, which differ only in w.
inline TComplex Step46(const TComplex& z, const TComplex& z2, const TComplex& z3, const TComplex& w,
                       const TComplex& c) {
  return z - (z3 * w - z2 - z) / (3.0 * z2 * w - 2.0 * z - 1.0) - c;
}

}  // namespace

// w = z·z3 + c, that is z⁴ + c.
void formula_46(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = K(0.0);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z2 * z;
    const TComplex w = z * z3 + c;
    z = Step46(z, z2, z3, w, c);
  });
}

// w = (1 − z2) + c.
void formula_47(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = K(0.0);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z2 * z;
    const TComplex w = 1.0 - z2 + c;
    z = Step46(z, z2, z3, w, c);
  });
}

// w = (z2 + 1) − c.
void formula_48(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  if (MandelbrotMode(v)) z = K(0.0);
  RunShapeC(v, z, [&](TComplex& z) {
    const TComplex z2 = z * z;
    const TComplex z3 = z2 * z;
    const TComplex z4 = z2 * z2;
    const TComplex w = z2 + 1.0 - c;
    TComplex zsin, zcos;
    csincos_z(z, zsin, zcos);
    z = z - (z4 * w - z3 - z2 - z - zsin) / (4.0 * z3 * w - 3.0 * z2 - 2.0 * z - 1.0 - zcos) - c;
  });
}

}  // namespace zuvex
