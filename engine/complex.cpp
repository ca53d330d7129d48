#include "complex.h"

#include "fp_faults.h"

TComplex ComplexWork{};
TComplex ComplexC{};
double ComplexX = 0;

namespace complex_detail {

namespace {

// p*q - s*t (sign -1) or p*q + s*t (sign +1) in extended precision, stored as a 64-bit
// float; 0 when computing or storing it faults. The flags it raises do not leak.
double GuardedPart(double p, double q, double s, double t, int sign) {
  FaultShield shield;  // starts with the flags clear
  // The inputs pass the barrier so that no operation is moved before the flags were cleared.
  FpBarrier(p);
  FpBarrier(q);
  FpBarrier(s);
  FpBarrier(t);
  const long double pq = static_cast<long double>(p) * q;
  const long double st = static_cast<long double>(s) * t;
  double v = static_cast<double>(sign < 0 ? pq - st : pq + st);
  FpBarrier(v);
  return FaultRaised() ? 0.0 : v;
}

}  // namespace

void ComplexMulSlow(double ar, double ai, double br, double bi, TComplex& r) {
  const double re = GuardedPart(ar, br, ai, bi, -1);
  const double im = GuardedPart(ai, br, ar, bi, +1);
  r.re = re;
  r.im = im;
}

}  // namespace complex_detail
