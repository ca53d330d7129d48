// Render methods 1 to 13: orbit length, the rescaled-range dimension, the triangle
// inequality average, orbit traps and orbit counting.
//
// Notation: n = IterationCount, M = MaxIterations, S = Strands (the trap width). The
// "scaled point" of entry i is (|X[i]| * Factor4, |Y[i]| * Factor4). A trap term
// 1 - v / S is added only when v < S; otherwise the accumulator does not change at all.
#include "engine_globals.h"
#include "orbit_buffers.h"
#include "render_frame.h"

namespace {

// The trap term T(v) = 1 - v / S.
inline long double TrapTerm(double v, double strands) {
  return 1.0L - static_cast<long double>(v) / strands;
}

// v / (M * S), methods 5 and 6; 0 when M is 0.
inline long double PerTrapIteration(long double v, int32_t maxIterations, double strands) {
  return maxIterations != 0 ? v / (static_cast<long double>(maxIterations) * strands) : 0.0L;
}

// The two constants of method 4 that depend on PowerFactor alone: k = 1 / ln(1e-15 +
// power) and g = ln(ln(Huge) / power), computed once for each power and kept while it stays
// the same. A power whose k is not finite (ln of exactly 1 divides by zero) is computed again
// at every point, so that its fault is raised there as before.
struct TrianglePowerConstants {
  double power = 0, k = 0, g = 0;
  bool known = false;

