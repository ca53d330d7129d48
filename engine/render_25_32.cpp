// Render methods 25 to 32: rescaled range of the sine of the orbit (25), the dimension
// helpers (26, 27, 29 .. 32) and the logarithm count (28).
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

// A magnitude below Tiny becomes +Tiny.
inline double FloorMagnitude(double v) { return std::fabs(v) < Tiny ? Tiny : v; }

// k = 1 / MaxIterations of methods 26, 30 and 31 (0 for M = 0).
inline double InverseLimit() { return PerIteration(1.0L, FormulaRec->MaxIterations); }

// ---------------------------------------------------------------------------------------
// Method 25.

// Rewrites the orbit with the sine of the signed scaled point, capped at 100 and floored in
// magnitude.
void SineOrbit() {
  const TFormulaVars& rec = *FormulaRec;
  const int32_t n = rec.IterationCount;
  const double f = rec.Factor4;
  for (int32_t i = 0; i < n; ++i) {
    const double x = FloorMagnitude(Cap100(Store(static_cast<Ext>(OrbitX[i]) * f)));
    const double y = FloorMagnitude(Cap100(Store(static_cast<Ext>(OrbitY[i]) * f)));
    OrbitX[i] = Store(RenderSin(x));
    OrbitY[i] = Store(RenderSin(y));
  }
}

// ---------------------------------------------------------------------------------------
// Method 26: logarithm of the sums of squares QA, QB of the distance-weighted coordinates.
void Dimension5() {
  const TFormulaVars& rec = *FormulaRec;
  const int32_t n = rec.IterationCount;
  if (n <= 0) return;
  const double k = InverseLimit();
  const double f = rec.Factor4;
  TOrbitStats& st = OrbitStats;
  double minX = st.MinX, maxX = st.MaxX, minY = st.MinY, maxY = st.MaxY;
  double qa = st.DimSumA, qb = st.DimSumB;
  for (int32_t i = 0; i < n; ++i) {
    const double x = FloorTiny(Cap100(ScaledAbs(OrbitX[i], f)));
    const double y = FloorTiny(Cap100(ScaledAbs(OrbitY[i], f)));
    const double p = Store(RoundEven(x) - static_cast<Ext>(x));
    const double q = Store(RoundEven(y) - static_cast<Ext>(y));
    const double r = Store(static_cast<Ext>(p) * p + static_cast<Ext>(q) * q);
    const double a = Store(static_cast<Ext>(r) * x);
    const double b = Store(static_cast<Ext>(r) * y);
    if (a < minX) minX = a;
    if (a > maxX) maxX = a;
    if (b < minY) minY = b;
    if (b > maxY) maxY = b;
    qa = Store(qa + static_cast<Ext>(a) * a);
    qb = Store(qb + static_cast<Ext>(b) * b);
  }
  st.MinX = minX;
  st.MaxX = maxX;
  st.MinY = minY;
  st.MaxY = maxY;
  st.DimSumA = qa;
  st.DimSumB = qb;
  if (static_cast<Ext>(maxX) - minX > Tiny) st.DimensionX = Store(logl(2 * static_cast<Ext>(qa)) * k);
  if (static_cast<Ext>(maxY) - minY > Tiny) st.DimensionY = Store(logl(2 * static_cast<Ext>(qb)) * k);
}

// ---------------------------------------------------------------------------------------
// Method 27: the largest distance values of the sine-shifted orbit, in PeakX / PeakY.
void Dimension6() {
  const TFormulaVars& rec = *FormulaRec;
  const int32_t n = rec.IterationCount;
  if (n <= 0) return;
  const double f = rec.Factor4;
  TOrbitStats& st = OrbitStats;
  double maxX = st.MaxX, maxY = st.MaxY, peakX = st.PeakX, peakY = st.PeakY;
  for (int32_t i = 0; i < n; ++i) {
    double x = Store(static_cast<Ext>(OrbitX[i]) * f);
    double y = Store(static_cast<Ext>(OrbitY[i]) * f);
    x = FloorMagnitude(CapMagnitude100(x));
    y = FloorMagnitude(CapMagnitude100(y));
    x = Store(x - RenderSin(y));
    y = Store(y - RenderSin(x));  // the new x
    const double p = Store((1e-15L + RoundEven(x)) - x);
    const double q = Store((1e-15L + RoundEven(y)) - y);
    const double r = Store(static_cast<Ext>(p) * p + static_cast<Ext>(q) * q);
    const double a = Store(static_cast<Ext>(p) * p + r);
    const double b = Store(static_cast<Ext>(q) * q + r);
    if (a > maxX) {
      maxX = a;
      peakX = a;
    }
    if (b > maxY) {
      maxY = b;
      peakY = b;
    }
  }
  st.MaxX = maxX;
  st.MaxY = maxY;
  st.PeakX = peakX;
  st.PeakY = peakY;
}

