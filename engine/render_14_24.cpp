// Render methods 14 to 24: the Gaussian sums (14 .. 17), the orbit traps (18 .. 22) and the
// midpoints of extremes (23, 24).
//
// Expressions run in long double; every named value is stored as a double before it is used
// again (Store). Faults are not caught: an invalid operation, a division by zero or an
// overflow leaves its flag raised for ComputePoint (see render_frame.h).
#include <cmath>

#include "engine_globals.h"
#include "fp_faults.h"
#include "orbit_buffers.h"
#include "render_frame.h"

namespace {

using Ext = long double;

// ---------------------------------------------------------------------------------------
// Gaussian sums. Entry i weighs W(i) = ln(i + 2 + 1e-15) + i; the sums are normalised by
// ln(n + 1 + 1e-15). An orbit has at most OrbitLastEntry + 1 entries (n <= MaxIterations + 1).

// The weights are the same for every point: a table in extended precision, filled once as
// far as the longest orbit so far needed (entries 0 .. MaxIterations, the most an orbit has).
class GaussWeightTable {
 public:
  // W(0) .. W(last); the table ends where the orbit buffers end.
  const Ext* UpTo(int32_t last) {
    if (last > OrbitLastEntry) last = OrbitLastEntry;
    for (; filled_ <= last; ++filled_) weights_[filled_] = logl(static_cast<Ext>(filled_ + 2) + 1e-15L) + filled_;
    return weights_;
  }