  void For(double p) {
    if (known && p == power) return;
    k = 1.0L / logl(1e-15L + p);
    g = logl(logl(static_cast<long double>(Huge)) / p);
    power = p;
    known = std::isfinite(k) && std::isfinite(g);
  }
};

TrianglePowerConstants TriangleConstants;

inline void SetResults(TFormulaVars& rec, double a, double b) {
  rec.ResultA = a;
  rec.ResultB = b;
}

inline void KeepPoint(double x, double y) {
  OrbitStats.PointX = x;
  OrbitStats.PointY = y;
}

// Final step of the two counting methods 8 and 9: 3 / ((acc / M) * S + 1).
inline double CountingFinal(double acc, int32_t maxIterations, double strands) {
  if (maxIterations == 0) return 0;
  return 3.0L / ((acc / static_cast<long double>(maxIterations)) * strands + 1);
}

// |(a - b) - sin(b)|, the sine-shifted difference of methods 7, 10.
inline double ShiftedDifference(double a, double b) {
  return std::fabs((static_cast<long double>(a) - b) - RenderSin(b));
}

// u = |(x - y) - sin y|, v = |(y - x) - sin x|: the tested values of methods 7 and 10.
inline void ShiftedDifferences(double x, double y, double& u, double& v) {
  u = ShiftedDifference(x, y);
  v = ShiftedDifference(y, x);
}

// |(b - sin(b)) - cos(a)|, the tested value of methods 12 and 13.
inline double SineCosineDifference(double a, double b) {
  return std::fabs((static_cast<long double>(b) - RenderSin(b)) - RenderCos(a));
}

// The entry loop of methods 2 and 7 to 10: from entry `first`, the floored scaled point (x, y)
// gives the tested values u, v (`tested`); a value below S replaces its accumulator with
// `renew`(accumulator, T(value)). A trap of width 0 with a negative tested value (only
// method 8 has them) would divide by zero: the loop then returns false and the method
// yields 0.
template <class Tested, class Renew>
bool FlooredTraps(const TFormulaVars& rec, int32_t first, Tested tested, Renew renew, double& a,
                  double& b) {
  const int32_t n = rec.IterationCount;
  const double factor = rec.Factor4, strands = rec.Strands;
  double x = OrbitStats.PointX, y = OrbitStats.PointY;
  for (int32_t i = first; i < n; ++i) {
    x = FloorTiny(ScaledAbs(OrbitX[i], factor));
    y = FloorTiny(ScaledAbs(OrbitY[i], factor));
    double u, v;
    tested(x, y, u, v);
    if (u < strands) {
      if (strands == 0) return false;
      a = renew(a, TrapTerm(u, strands));
    }
    if (v < strands) {
      if (strands == 0) return false;
      b = renew(b, TrapTerm(v, strands));
    }
  }
  KeepPoint(x, y);
  return true;
}

// A := T + A, the accumulator of methods 2, 7, 8 and 9.
inline long double AddTerm(double acc, long double term) { return term + acc; }

// Methods 2 and 7: the trap loop from entry 0 with A := T + A, then an accumulator above
// Tiny is divided by M.
template <class Tested>
void StalksTrap(Tested tested) {
  TFormulaVars& rec = *FormulaRec;
  double a = 0, b = 0;
  FlooredTraps(rec, 0, tested, AddTerm, a, b);
  if (a > Tiny) a = PerIteration(a, rec.MaxIterations);
  if (b > Tiny) b = PerIteration(b, rec.MaxIterations);
  SetResults(rec, a, b);
}

// Methods 5 and 6: r = (X^2 + Y^2) * F4, floored, is tested for both results; a trapped r
// replaces the accumulator with `renew`(accumulator, T(r), n); an accumulator above Tiny is
// divided by M * S. A = B.
template <class Renew>
void BubblesTrap(Renew renew) {
  TFormulaVars& rec = *FormulaRec;
  const int32_t n = rec.IterationCount;
  const double factor = rec.Factor4, strands = rec.Strands;
  double a = 0;
  for (int32_t i = 0; i < n; ++i) {
    const long double xi = OrbitX[i], yi = OrbitY[i];
    const double r = FloorTiny((xi * xi + yi * yi) * factor);
    if (r < strands) a = renew(a, TrapTerm(r, strands), n);
  }
  if (a > Tiny) a = PerTrapIteration(a, rec.MaxIterations, strands);
  SetResults(rec, a, a);
}

// Methods 12 and 13: `point` leaves entry i's complex value w in ComplexWork; x = w.re * F4,
// y = w.im * F4 (not floored); u = |(y - sin y) - cos x|, v = |(x - sin x) - cos y|; a value
// below S replaces its accumulator with renewA / renewB(accumulator, value, T(value)). Nothing
// at all for an empty orbit; else A = sqrt(|A| + Tiny) * 0.25, B likewise.
template <class Point, class RenewA, class RenewB>
void ComplexCounting(Point point, RenewA renewA, RenewB renewB) {
  TFormulaVars& rec = *FormulaRec;
  const int32_t n = rec.IterationCount;
  if (n <= 0) {
    SetResults(rec, 0, 0);
    return;
  }
  const double factor = rec.Factor4, strands = rec.Strands;
  double a = 0, b = 0;
  double x = OrbitStats.PointX, y = OrbitStats.PointY;
  for (int32_t i = 0; i < n; ++i) {
    point(i);
    x = static_cast<long double>(ComplexWork.re) * factor;
    y = static_cast<long double>(ComplexWork.im) * factor;
    const double u = SineCosineDifference(x, y);
    const double v = SineCosineDifference(y, x);
    if (u < strands) a = renewA(a, u, TrapTerm(u, strands));
    if (v < strands) b = renewB(b, v, TrapTerm(v, strands));
  }
  KeepPoint(x, y);
  SetResults(rec, sqrtl(std::fabs(a) + static_cast<long double>(Tiny)) * 0.25L,
             sqrtl(std::fabs(b) + static_cast<long double>(Tiny)) * 0.25L);
}

}  // namespace

// 1, "01.) Last Values": (n - 15) / M for orbits longer than 20.
void RenderMethod01() {
  TFormulaVars& rec = *FormulaRec;
  const int32_t n = rec.IterationCount;
  double a = 0;
  if (n > 20) a = PerIteration(static_cast<long double>(n) - 15, rec.MaxIterations);
  SetResults(rec, a, a);
}

// 2, "02.) Stalks Orbit Trap": traps on the floored scaled x and y, divided by M.
void RenderMethod02() {
  StalksTrap([](double x, double y, double& u, double& v) {
    u = x;
    v = y;
  });
}

// 3, "03.) Fractal Dimension": rescaled-range dimension of x and of y.
void RenderMethod03() {
  OrbitMean();
  OrbitStdDev();
  OrbitMinMax();
  FractalDimensionOf();
  SetResults(*FormulaRec, std::fabs(OrbitStats.DimensionX), std::fabs(OrbitStats.DimensionY));
}

