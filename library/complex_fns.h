// The eight complex functions the formulas reach the transcendental functions through.
//
// They take the formula's working variables by reference. Before exp, sin or cos a part is
// limited to -50..50 (ClampPart): e^50 is about 5.2e21, so nothing overflows in here.
// cosh and sinh come from one e = exp(y) and its reciprocal. Named values are 64-bit;
// expressions are evaluated in extended precision and rounded when stored.
#pragma once

#include <cmath>

#include "complex_ops.h"

namespace zuvex {

constexpr double PartLimit = 50.0;
constexpr double TinyPart = 1e-24;
// The x87 sine and cosine could not reduce arguments of this magnitude or more and left them
// unreduced; the formulas were tuned on the values that gave: sine 0, cosine 1.
constexpr double UnreducibleArgument = 0x1p63;

// |v| > 50 becomes +50 for v > 0 and -50 otherwise; ±50 exactly and NaN stay.
inline double ClampPart(double v) {
  if (std::fabs(v) > PartLimit) return v > 0.0 ? PartLimit : -PartLimit;
  return v;
}

// |v| < 1e-24 becomes +1e-24 for v > 0 and -1e-24 otherwise (so 0 becomes -1e-24).
inline double AwayFromZero(double v) {
  if (std::fabs(v) < TinyPart) return v > 0.0 ? TinyPart : -TinyPart;
  return v;
}

inline bool Unreducible(double x) {
  const double a = std::fabs(x);
  return a >= UnreducibleArgument && a != HUGE_VAL;  // infinity stays an invalid operation
}
inline double lsin(double x) { return Unreducible(x) ? 0.0 : std::sin(x); }
inline double lcos(double x) { return Unreducible(x) ? 1.0 : std::cos(x); }

// cosh and sinh of y from one exponential.
struct Hyperbolic {
  double ch;
  double sh;
};
inline Hyperbolic CoshSinh(double y) {
  const double e = std::exp(y);
  const ext inv = 1.0L / e;
  return {double((e + inv) * 0.5L), double((e - inv) * 0.5L)};
}

// sin(x + iy) = sin x·cosh y + i·cos x·sinh y
inline TComplex SinParts(double s, double c, const Hyperbolic& h) {
  return {double(ext(s) * h.ch), double(ext(c) * h.sh)};
}
// cos(x + iy) = cos x·cosh y − i·sin x·sinh y
inline TComplex CosParts(double s, double c, const Hyperbolic& h) {
  return {double(ext(c) * h.ch), double(-(ext(s) * h.sh))};
}

// exp(z) with the real part of a copy limited; the imaginary part is not limited.
inline TComplex cexp_z(const TComplex& z) {
  const double x = ClampPart(z.re);
  const double y = z.im;
  const double e = std::exp(x);
  return {double(ext(e) * lcos(y)), double(ext(e) * lsin(y))};
}

// exp(c) after limiting both parts of the working c itself (imaginary part first).
inline TComplex cexp_c(TComplex& c) {
  c.im = ClampPart(c.im);
  c.re = ClampPart(c.re);
  const double e = std::exp(c.re);
  return {double(ext(e) * lcos(c.im)), double(ext(e) * lsin(c.im))};
}

// zsin := sin z, zcos := cos z, with the imaginary part of a copy limited; the real part is not.
inline void csincos_z(const TComplex& z, TComplex& zsin, TComplex& zcos) {
  const double x = z.re;
  const Hyperbolic h = CoshSinh(ClampPart(z.im));
  const double s = lsin(x);
  const double c = lcos(x);
  zsin = SinParts(s, c, h);
  zcos = CosParts(s, c, h);
}

// sin(x + iy), both parts limited (copies).
inline TComplex csin(double x, double y) {
  x = ClampPart(x);
  const Hyperbolic h = CoshSinh(ClampPart(y));
  return SinParts(lsin(x), lcos(x), h);
}

// cos(x + iy), both parts limited (copies).
inline TComplex ccos(double x, double y) {
  x = ClampPart(x);
  const Hyperbolic h = CoshSinh(ClampPart(y));
  return CosParts(lsin(x), lcos(x), h);
}

// cos z after limiting both parts of the working z itself (imaginary part first).
inline TComplex ccos_z(TComplex& z) {
  z.im = ClampPart(z.im);
  z.re = ClampPart(z.re);
  const Hyperbolic h = CoshSinh(z.im);
  return CosParts(lsin(z.re), lcos(z.re), h);
}

// tan z as sin/cos of a copy limited to ±50 and then kept 1e-24 away from 0
// (real part first each time).
inline TComplex ctan_z(const TComplex& z) {
  double x = ClampPart(z.re);
  double y = ClampPart(z.im);
  x = AwayFromZero(x);
  y = AwayFromZero(y);
  const Hyperbolic h = CoshSinh(y);
  const double s = lsin(x);
  const double c = lcos(x);
  return SinParts(s, c, h) / CosParts(s, c, h);
}

// Squared length of the last step, in extended precision.
inline long double norm_dz(const TComplex& dz) {
  return static_cast<long double>(dz.re) * dz.re + static_cast<long double>(dz.im) * dz.im;
}

}  // namespace zuvex
