// Formulas 0 and 1: z*z+c, the escape-time Mandelbrot set and its step-size twin. This file is
// built without the straight-line vectoriser (library/CMakeLists.txt).
#include "formulas.h"
#include "iteration.h"

namespace zuvex {

// z*z+c until |z|² reaches Bailout.
void formula_00(TFormulaVars* v) { EscapeLoop(v); }

// z*z+c until the step size converges or diverges; iterates on the record's z.
void formula_01(TFormulaVars* v) {
  TComplex z = v->z;
  const TComplex c = v->c;
  RunShapeA(v, z, [&](TComplex& z) { SquarePlusC(z, c, z.re * z.re, z.im * z.im); });
}

}  // namespace zuvex