// 4, "04.) Triangle Equality": mean of the squared triangle-inequality ratio
// (|z| - ||z - c| - |c||) / (|z - c| + |c| - ||z - c| - |c||) over the orbit, interpolated
// between the means over n and n - 1 entries by the smooth iteration fraction of the last
// entry.
void RenderMethod04() {
  TFormulaVars& rec = *FormulaRec;
  TOrbitStats& st = OrbitStats;
  const int32_t n = rec.IterationCount;
  const double power = rec.PowerFactor;
  st.TriangleSum = 0;
  double prevSum = 0;
  // The exponent must be positive (ln of it and a division by it follow): a PowerFactor of 0
  // or below yields 0, as the method does for short orbits.
  if (!(power > 0)) {
    SetResults(rec, 0, 0);
    return;
  }
  TriangleConstants.For(power);
  const double k = TriangleConstants.k;
  const double g = TriangleConstants.g;
  if (n <= 2) {
    SetResults(rec, 0, 0);
    return;
  }
  const double factor = rec.Factor4;
  const double cre = rec.c.re, cim = rec.c.im;
  const double mc = sqrtl(static_cast<long double>(cre) * cre + static_cast<long double>(cim) * cim);
  for (int32_t i = 0; i < n; ++i) {
    prevSum = st.TriangleSum;
    const double zx = static_cast<long double>(OrbitX[i]) * factor;
    const double zy = static_cast<long double>(OrbitY[i]) * factor;
    const double m = sqrtl(static_cast<long double>(zx) * zx + static_cast<long double>(zy) * zy);
    const long double dre = static_cast<long double>(cre) - zx;
    const long double dim = static_cast<long double>(cim) - zy;
    double d = sqrtl(dre * dre + dim * dim);
    if (std::fabs(d) < Tiny) d = Tiny;
    if (std::fabs(d) > Huge) d = Huge;
    const double e = std::fabs(static_cast<long double>(d) - mc);
    double num = static_cast<long double>(m) - e;
    double den = (static_cast<long double>(d) + mc) - e;
    if (std::fabs(num) < Tiny) num = Tiny;
    if (std::fabs(den) < Tiny) den = Tiny;
    if (std::fabs(num) > Huge) num = Huge;
    if (std::fabs(den) > Huge) den = Huge;
    const double t = static_cast<long double>(num) / den;
    st.TriangleSum = static_cast<long double>(t) * t + st.TriangleSum;
  }
  const double xl = OrbitX[n - 1], yl = OrbitY[n - 1];
  const double s = static_cast<long double>(xl) * xl + Tiny + static_cast<long double>(yl) * yl;
  st.TriangleSum = st.TriangleSum / static_cast<long double>(n);
  const double a = st.TriangleSum;
  const double b = prevSum / (static_cast<long double>(n) - 1);
  // s of exactly 1 is taken as 1 + Tiny, whose logarithm is Tiny.
  const long double lnS = std::fabs(1 - static_cast<long double>(s)) < Tiny ? Tiny : logl(s);
  const double l = logl(std::fabs(lnS)) * k;
  const double f = static_cast<long double>(k) * g - l;
  const double r = (static_cast<long double>(a) - b) * (static_cast<long double>(f) + 1) + b;
  SetResults(rec, std::fabs(r), std::fabs(r));
}

// 5, "05.) Bubbles Orbit Trap": trap on Factor4 * |z|^2, divided by M * S.
void RenderMethod05() {
  BubblesTrap([](double acc, long double term, int32_t) { return term + acc; });
}

// 6, "06.) Bubbles Orbit Trap II": as 5, the accumulator divided by n at every hit.
void RenderMethod06() {
  BubblesTrap([](double acc, long double term, int32_t n) {
    return static_cast<long double>(acc) / n + term;
  });
}

// 7, "07.) Stalks Orbit Trap II": traps on |(x - y) - sin y| and |(y - x) - sin x|.
void RenderMethod07() { StalksTrap(ShiftedDifferences); }