 private:
  Ext weights_[OrbitLastEntry + 1] = {};
  int32_t filled_ = 0;
};

GaussWeightTable GaussWeights;

inline Ext GaussNorm(int32_t n) { return logl(static_cast<Ext>(n + 1) + 1e-15L); }

// Method 14: distance of the squared modulus of the signed, magnitude-capped point from the
// nearest integer, from entry 1 on; both sums get the same terms.
void GaussianSum() {
  const TFormulaVars& rec = *FormulaRec;
  const int32_t n = rec.IterationCount;
  if (n <= 1) return;
  const double f = rec.Factor4;
  const Ext* const weights = GaussWeights.UpTo(n - 1);
  double sumX = OrbitStats.MeanX, sumY = OrbitStats.MeanY;
  for (int32_t i = 1; i < n; ++i) {
    const double x = CapMagnitude100(Store(static_cast<Ext>(OrbitX[i]) * f));
    const double y = CapMagnitude100(Store(static_cast<Ext>(OrbitY[i]) * f));
    const double r = FloorTiny(Store(static_cast<Ext>(x) * x + static_cast<Ext>(y) * y));
    const double d = Store(std::fabs(static_cast<Ext>(r) - RoundEven(r)));
    const Ext w = weights[i];
    sumX = Store(sumX + d / w);
    sumY = Store(sumY + d / w);
  }
  const Ext norm = GaussNorm(n);
  OrbitStats.MeanX = Store(sumX / norm);
  OrbitStats.MeanY = Store(sumY / norm);
}

// Methods 15 to 17: from entry 0, the capped scaled point gives a pair p, q in two stages
// (floored in between); the sums collect the distances of p and q from the nearest integer
// and end multiplied by 3.
template <class FirstValues, class SecondValues>
void GaussianSumOfPairs(FirstValues first, SecondValues second) {
  const TFormulaVars& rec = *FormulaRec;
  const int32_t n = rec.IterationCount;
  if (n <= 0) return;
  const double f = rec.Factor4;
  const Ext* const weights = GaussWeights.UpTo(n - 1);
  double sumX = OrbitStats.MeanX, sumY = OrbitStats.MeanY;
  for (int32_t i = 0; i < n; ++i) {
    const double x = Cap100(ScaledAbs(OrbitX[i], f));
    const double y = Cap100(ScaledAbs(OrbitY[i], f));
    double p, q;
    first(x, y, p, q);
    p = FloorTiny(p);
    q = FloorTiny(q);
    second(p, q);
    const Ext w = weights[i];
    sumX = Store(sumX + std::fabs(static_cast<Ext>(p) - RoundEven(p)) / w);
    sumY = Store(sumY + std::fabs(static_cast<Ext>(q) - RoundEven(q)) / w);
  }
  const Ext norm = GaussNorm(n);
  OrbitStats.MeanX = Store((sumX / norm) * 3);
  OrbitStats.MeanY = Store((sumY / norm) * 3);
}

// Second stage of methods 15 and 17: the sine of the magnitude.
inline void SineOfMagnitudes(double& p, double& q) {
  p = Store(RenderSin(std::fabs(p)));
  q = Store(RenderSin(std::fabs(q)));
}

void GaussianSum1() {
  GaussianSumOfPairs(
      [](double x, double y, double& p, double& q) {
        p = Store(RenderSin((static_cast<Ext>(x) + Tiny) * x));
        q = Store(RenderSin((static_cast<Ext>(y) + Tiny) * y));
      },
      SineOfMagnitudes);
}

void GaussianSum2() {
  GaussianSumOfPairs(
      [](double x, double y, double& p, double& q) {
        p = Store(std::fabs(RenderSin(static_cast<Ext>(x) + Tiny)));
        q = Store(std::fabs(RenderSin(static_cast<Ext>(y) + Tiny)));
      },
      [](double& p, double& q) {
        p = Store(RenderSin(std::fabs((static_cast<Ext>(q) + Tiny) + p)));
        q = Store(RenderSin(std::fabs((static_cast<Ext>(p) + Tiny) + q)));  // the new p
      });
}

void GaussianSum3() {
  GaussianSumOfPairs(
      [](double x, double y, double& p, double& q) {
        const ExtSinCosPair t = ExtSinCos(static_cast<Ext>(x) * y + Tiny);
        p = Store(t.sin);
        q = Store(t.cos);
      },
      SineOfMagnitudes);
}

// ---------------------------------------------------------------------------------------
// Orbit traps with the square-root accumulator (methods 18, 19, 22): from entry 1, the
// scaled point x0, y moves to x', y' by the method's rule; a value below Strands adds
// 1 - v / Strands under the square root. Both results end divided by MaxIterations (0 for
// M = 0).

// A trap of width 0 or less catches nothing (the square root would divide by 0 or fall
// below 0).
template <class NewPoint>
void SquareRootTrap(NewPoint newPoint) {
  TFormulaVars& rec = *FormulaRec;
  const int32_t n = rec.IterationCount;
  const double f = rec.Factor4;
  const double strands = rec.Strands;
  double a = 0, b = 0;
  for (int32_t i = 1; i < n && strands > 0; ++i) {
    const double x0 = ScaledAbs(OrbitX[i], f);
    const double y = ScaledAbs(OrbitY[i], f);
    double xn, yn;
    newPoint(x0, y, xn, yn);
    if (xn < strands) a = Store(sqrtl((1 - static_cast<Ext>(xn) / strands) + a));
    if (yn < strands) b = Store(sqrtl((1 - static_cast<Ext>(yn) / strands) + b));
  }
  rec.ResultA = PerIteration(a, rec.MaxIterations);
  rec.ResultB = PerIteration(b, rec.MaxIterations);
}

// The rule shared by methods 19 and 20 for x': 2 - 1 / (((y * x0 + 0.5) - y) - sin(y * y)).
inline double ReciprocalTrapX(double x0, double y) {
  return Store(2 - 1 / (((static_cast<Ext>(y) * x0 + 0.5L) - y) - RenderSin(static_cast<Ext>(y) * y)));
}

// Orbit traps with the threshold accumulator (methods 20, 21). Their point lives in
// TrapPointX / TrapPointY, which outlive the point: the Swirly transform of later points reads
// TrapPointX. A fault ends the point where it happens, so the trap point must keep what was
// stored before the faulting operation: a value is checked (finite) before it is stored
// there, and the first entry that faults ends the loop. A point that had already faulted
// before its render method ran leaves the trap point alone.
struct ThresholdTrap {
  double tA = 0, tB = 0;  // last trap values; renewed only by a trapped entry
  double a = 0, b = 0;    // the accumulators

