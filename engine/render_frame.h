// The render frame: turns the orbit of one point into the point's two raw values.
//
// How a render method uses the frame:
//   - RenderPoint (called once per point by ComputePoint) sets ResultA = ResultB = 0, resets
//     the per-point part of OrbitStats (ResetOrbitStats), applies the selected orbit
//     transform to orbit entries 0 .. n-1 in place, then calls the render method through
//     RenderMethodTable[RenderMethod - 1]. RenderMethod outside 1 .. 32 runs nothing.
//   - A render method is a plain `void RenderMethodNN()`: it reads the record through
//     FormulaRec (n = IterationCount, M = MaxIterations, Factor4, Strands, PowerFactor, c),
//     reads (and may rewrite) OrbitX[0 .. n-1] / OrbitY[0 .. n-1] (orbit_buffers.h), uses
//     OrbitStats and the complex work values of complex.h, and writes ResultA / ResultB.
//   - Numbers: expressions in long double; every named value (a field, a variable the
//     method description gives a name) is stored as double. Literals such as 1e-15L, 0.2L
//     are extended values; Tiny, Huge and TwoPi are doubles. sin / cos through RenderSin /
//     RenderCos (0 for arguments of magnitude 2^63 or more).
//   - Faults: nothing here tests or clears the floating-point flags. A fault (invalid,
//     division by zero, overflow, also a store beyond the double range) leaves its flag
//     raised; ComputePoint tests the flags once after RenderPoint has returned. So no method
//     tests flags in its loop and none allocates anything.
//   - MaxIterations = 0, where a method would divide by it, and a trap width (Strands) of 0
//     or less, where a trap term would divide by zero or a square root would fall below 0,
//     yield A = B = 0 without a fault, in every method.
#pragma once

#include <cmath>
#include <cstdint>

#include "complex.h"
#include "formula_record.h"

constexpr double Tiny = 1e-24;  // floor of magnitudes, guard added to divisors and logarithms
constexpr double Huge = 1e24;   // start value of minimum searches, clamp of magnitudes
constexpr double TwoPi = 6.28318530718;  // as the program has always used it (not exact)

// The render code's per-point state. One instance (OrbitStats) for the program; 0 at start.
struct TOrbitStats {
  // Reset by RenderPoint at every point:
  double MeanX, MeanY;            // 0: means of the orbit (sums in the Gaussian helpers)
  double SpreadX, SpreadY;        // 0: spread about the mean
  double MinX, MinY;              // +Huge: smallest values
  double MaxX, MaxY;              // -Huge: largest values
  double DimensionX, DimensionY;  // 0: results of the dimension helpers
  double LogCount;                // 0: logarithmic normaliser of the dimension helpers
  double TriangleSum;             // 0: running sum of render method 4
  double PeakX, PeakY;            // 0: largest values of method 27, work values of 20 and 21
  double DimSumA, DimSumB;        // 0: sums of the dimension helpers (QA, QB of method 26)
  double DimSumC, DimSumD;        // 0: the other two sums of the dimension helpers
  // Never reset by RenderPoint:
  double RangeX, RangeY;          // MaxX - MinX, MaxY - MinY; always written before read
  double PointX, PointY;          // the orbit point being worked on (keeps the last one)
  double TrapPointX, TrapPointY;  // the point of methods 20 and 21; Swirly reads TrapPointX
};

extern TOrbitStats OrbitStats;

// The per-point reset of RenderPoint's first step (results excluded).
inline void ResetOrbitStats() {
  TOrbitStats& s = OrbitStats;
  s.MeanX = 0;
  s.MeanY = 0;
  s.SpreadX = 0;
  s.SpreadY = 0;
  s.DimensionX = 0;
  s.DimensionY = 0;
  s.MaxX = -Huge;
  s.MaxY = -Huge;
  s.MinX = Huge;
  s.MinY = Huge;
  s.TriangleSum = 0;
  s.LogCount = 0;
  s.PeakX = 0;
  s.PeakY = 0;
  s.DimSumA = 0;
  s.DimSumB = 0;
  s.DimSumC = 0;
  s.DimSumD = 0;
}