// 8, orbit counting: u = sin(cos(2 pi x) + 2 pi y) + x, from entry 1. The tested values can be
// negative: with a trap of width 0 such a value would divide by zero, and the point yields 0.
void RenderMethod08() {
  TFormulaVars& rec = *FormulaRec;
  double a = 0, b = 0;
  const bool counted = FlooredTraps(
      rec, 1,
      [](double x, double y, double& u, double& v) {
        const long double ax = static_cast<long double>(TwoPi) * x;
        const long double ay = static_cast<long double>(TwoPi) * y;
        u = RenderSin(RenderCos(ax) + ay) + x;
        v = RenderSin(RenderCos(ay) + ax) + y;
      },
      AddTerm, a, b);
  if (!counted) {
    SetResults(rec, 0, 0);
    return;
  }
  SetResults(rec, CountingFinal(a, rec.MaxIterations, rec.Strands),
             CountingFinal(b, rec.MaxIterations, rec.Strands));
}

// 9, orbit counting: u = (x^2 + y^2) x, then v = (y^2 + u^2) y with that u.
void RenderMethod09() {
  TFormulaVars& rec = *FormulaRec;
  double a = 0, b = 0;
  FlooredTraps(
      rec, 0,
      [](double x, double y, double& u, double& v) {
        u = (static_cast<long double>(x) * x + static_cast<long double>(y) * y) * x;
        v = (static_cast<long double>(y) * y + static_cast<long double>(u) * u) * y;
      },
      AddTerm, a, b);
  a = std::fabs(a);
  b = std::fabs(b);
  SetResults(rec, CountingFinal(a, rec.MaxIterations, rec.Strands),
             CountingFinal(b, rec.MaxIterations, rec.Strands));
}

// 10, orbit counting on the sine-shifted differences of method 7, decaying accumulator.
void RenderMethod10() {
  TFormulaVars& rec = *FormulaRec;
  double a = 0, b = 0;
  FlooredTraps(rec, 0, ShiftedDifferences,
               [](double acc, long double term) { return 0.2L * acc + term; }, a, b);
  SetResults(rec, sqrtl(std::fabs(a)) * 0.2L, sqrtl(std::fabs(b)) * 0.2L);
}

// 11, orbit counting on p = ((x^2) / y) * y and q = ((y^2) / x) * x; ends at a zero part.
void RenderMethod11() {
  TFormulaVars& rec = *FormulaRec;
  const int32_t n = rec.IterationCount;
  if (n <= 0) {
    SetResults(rec, 0, 0);
    return;
  }
  const double factor = rec.Factor4, strands = rec.Strands;
  double a = 0, b = 0;
  double x = OrbitStats.PointX, y = OrbitStats.PointY;
  for (int32_t i = 0; i < n; ++i) {
    x = ScaledAbs(OrbitX[i], factor);
    y = ScaledAbs(OrbitY[i], factor);
    if (x == 0 || y == 0) break;
    const double p = ((static_cast<long double>(x) * x) / y) * y;
    const double q = ((static_cast<long double>(y) * y) / x) * x;
    const double u = std::fabs(p - RenderSin(static_cast<long double>(TwoPi) * q));
    const double v = std::fabs(q - RenderSin(static_cast<long double>(TwoPi) * p));
    if (u < strands) a = 0.2L * a + TrapTerm(u, strands);
    if (v < strands) b = 0.2L * b + TrapTerm(v, strands);
  }
  KeepPoint(x, y);
  SetResults(rec, sqrtl(std::fabs(a)) * 0.2L, sqrtl(std::fabs(b)) * 0.2L);
}

// 12, orbit counting after a complex sine of the entry; multiplying accumulator.
void RenderMethod12() {
  ComplexCounting(
      [](int32_t i) {
        ComplexWork.re = OrbitX[i];
        ComplexWork.im = OrbitY[i];
        ComplexSin(ComplexWork, ComplexWork);
      },
      [](double acc, double u, long double term) { return static_cast<long double>(acc) * u + term; },
      [](double acc, double v, long double term) { return static_cast<long double>(acc) * v + term; });
}

// 13, orbit counting after cos(entry * c); A scaled by 0.25 after its term, B before.
void RenderMethod13() {
  ComplexC = FormulaRec->c;
  ComplexCounting(
      [](int32_t i) {
        ComplexWork.re = OrbitX[i];
        ComplexWork.im = OrbitY[i];
        ComplexMul(ComplexWork, ComplexC, ComplexWork);
        ComplexCos(ComplexWork, ComplexWork);
      },
      [](double acc, double, long double term) { return (term + acc) * 0.25L; },
      [](double acc, double, long double term) { return 0.25L * acc + term; });
}
