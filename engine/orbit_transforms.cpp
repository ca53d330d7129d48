// The orbit transforms: each rewrites entries 0 .. n-1 of the orbit in place, entry by entry.
#include "engine_globals.h"
#include "orbit_buffers.h"
#include "render_frame.h"

// 1, "Swirly": scale by Intensity, then add a sine-weighted swirl. Points with a scaled part
// of 100 or more take the sine of Huge, which is 0, and stay merely scaled.
void TransformSwirly(int32_t n) {
  const TFormulaVars& rec = *FormulaRec;
  const double scale = rec.Intensity;
  const double strength = rec.Factor5;
  const double trapX = OrbitStats.TrapPointX;  // what methods 20 / 21 last left
  double x = OrbitStats.PointX, y = OrbitStats.PointY;
  for (int32_t i = 0; i < n; ++i) {
    x = static_cast<long double>(OrbitX[i]) * scale;
    y = static_cast<long double>(OrbitY[i]) * scale;
    double r2;
    if (std::fabs(x) < 100 && std::fabs(y) < 100) {
      r2 = static_cast<long double>(x) * x + 1e-12L + static_cast<long double>(y) * y;
    } else {
      r2 = Huge;
    }
    const double s = RenderSin(r2);
    const double tx = static_cast<long double>(s) * x - static_cast<long double>(s) * y;
    const double ty = static_cast<long double>(s) * trapX + static_cast<long double>(s) * y;
    OrbitX[i] = static_cast<long double>(tx) * strength + x;
    OrbitY[i] = static_cast<long double>(ty) * strength + y;
  }
  OrbitStats.PointX = x;
  OrbitStats.PointY = y;
}

// 2, "Sine": x + Factor5 * sin(x) of the point scaled by Factor4.
void TransformSine(int32_t n) {
  const TFormulaVars& rec = *FormulaRec;
  const double scale = rec.Factor4;
  const double strength = rec.Factor5;
  double x = OrbitStats.PointX, y = OrbitStats.PointY;
  for (int32_t i = 0; i < n; ++i) {
    x = static_cast<long double>(OrbitX[i]) * scale;
    y = static_cast<long double>(OrbitY[i]) * scale;
    OrbitX[i] = RenderSin(x) * strength + x;
    OrbitY[i] = RenderSin(y) * strength + y;
  }
  OrbitStats.PointX = x;
  OrbitStats.PointY = y;
}

// 3, "Complex Sine": Factor5 * csin(Factor4 * point), the scaled point not added back.
void TransformComplexSine(int32_t n) {
  const TFormulaVars& rec = *FormulaRec;
  const double scale = rec.Factor4;
  const double strength = rec.Factor5;
  for (int32_t i = 0; i < n; ++i) {
    ComplexWork.re = static_cast<long double>(OrbitX[i]) * scale;
    ComplexWork.im = static_cast<long double>(OrbitY[i]) * scale;
    ComplexSin(ComplexWork, ComplexWork);
    OrbitStats.PointX = ComplexWork.re;
    OrbitStats.PointY = ComplexWork.im;
    OrbitX[i] = static_cast<long double>(ComplexWork.re) * strength;
    OrbitY[i] = static_cast<long double>(ComplexWork.im) * strength;
  }
}

// 4, "Inversion": |p| + Factor5 * |p| / |p|^2. Stops at the first entry with a zero part;
// that entry and all later ones keep their values.
void TransformInversion(int32_t n) {
  const double strength = FormulaRec->Factor5;
  double x = OrbitStats.PointX, y = OrbitStats.PointY;
  for (int32_t i = 0; i < n; ++i) {
    x = std::fabs(OrbitX[i]);
    y = std::fabs(OrbitY[i]);
    if (x == 0 || y == 0) break;
    const long double d = static_cast<long double>(x) * x + 1e-15L + static_cast<long double>(y) * y;
    const double tx = x / d;
    const double ty = y / d;
    OrbitX[i] = static_cast<long double>(tx) * strength + x;
    OrbitY[i] = static_cast<long double>(ty) * strength + y;
  }
  OrbitStats.PointX = x;
  OrbitStats.PointY = y;
}

void ApplyOrbitTransform(int32_t method, int32_t n) {
  switch (method) {
    case 1: TransformSwirly(n); break;
    case 2: TransformSine(n); break;
    case 3: TransformComplexSine(n); break;
    case 4: TransformInversion(n); break;
    default: break;  // 0 "None" and every other value
  }
}