  // One entry: thresholds hA, hB from the point before its update, the new point by `rule`
  // (which stores it in the trap point), then the trap values (threshold plus `guard`) and the
  // accumulators. Returns false when the entry faulted.
  template <class Rule>
  bool Step(double x0, double y, Ext guard, Rule rule) {
    const double hA = Store(RenderSin(static_cast<Ext>(x0) * x0) + Tiny);
    const double hB = Store(RenderSin(static_cast<Ext>(y) * y) + Tiny);
    double xn, yn;
    if (!rule(x0, y, xn, yn)) return false;
    if (xn < hA) tA = Store(1 - xn / (guard + hA));
    if (yn < hB) tB = Store(1 - yn / (guard + hB));
    if (!std::isfinite(tA) || !std::isfinite(tB)) return false;
    a = Store(1 / (std::fabs(static_cast<Ext>(tA)) + 1) + a);
    b = Store(1 / (std::fabs(static_cast<Ext>(tB)) + 1) + b);
    return true;
  }
};

// Stores v in `field` when it is finite; false (field unchanged) when it is not.
inline bool StoreFinite(double v, double& field) {
  if (!std::isfinite(v)) return false;
  field = v;
  return true;
}

// ---------------------------------------------------------------------------------------
// Midpoints of extremes (methods 23, 24): the largest value and the smallest one above Tiny
// of a per-entry pair a, b, from the capped and floored scaled point.
template <class Values>
void GaussianExtremes(int32_t firstCount, Values values) {
  const TFormulaVars& rec = *FormulaRec;
  const int32_t n = rec.IterationCount;
  if (n <= firstCount) return;
  const double f = rec.Factor4;
  TOrbitStats& st = OrbitStats;
  double minX = st.MinX, maxX = st.MaxX, minY = st.MinY, maxY = st.MaxY;
  for (int32_t i = 0; i < n; ++i) {
    const double x = FloorTiny(Cap100(ScaledAbs(OrbitX[i], f)));
    const double y = FloorTiny(Cap100(ScaledAbs(OrbitY[i], f)));
    double a, b;
    values(x, y, a, b);
    if (a > maxX) maxX = a;
    if (b > maxY) maxY = b;
    if (a < minX && a > Tiny) minX = a;
    if (b < minY && b > Tiny) minY = b;
  }
  st.MinX = minX;
  st.MaxX = maxX;
  st.MinY = minY;
  st.MaxY = maxY;
}

void GaussianExtremes2() {
  GaussianExtremes(1, [](double x, double y, double& a, double& b) {
    const double p = Store(RoundEven(x) - static_cast<Ext>(x));
    const double q = Store(RoundEven(y) - static_cast<Ext>(y));
    const double r = Store(static_cast<Ext>(p) * p + static_cast<Ext>(q) * q);
    a = Store(static_cast<Ext>(p) * p + r);
    b = Store(static_cast<Ext>(q) * q + r);
  });
}

void GaussianExtremes3() {
  GaussianExtremes(0, [](double x, double y, double& a, double& b) {
    const double p = Store(std::fabs(RoundEven(x) - static_cast<Ext>(x)));
    const double q = Store(std::fabs(RoundEven(y) - static_cast<Ext>(y)));
    a = Store(sqrtl(static_cast<Ext>(p) * p + static_cast<Ext>(q) * q));
    b = a;
  });
}

// A := |(MinX + MaxX) * 0.5|, B likewise.
void MidpointResults() {
  TFormulaVars& rec = *FormulaRec;
  const TOrbitStats& st = OrbitStats;
  rec.ResultA = Store(std::fabs((static_cast<Ext>(st.MinX) + st.MaxX) * 0.5L));
  rec.ResultB = Store(std::fabs((static_cast<Ext>(st.MinY) + st.MaxY) * 0.5L));
}

// A := |MeanX|, B := |MeanY|: the results of methods 14, 16 and 17.
void AbsoluteSums() {
  FormulaRec->ResultA = std::fabs(OrbitStats.MeanX);
  FormulaRec->ResultB = std::fabs(OrbitStats.MeanY);
}

}  // namespace

// "14 Gaussian"
void RenderMethod14() {
  GaussianSum();
  AbsoluteSums();
}

// "15 Gaussian submenu1": the sums as they are, signs kept.
void RenderMethod15() {
  GaussianSum1();
  FormulaRec->ResultA = OrbitStats.MeanX;
  FormulaRec->ResultB = OrbitStats.MeanY;
}

// "16 Gaussian submenu2"
void RenderMethod16() {
  GaussianSum2();
  AbsoluteSums();
}

// "17 Gaussian submenu3"
void RenderMethod17() {
  GaussianSum3();
  AbsoluteSums();
}

