// The start view (centre 0, magnification 1) of a picture size, as the drawing loop computes
// it, for the timing programs that call the formula library directly.
#pragma once

struct StartViewGrid {
  double xmin, ymin, stepx, stepy;
};

inline StartViewGrid StartView(int width, int height) {
  const double half = 2.0;
  const double ax = (1.0 - double(width) / height) / 2.0 + double(width) / height;
  const double ay = (1.0 - double(height) / width) / 2.0 + double(height) / width;
  const double xmax = half + (half * ax - half);
  const double ymax = half + (half * ay - half);
  return {-xmax, -ymax, 2.0 * xmax / width, 2.0 * ymax / height};
}

// The near-zero guard at magnification 1.
inline double Guard(double v) { return (v > -0.001 && v < 0.001) ? 0.001 : v; }
