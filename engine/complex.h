// Complex multiplication, sine and cosine for the render code.
//
// Each part of a result is computed in extended precision and stored as a 64-bit float; a part
// whose computation or store faults (invalid operation, division by zero, overflow) becomes 0,
// the other part is computed on its own, and no fault flag leaks to the caller. The sine and
// cosine clamp their argument first: a part below 1e-20 in magnitude becomes +1e-20, one above
// 100 becomes +100 (the sign is dropped in both cases).
//
// These run once per orbit entry in some render methods, so the usual case (finite inputs) is
// decided from the values alone, without touching the floating-point environment.
#pragma once

#include <cmath>

#include "formula_record.h"

// Work values shared with the render methods; every user writes them before reading them.
extern TComplex ComplexWork;  // argument and result of ComplexSin / ComplexCos
extern TComplex ComplexC;     // the copy of c that render method 13 multiplies with
extern double ComplexX;       // a work value of render methods 18, 20 and 21

namespace complex_detail {

// Smallest magnitude that rounds beyond the 64-bit range when stored (the half-way point
// between the largest double and 2^1024 rounds up, to even).
constexpr long double StoreOverflow = 0x1.fffffffffffff8p1023L;

// Stores an extended value as a 64-bit float; a store that would overflow gives 0.
inline double StoreOrZero(long double v) {
  return std::fabs(v) >= StoreOverflow ? 0.0 : static_cast<double>(v);
}

inline bool AllFinite(double a, double b, double c, double d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// Inputs with an infinity or a NaN: the parts are computed under the fault flags.
void ComplexMulSlow(double ar, double ai, double br, double bi, TComplex& r);

// Sine and cosine of 2^63 and beyond are taken as 0 (the extended-precision unit could not
// reduce such arguments).
constexpr long double TrigLimit = 0x1p63L;

}  // namespace complex_detail

// Sine and cosine in extended precision, by the processor's own instructions (a fifth of the
// cost of the library's sinl); they cannot reduce arguments of magnitude 2^63 or more, which
// give 0.
// The range tests are quiet comparisons: a NaN argument raises no invalid-operation flag.
inline long double ExtSin(long double x) {
  if (!std::isless(std::fabs(x), complex_detail::TrigLimit)) return std::isnan(x) ? x : 0.0L;
#if defined(__x86_64__) || defined(__i386__)
  asm("fsin" : "+t"(x));
  return x;
#else
  return sinl(x);
#endif
}
inline long double ExtCos(long double x) {
  if (!std::isless(std::fabs(x), complex_detail::TrigLimit)) return std::isnan(x) ? x : 0.0L;
#if defined(__x86_64__) || defined(__i386__)
  asm("fcos" : "+t"(x));
  return x;
#else
  return cosl(x);
#endif
}

// Sine and cosine of one argument together: the very values of ExtSin and ExtCos. They are
// computed apart because fsincos is not the same as fsin and fcos on every processor (on some
// its results differ from theirs in the last bit for about one argument in a thousand), and a
// picture must not depend on which of them a formula happens to use.
struct ExtSinCosPair {
  long double sin, cos;
};
inline ExtSinCosPair ExtSinCos(long double x) { return {ExtSin(x), ExtCos(x)}; }

// r := a * b. r may be a or b.
inline void ComplexMul(const TComplex& a, const TComplex& b, TComplex& r) {
  const double ar = a.re, ai = a.im, br = b.re, bi = b.im;
  if (!complex_detail::AllFinite(ar, ai, br, bi)) {
    complex_detail::ComplexMulSlow(ar, ai, br, bi, r);
    return;
  }
  // Products of finite doubles cannot overflow the extended range; only the store can.
  const long double re = static_cast<long double>(ar) * br - static_cast<long double>(ai) * bi;
  const long double im = static_cast<long double>(ai) * br + static_cast<long double>(ar) * bi;
  r.re = complex_detail::StoreOrZero(re);
  r.im = complex_detail::StoreOrZero(im);
}

namespace complex_detail {

// The argument clamps of ComplexSin and ComplexCos, part by part. The comparisons are quiet
// ones (an ordinary < on a NaN raises the invalid-operation flag), so a NaN passes through.
inline double ClampPart(double v) {
  if (std::isless(std::fabs(v), 1e-20L)) v = 1e-20;
  if (std::isgreater(std::fabs(v), 100.0)) v = 100;
  return v;
}

struct Hyperbolic {
  long double cosh, sinh;
};

// cosh and sinh of y (|y| <= 100 after the clamps, or NaN) as h + 1/(4h) and h - 1/(4h), h = e^y / 2.
inline Hyperbolic HyperbolicOf(double y) {
  const long double h = expl(y) / 2;
  const long double q = 0.25L / h;
  return {h + q, h - q};
}

}  // namespace complex_detail

// r := sin(a) of the clamped argument. r may be a. After the clamps neither part can leave
// the 64-bit range and a NaN part passes through without a fault, so nothing here can fault.
inline void ComplexSin(const TComplex& a, TComplex& r) {
  const double x = complex_detail::ClampPart(a.re);
  const double y = complex_detail::ClampPart(a.im);
  const complex_detail::Hyperbolic hy = complex_detail::HyperbolicOf(y);
  const ExtSinCosPair t = ExtSinCos(x);
  r.re = static_cast<double>(t.sin * hy.cosh);
  r.im = static_cast<double>(t.cos * hy.sinh);
}

// r := cos(a) of the clamped argument. r may be a.
inline void ComplexCos(const TComplex& a, TComplex& r) {
  const double x = complex_detail::ClampPart(a.re);
  const double y = complex_detail::ClampPart(a.im);
  const complex_detail::Hyperbolic hy = complex_detail::HyperbolicOf(y);
  const ExtSinCosPair t = ExtSinCos(x);
  r.re = static_cast<double>(t.cos * hy.cosh);
  r.im = static_cast<double>((-t.sin) * hy.sinh);
}
