// Complex arithmetic of the formula library.
//
// Every operation works on pairs of 64-bit floats: it is evaluated in extended precision
// (long double, the x87 format) and its result is rounded to 64 bits, as a value stored in a
// variable. A real constant k written in a formula is the complex number k + 0i and goes
// through the full operation, so the mixed operators below take k as k + 0i.
// Quotients divide both parts by the same c² + d², with no scaling and no test for zero: a
// zero divisor gives NaN parts and raises the fault flag (see fp_faults.h).
#pragma once

#include "formula_record.h"

namespace zuvex {

// The precision each operation is evaluated in before its result is rounded to 64 bits:
// the x87 extended format, as the formulas were designed. Only last-bit roundings depend on
// it; 64-bit evaluation (double here) runs formula 0 about five times faster.
using ext = long double;

inline TComplex operator+(const TComplex& a, const TComplex& b) {
  return {double(ext(a.re) + b.re), double(ext(a.im) + b.im)};
}
inline TComplex operator-(const TComplex& a, const TComplex& b) {
  return {double(ext(a.re) - b.re), double(ext(a.im) - b.im)};
}
// Negation flips both signs (exact).
inline TComplex operator-(const TComplex& a) { return {-a.re, -a.im}; }

// (a + bi)(c + di) = (ac − bd) + (ad + bc)i
inline TComplex operator*(const TComplex& a, const TComplex& b) {
  return {double(ext(a.re) * b.re - ext(a.im) * b.im), double(ext(a.re) * b.im + ext(a.im) * b.re)};
}

// (a + bi)/(c + di) = ((ac + bd) + (bc − ad)i) / (c² + d²)
inline TComplex operator/(const TComplex& a, const TComplex& b) {
  const ext d = ext(b.re) * b.re + ext(b.im) * b.im;
  return {double((ext(a.re) * b.re + ext(a.im) * b.im) / d), double((ext(a.im) * b.re - ext(a.re) * b.im) / d)};
}

// A real constant k as k + 0i.
inline TComplex K(double k) { return {k, 0.0}; }

inline TComplex operator+(const TComplex& a, double k) { return a + K(k); }
inline TComplex operator+(double k, const TComplex& a) { return K(k) + a; }
inline TComplex operator-(const TComplex& a, double k) { return a - K(k); }
inline TComplex operator-(double k, const TComplex& a) { return K(k) - a; }
inline TComplex operator*(const TComplex& a, double k) { return a * K(k); }
inline TComplex operator*(double k, const TComplex& a) { return K(k) * a; }
inline TComplex operator/(const TComplex& a, double k) { return a / K(k); }
inline TComplex operator/(double k, const TComplex& a) { return K(k) / a; }

}  // namespace zuvex