// ---------------------------------------------------------------------------------------
// Dimension estimates of methods 29 to 32: one pass collecting the extremes of a per-entry
// pair a, b and a term d = a + a / i (per member); the member's ending turns them into
// DimensionX / DimensionY.

struct LastTerms {
  double dA = 0, dB = 0;
};

// Member policies: Values(i, a, b) gives the entry's pair; kMinTest: the minimum takes only
// values above Tiny in magnitude; kModulusTerm: the term is |a| / (i + 1 + 1e-15) (else
// a / (i + 1e-15)); kClampTerm: the term is clamped to Huge in magnitude; kSpread: the
// squared terms are summed into SpreadX / SpreadY.
template <class Member>
LastTerms DimensionPass(int32_t n) {
  TOrbitStats& st = OrbitStats;
  double minX = st.MinX, maxX = st.MaxX, minY = st.MinY, maxY = st.MaxY;
  double spreadX = st.SpreadX, spreadY = st.SpreadY;
  LastTerms last;
  for (int32_t i = 0; i < n; ++i) {
    double a, b;
    Member::Values(i, a, b);
    if (a > maxX) maxX = a;
    if (b > maxY) maxY = b;
    if (a < minX && (!Member::kMinTest || std::fabs(a) > Tiny)) minX = a;
    if (b < minY && (!Member::kMinTest || std::fabs(b) > Tiny)) minY = b;
    double mA, mB;
    if constexpr (Member::kModulusTerm) {
      const Ext at = static_cast<Ext>(i + 1) + 1e-15L;
      mA = Store(std::fabs(static_cast<Ext>(a)) / at);
      mB = Store(std::fabs(static_cast<Ext>(b)) / at);
    } else {
      const Ext at = static_cast<Ext>(i) + 1e-15L;
      mA = Store(a / at);
      mB = Store(b / at);
    }
    double dA = Store(static_cast<Ext>(a) + mA);
    double dB = Store(static_cast<Ext>(b) + mB);
    if constexpr (Member::kClampTerm) {
      if (std::fabs(dA) > Huge) dA = Huge;
      if (std::fabs(dB) > Huge) dB = Huge;
    }
    if constexpr (Member::kSpread) {
      spreadX = Store(spreadX + static_cast<Ext>(dA) * dA);
      spreadY = Store(spreadY + static_cast<Ext>(dB) * dB);
    }
    last = {dA, dB};
  }
  st.MinX = minX;
  st.MaxX = maxX;
  st.MinY = minY;
  st.MaxY = maxY;
  st.SpreadX = spreadX;
  st.SpreadY = spreadY;
  return last;
}

// Spread ending (methods 29, 32), after the member has set RangeX / RangeY.
void SpreadDimension(int32_t n) {
  TOrbitStats& st = OrbitStats;
  if (std::fabs(st.RangeX) > Tiny) st.DimensionX = RescaledDimension(st.RangeX, st.SpreadX, n, st.LogCount);
  if (std::fabs(st.RangeY) > Tiny) st.DimensionY = RescaledDimension(st.RangeY, st.SpreadY, n, st.LogCount);
}

// The spread and the normaliser of the spread ending.
void SpreadAndLogCount(int32_t n) {
  TOrbitStats& st = OrbitStats;
  st.SpreadX = SpreadOf(st.SpreadX, n);
  st.SpreadY = SpreadOf(st.SpreadY, n);
  st.LogCount = LogCountOf(n);
}

// range := max - min, floored to Tiny.
inline double FlooredRange(double max, double min) {
  const double range = Store(static_cast<Ext>(max) - min);
  return range < Tiny ? Tiny : range;
}

