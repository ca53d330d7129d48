// Orbit statistics of the rescaled-range renders (method 3, and the first three for method 25),
// and the two rescaled-range dimensions built on them. Each starts from the values RenderPoint
// gave OrbitStats for this point.
#include "engine_globals.h"
#include "orbit_buffers.h"
#include "render_frame.h"

// Means of x and y: sums divided by n + Tiny (so an empty orbit keeps 0).
void OrbitMean() {
  const int32_t n = FormulaRec->IterationCount;
  if (n < 0) return;
  TOrbitStats& s = OrbitStats;
  for (int32_t i = 0; i < n; ++i) {
    s.MeanX = static_cast<long double>(s.MeanX) + OrbitX[i];
    s.MeanY = static_cast<long double>(s.MeanY) + OrbitY[i];
  }
  s.MeanX = s.MeanX / (static_cast<long double>(n) + Tiny);
  s.MeanY = s.MeanY / (static_cast<long double>(n) + Tiny);
}

// Spread about the mean: sqrt(2 * sum of squares / (n + Tiny) + Tiny), twice the variance on
// purpose; an empty orbit gives 1e-12.
void OrbitStdDev() {
  const int32_t n = FormulaRec->IterationCount;
  if (n < 0) return;
  TOrbitStats& s = OrbitStats;
  for (int32_t i = 0; i < n; ++i) {
    const double dx = OrbitX[i] - static_cast<long double>(s.MeanX);
    const double dy = OrbitY[i] - static_cast<long double>(s.MeanY);
    s.SpreadX = static_cast<long double>(dx) * dx + s.SpreadX;
    s.SpreadY = static_cast<long double>(dy) * dy + s.SpreadY;
  }
  s.SpreadX = SpreadOf(s.SpreadX, n);
  s.SpreadY = SpreadOf(s.SpreadY, n);
}

// Extremes and ranges; an empty orbit leaves the start values, so the ranges are -2e24.
void OrbitMinMax() {
  const int32_t n = FormulaRec->IterationCount;
  if (n < 0) return;
  TOrbitStats& s = OrbitStats;
  for (int32_t i = 0; i < n; ++i) {
    const double x = OrbitX[i], y = OrbitY[i];
    if (x > s.MaxX) s.MaxX = x;
    if (x < s.MinX) s.MinX = x;
    if (y > s.MaxY) s.MaxY = y;
    if (y < s.MinY) s.MinY = y;
  }
  s.RangeX = static_cast<long double>(s.MaxX) - s.MinX;
  s.RangeY = static_cast<long double>(s.MaxY) - s.MinY;
}

namespace {

// The frame of both rescaled-range dimensions: 0 for an empty orbit and for a coordinate whose
// extremes coincide; otherwise `dimension` of that coordinate's range and spread.
template <class Dimension>
void RescaledRangeFrame(Dimension dimension) {
  TOrbitStats& s = OrbitStats;
  s.DimensionX = 0;
  s.DimensionY = 0;
  const int32_t n = FormulaRec->IterationCount;
  if (n <= 0) return;
  s.LogCount = LogCountOf(n);
  if (std::fabs(static_cast<long double>(s.MaxX) - s.MinX) > Tiny)
    s.DimensionX = dimension(s.RangeX, s.SpreadX, n);
  if (std::fabs(static_cast<long double>(s.MaxY) - s.MinY) > Tiny)
    s.DimensionY = dimension(s.RangeY, s.SpreadY, n);
}

}  // namespace

// Method 3: |ln(|1 / q|)| / |ln n|, with q = range / (n * spread) stored first.
void FractalDimensionOf() {
  RescaledRangeFrame([](double range, double spread, int32_t n) {
    const double q = std::fabs(range) / ((static_cast<long double>(n) + Tiny) * spread);
    return Store(std::fabs(logl(std::fabs(1 / static_cast<long double>(q)))) / OrbitStats.LogCount);
  });
}

// Method 25: |ln(range / (n * spread))| / |ln n| in one expression.
void RescaledRange() {
  RescaledRangeFrame([](double range, double spread, int32_t n) {
    return RescaledDimension(range, spread, n, OrbitStats.LogCount);
  });
}