// sin and cos of the render code: extended precision, 0 for |x| >= 2^63.
inline long double RenderSin(long double x) { return ExtSin(x); }
inline long double RenderCos(long double x) { return ExtCos(x); }

// Floor: a value below Tiny becomes Tiny (negative values too).
inline double FloorTiny(double v) { return v < Tiny ? Tiny : v; }
// Cap: a value above 100 becomes 100 (the signed value is compared).
inline double Cap100(double v) { return v > 100 ? 100.0 : v; }
// Cap of the magnitude: a value above 100 in magnitude becomes +100.
inline double CapMagnitude100(double v) { return std::fabs(v) > 100 ? 100.0 : v; }
// Rounds an extended value to the double it is stored as.
inline double Store(long double v) { return static_cast<double>(v); }
// The scaled coordinate |v| * factor (absolute value first), stored as a double.
inline double ScaledAbs(double v, double factor) {
  return static_cast<long double>(std::fabs(v)) * factor;
}
// Nearest integer, halves to even.
inline double RoundEven(double v) { return std::nearbyint(v); }

// v / M, stored. The iteration controls accept M = 0, where the division would fault: a
// method that divides by M then yields 0.
inline double PerIteration(long double v, int32_t maxIterations) {
  return maxIterations != 0 ? Store(v / maxIterations) : 0.0;
}
// |ln(n + Tiny) + Tiny|: the logarithmic normaliser of the rescaled-range dimensions.
inline double LogCountOf(int32_t n) {
  return Store(std::fabs(logl(static_cast<long double>(n) + Tiny) + Tiny));
}
// |ln(|range| / ((n + Tiny) * spread))| / logCount: the rescaled-range dimension of methods 25,
// 29 and 32.
inline double RescaledDimension(double range, double spread, int32_t n, double logCount) {
  return Store(std::fabs(logl(std::fabs(range) / ((static_cast<long double>(n) + Tiny) * spread))) /
               logCount);
}
// sqrt(2 * sum / (n + Tiny) + Tiny): a sum of squares turned into a spread (twice the
// variance on purpose; an empty sum gives 1e-12).
inline double SpreadOf(double sum, int32_t n) {
  return Store(sqrtl(2 * static_cast<long double>(sum) / (static_cast<long double>(n) + Tiny) + Tiny));
}

// One point: reset, transform, dispatch. Called by ComputePoint.
void RenderPoint();

// Orbit transforms 1 .. 4 on entries 0 .. n-1 (nothing for n <= 0); any other method number
// applies none.
void ApplyOrbitTransform(int32_t method, int32_t n);
void TransformSwirly(int32_t n);
void TransformSine(int32_t n);
void TransformComplexSine(int32_t n);
void TransformInversion(int32_t n);

// Orbit statistics of methods 3 and 25 (render_helpers.cpp).
void OrbitMean();
void OrbitStdDev();
void OrbitMinMax();
void FractalDimensionOf();  // method 3: |ln(|1 / q|)|, q = range / ((n + Tiny) * spread) stored
void RescaledRange();       // method 25: |ln(range / ((n + Tiny) * spread))|, nothing stored

// The render methods. 1 .. 13: render_01_13.cpp; 14 .. 24: render_14_24.cpp;
// 25 .. 32: render_25_32.cpp.
void RenderMethod01();
void RenderMethod02();
void RenderMethod03();
void RenderMethod04();
void RenderMethod05();
void RenderMethod06();
void RenderMethod07();
void RenderMethod08();
void RenderMethod09();
void RenderMethod10();
void RenderMethod11();
void RenderMethod12();
void RenderMethod13();
void RenderMethod14();
void RenderMethod15();
void RenderMethod16();
void RenderMethod17();
void RenderMethod18();
void RenderMethod19();
void RenderMethod20();
void RenderMethod21();
void RenderMethod22();
void RenderMethod23();
void RenderMethod24();
void RenderMethod25();
void RenderMethod26();
void RenderMethod27();
void RenderMethod28();
void RenderMethod29();
void RenderMethod30();
void RenderMethod31();
void RenderMethod32();

constexpr int32_t RenderMethodCount = 32;
using RenderMethodFn = void (*)();
// Entry k - 1 is render method k.
extern const RenderMethodFn RenderMethodTable[RenderMethodCount];