// Last-term ending (methods 30, 31): ln(|1e-15 + d| / range) * k with the last entry's terms.
void LastTermDimension(const LastTerms& last) {
  TOrbitStats& st = OrbitStats;
  const double k = InverseLimit();
  st.RangeX = FlooredRange(st.MaxX, st.MinX);
  st.RangeY = FlooredRange(st.MaxY, st.MinY);
  st.DimensionX = Store(logl(std::fabs(1e-15L + last.dA) / st.RangeX) * k);
  st.DimensionY = Store(logl(std::fabs(1e-15L + last.dB) / st.RangeY) * k);
}

// |X[i]|, |Y[i]| capped and floored (methods 29 and 30).
inline void CappedMagnitudes(int32_t i, double& u, double& v) {
  u = FloorTiny(Cap100(std::fabs(OrbitX[i])));
  v = FloorTiny(Cap100(std::fabs(OrbitY[i])));
}

struct Dimension8Member {
  static constexpr bool kMinTest = true, kModulusTerm = false, kClampTerm = false, kSpread = true;
  static void Values(int32_t i, double& a, double& b) {
    double u, v;
    CappedMagnitudes(i, u, v);
    const double s = Store(RenderSin(static_cast<Ext>(u) * u));
    const double t = Store(RenderSin(static_cast<Ext>(v) * v));
    const double w = Store(sqrtl(static_cast<Ext>(s) * s + static_cast<Ext>(t) * t));
    a = Store(RenderSin(u) + w);
    b = Store(RenderSin(v) + w);
  }
};

struct Dimension9Member {
  static constexpr bool kMinTest = true, kModulusTerm = false, kClampTerm = true, kSpread = false;
  static void Values(int32_t i, double& a, double& b) {
    double u, v;
    CappedMagnitudes(i, u, v);
    const double p = Store(RoundEven(u) - static_cast<Ext>(u));
    const double q = Store(RoundEven(v) - static_cast<Ext>(v));
    const double r = Store(static_cast<Ext>(p) * p + static_cast<Ext>(q) * q);
    a = Store(static_cast<Ext>(u) * u + r);
    b = Store(static_cast<Ext>(v) * v + r);
  }
};

struct Dimension10Member {
  static constexpr bool kMinTest = true, kModulusTerm = false, kClampTerm = false, kSpread = false;
  static void Values(int32_t i, double& a, double& b) {
    const Ext u = std::fabs(OrbitX[i]), v = std::fabs(OrbitY[i]);
    a = Store(u * u);
    b = Store(v * v);
  }
};

struct Dimension11Member {
  static constexpr bool kMinTest = false, kModulusTerm = true, kClampTerm = false, kSpread = true;
  static void Values(int32_t i, double& a, double& b) {
    const double f = FormulaRec->Factor4;
    const double x = ScaledAbs(OrbitX[i], f);
    const double y = ScaledAbs(OrbitY[i], f);
    const double r = Store(static_cast<Ext>(x) * x + static_cast<Ext>(y) * y);
    a = Store(std::fabs(r / (static_cast<Ext>(x) * x + 1)));
    b = Store(std::fabs(r / (static_cast<Ext>(y) * y + 1)));
  }
};

// Method 29: sine values; spread ending over the absolute extremes.
void Dimension8() {
  const int32_t n = FormulaRec->IterationCount;
  if (n <= 0) return;
  DimensionPass<Dimension8Member>(n);
  SpreadAndLogCount(n);
  TOrbitStats& st = OrbitStats;
  st.MaxX = std::fabs(st.MaxX);
  st.MinX = std::fabs(st.MinX);
  if (static_cast<Ext>(st.MaxX) - st.MinX < Tiny) st.MaxX = Store(static_cast<Ext>(st.MaxX) + Tiny);
  st.RangeX = Store(static_cast<Ext>(st.MaxX) - st.MinX);
  st.MaxY = std::fabs(st.MaxY);
  st.MinY = std::fabs(st.MinY);
  if (static_cast<Ext>(st.MaxY) - st.MinY < Tiny) st.MaxY = Store(static_cast<Ext>(st.MaxY) + Tiny);
  st.RangeY = Store(static_cast<Ext>(st.MaxY) - st.MinY);
  SpreadDimension(n);
}

