// Orbit statistics of the rescaled-range renders (method 3, and the first three for method 25).
// Each starts from the values RenderPoint gave OrbitStats for this point.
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
  s.SpreadX = sqrtl(2 * static_cast<long double>(s.SpreadX) / (static_cast<long double>(n) + Tiny) + Tiny);
  s.SpreadY = sqrtl(2 * static_cast<long double>(s.SpreadY) / (static_cast<long double>(n) + Tiny) + Tiny);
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

// Rescaled-range dimension per coordinate: |ln(1 / q)| / |ln n|, q = range / (n * spread).
// A coordinate whose extremes coincide keeps 0.
void FractalDimensionOf() {
  TOrbitStats& s = OrbitStats;
  s.DimensionX = 0;
  s.DimensionY = 0;
  const int32_t n = FormulaRec->IterationCount;
  if (n <= 0) return;
  const long double count = static_cast<long double>(n) + Tiny;
  s.LogCount = std::fabs(logl(count) + Tiny);
  if (std::fabs(static_cast<long double>(s.MaxX) - s.MinX) > Tiny) {
    const double q = std::fabs(s.RangeX) / (count * s.SpreadX);
    s.DimensionX = std::fabs(logl(std::fabs(1 / static_cast<long double>(q)))) / s.LogCount;
  }
  if (std::fabs(static_cast<long double>(s.MaxY) - s.MinY) > Tiny) {
    const double q = std::fabs(s.RangeY) / (count * s.SpreadY);
    s.DimensionY = std::fabs(logl(std::fabs(1 / static_cast<long double>(q)))) / s.LogCount;
  }
}