// "18 Orbit trap"
void RenderMethod18() {
  SquareRootTrap([](double x0, double y, double& xn, double& yn) {
    const Ext x = x0;
    xn = Store((RenderSin(x) + (x * y - x)) - RenderSin(x * x));
    yn = Store((RenderSin(y) + (static_cast<Ext>(y) * x0 - x)) - RenderSin(static_cast<Ext>(y) * y));
  });
}

// "19 Orbit trap"
void RenderMethod19() {
  SquareRootTrap([](double x0, double y, double& xn, double& yn) {
    xn = ReciprocalTrapX(x0, y);
    yn = Store(2 - 1 / (((static_cast<Ext>(y) * xn + 0.5L) - xn) - RenderSin(static_cast<Ext>(xn) * xn)));
  });
}

// "20 Orbit trap": threshold accumulator from entry 1.
void RenderMethod20() {
  TFormulaVars& rec = *FormulaRec;
  if (FaultRaised()) return;  // the point has already ended
  TOrbitStats& st = OrbitStats;
  const int32_t n = rec.IterationCount;
  const double f = rec.Factor4;
  ThresholdTrap trap;
  for (int32_t i = 1; i < n; ++i) {
    const double x0 = ScaledAbs(OrbitX[i], f);
    if (!StoreFinite(x0, st.TrapPointX)) break;
    const double y = ScaledAbs(OrbitY[i], f);
    if (!StoreFinite(y, st.TrapPointY)) break;
    const bool ok = trap.Step(x0, y, 0.0L, [&st](double x0, double y, double& xn, double& yn) {
      xn = ReciprocalTrapX(x0, y);
      if (!StoreFinite(xn, st.TrapPointX)) return false;
      const Ext x = x0;
      yn = Store(2 - 1 / (((static_cast<Ext>(y) * x + 0.5L) - x) - RenderSin(x * x)));
      return StoreFinite(yn, st.TrapPointY);
    });
    if (!ok) break;
  }
  rec.ResultA = PerIteration(trap.a, rec.MaxIterations);
  rec.ResultB = PerIteration(trap.b, rec.MaxIterations);
}

// "21 Orbit trap": threshold accumulator from entry 0, on the unscaled magnitudes first: an
// entry beyond Huge ends the loop (the trap point then holds its magnitudes).
void RenderMethod21() {
  TFormulaVars& rec = *FormulaRec;
  if (FaultRaised()) return;  // the point has already ended
  TOrbitStats& st = OrbitStats;
  const int32_t n = rec.IterationCount;
  const double f = rec.Factor4;
  ThresholdTrap trap;
  for (int32_t i = 0; i < n; ++i) {
    const double ax = std::fabs(OrbitX[i]);
    const double ay = std::fabs(OrbitY[i]);
    st.TrapPointX = ax;
    st.TrapPointY = ay;
    if (ax > Huge || ay > Huge) break;
    const double x0 = Store(static_cast<Ext>(ax) * f);
    if (!StoreFinite(x0, st.TrapPointX)) break;
    const double y = Store(static_cast<Ext>(ay) * f);
    if (!StoreFinite(y, st.TrapPointY)) break;
    const bool ok = trap.Step(x0, y, 1e-15L, [&st](double x0, double y, double& xn, double& yn) {
      const Ext x = x0, yy = y;
      xn = Store((1 - RenderSin(x * x) * yy) + (yy * yy - x));
      if (!StoreFinite(xn, st.TrapPointX)) return false;
      yn = Store((1 - RenderSin(yy * yy) * x) + (x * x - yy));
      return StoreFinite(yn, st.TrapPointY);
    });
    if (!ok) break;
  }
  rec.ResultA = PerIteration(trap.a, rec.MaxIterations);
  rec.ResultB = PerIteration(trap.b, rec.MaxIterations);
}

// "22 Orbit trap"
void RenderMethod22() {
  SquareRootTrap([](double x0, double y, double& xn, double& yn) {
    xn = Store(((static_cast<Ext>(y) * x0) - y) - RenderSin(static_cast<Ext>(y) * y));
    yn = Store(((static_cast<Ext>(y) * xn) - xn) - RenderSin(static_cast<Ext>(xn) * xn));
  });
}

// "23 Gaussian2"
void RenderMethod23() {
  GaussianExtremes2();
  MidpointResults();
}

// "24 Gaussian3"
void RenderMethod24() {
  GaussianExtremes3();
  MidpointResults();
}