// Method 30: squared coordinates plus squared integer distances; last-term ending.
void Dimension9() {
  const int32_t n = FormulaRec->IterationCount;
  if (n <= 0) return;
  LastTermDimension(DimensionPass<Dimension9Member>(n));
}

// Method 31: squared coordinates; last-term ending.
void Dimension10() {
  const int32_t n = FormulaRec->IterationCount;
  if (n <= 0) return;
  LastTermDimension(DimensionPass<Dimension10Member>(n));
}

// Method 32: modulus ratios; spread ending over the floored range.
void Dimension11() {
  const int32_t n = FormulaRec->IterationCount;
  if (n <= 0) return;
  DimensionPass<Dimension11Member>(n);
  SpreadAndLogCount(n);
  TOrbitStats& st = OrbitStats;
  st.RangeX = FlooredRange(st.MaxX, st.MinX);
  st.RangeY = FlooredRange(st.MaxY, st.MinY);
  SpreadDimension(n);
}

// A := |DimensionX|, B := |DimensionY|.
void DimensionResults() {
  FormulaRec->ResultA = std::fabs(OrbitStats.DimensionX);
  FormulaRec->ResultB = std::fabs(OrbitStats.DimensionY);
}

// The replacement of a ratio within 1e-15 of 1 in method 28: 1 + 5 * 2^-52.
constexpr double NearOne = 0x1.0000000000005p0;

}  // namespace

// "25 transform1"
void RenderMethod25() {
  SineOrbit();
  OrbitMean();
  OrbitStdDev();
  OrbitMinMax();
  RescaledRange();
  DimensionResults();
}

// "26 dimension5"
void RenderMethod26() {
  Dimension5();
  DimensionResults();
}

// "27 dimension6"
void RenderMethod27() {
  Dimension6();
  FormulaRec->ResultA = std::fabs(OrbitStats.PeakX);
  FormulaRec->ResultB = std::fabs(OrbitStats.PeakY);
}

// "28 Log counting": from entry 1, -1 / (1 + |ln|ln|ln r|||) of the ratio r of the squared
// coordinates (and of its inverse), summed and divided by ln(n + 2) + n.
void RenderMethod28() {
  TFormulaVars& rec = *FormulaRec;
  const int32_t n = rec.IterationCount;
  double ca = 0, cb = 0;
  if (n <= 0) return;
  for (int32_t i = 1; i < n; ++i) {
    const double x = FloorMagnitude(OrbitX[i]);
    const double y = FloorMagnitude(OrbitY[i]);
    double q = Store((static_cast<Ext>(x) * x) / (static_cast<Ext>(y) * y));
    double p = Store(1 / static_cast<Ext>(q));
    if (std::fabs(static_cast<Ext>(q) - 1) <= 1e-15L) q = NearOne;
    if (std::fabs(static_cast<Ext>(p) - 1) <= 1e-15L) p = NearOne;
    const double gA = Store(logl(std::fabs(logl(q))));
    const double vA = Store(std::fabs(logl(std::fabs(gA))));
    const double gB = Store(logl(std::fabs(logl(p))));
    const double vB = Store(std::fabs(logl(std::fabs(gB))));
    ca = Store(ca - 1 / (1 + static_cast<Ext>(vA)));
    cb = Store(cb - 1 / (1 + static_cast<Ext>(vB)));
  }
  if (n > 1) {
    const Ext divisor = logl(static_cast<Ext>(n + 2)) + n;
    ca = Store(ca / divisor);
    rec.ResultA = ca;
    cb = Store(cb / divisor);
    rec.ResultB = cb;
  }
  rec.ResultA = std::fabs(rec.ResultA);
  rec.ResultB = std::fabs(rec.ResultB);
}

// "29 dimension8"
void RenderMethod29() {
  Dimension8();
  DimensionResults();
}

// "30 dimension9": twice the dimension.
void RenderMethod30() {
  Dimension9();
  FormulaRec->ResultA = Store(std::fabs(2 * static_cast<Ext>(OrbitStats.DimensionX)));
  FormulaRec->ResultB = Store(std::fabs(2 * static_cast<Ext>(OrbitStats.DimensionY)));
}

// "31 dimension10"
void RenderMethod31() {
  Dimension10();
  DimensionResults();
}

// "32 dimension11"
void RenderMethod32() {
  Dimension11();
  DimensionResults();
}
