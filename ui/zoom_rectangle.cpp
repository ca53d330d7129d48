/*
 * Does the geometry and the pixel work for a zoom rectangle and a magnifier. Separate functions
 * fit a rectangle to the picture's shape, keep it centred during a resize, and turn a gauge
 * position into a zoom factor. MagnifiedPicture renders by walking over the result's pixels and
 * looking up where each one comes from in the buffer. The functions share no state, and the layer
 * class only passes its painting to a handler.
 */
#include "zoom_rectangle.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

// Without a handler the layer draws nothing; calling an empty std::function would throw.
void ZoomLayer::Paint(QPainter& painter, const QRectF& target, const ImageView& view) {
  if (PaintHandler) PaintHandler(*this, painter, target, view);
}

// For r from (10, 20) to (110, 60) and an 800 x 600 picture, the sides 100 and 40 have the mean 70
// and the centre is (60, 40). The picture's mean side is 700, so the new sides are 80 and 60 and
// the result is {20, 10, 100, 70}. The picture's sides must not add up to 0, since their mean is a
// divisor.
ViewRect AspectCorrectedZoomRect(const FloatRect& r, int32_t picWidth, int32_t picHeight) {
  const long double l = std::nearbyint(static_cast<long double>(r.Left));
  const long double t = std::nearbyint(static_cast<long double>(r.Top));
  const long double w = std::nearbyint(static_cast<long double>(r.Right) - r.Left);
  const long double h = std::nearbyint(static_cast<long double>(r.Bottom) - r.Top);
  const long double cx = w / 2 + l;
  const long double cy = h / 2 + t;
  const long double meanSide = (w + h) / 2;
  const long double meanPicture = (static_cast<long double>(picWidth) + picHeight) / 2;
  const long double newW = picWidth / meanPicture * meanSide;
  const long double newH = picHeight / meanPicture * meanSide;
  // Sizes are rounded on their own and the right and bottom edges are derived from them, so the
  // size does not vary with the rectangle's position.
  const int32_t w2 = static_cast<int32_t>(std::nearbyint(newW));
  const int32_t l2 = static_cast<int32_t>(std::nearbyint(cx - newW / 2));
  const int32_t h2 = static_cast<int32_t>(std::nearbyint(newH));
  const int32_t t2 = static_cast<int32_t>(std::nearbyint(cy - newH / 2));
  return ViewRect{l2, t2, l2 + w2, t2 + h2};
}

// Position 0 gives 1, 50 gives 10 and -50 gives 0.1, so equal steps of the gauge multiply the zoom
// by equal factors.
float MagnifierZoomAt(int position) { return static_cast<float>(std::pow(10.0L, position / 50.0L)); }

void KeepCentred(const FloatRect& old, FloatRect& proposed, DragState drag, Qt::KeyboardModifiers shift) {
  if (drag == DragState::None || drag == DragState::Move || !(shift & Qt::ControlModifier)) return;
  const float cx = (old.Left + old.Right) / 2;
  const float cy = (old.Top + old.Bottom) / 2;
  // Starting from the old half sizes keeps an axis that the dragged handle does not move at its
  // old extent.
  float hw = (old.Right - old.Left) / 2;
  float hh = (old.Bottom - old.Top) / 2;
  const bool left = drag == DragState::SizeL || drag == DragState::SizeTL || drag == DragState::SizeBL;
  const bool right = drag == DragState::SizeR || drag == DragState::SizeTR || drag == DragState::SizeBR;
  const bool top = drag == DragState::SizeT || drag == DragState::SizeTL || drag == DragState::SizeTR;
  const bool bottom = drag == DragState::SizeB || drag == DragState::SizeBL || drag == DragState::SizeBR;
  // The dragged edge sets the distance from the centre, and the opposite edge mirrors it. With old
  // edges 0 and 100, dragging the left one to 20 gives a half width of 30 and the edges 20 and 80.
  if (left) hw = cx - proposed.Left;
  if (right) hw = proposed.Right - cx;
  if (top) hh = cy - proposed.Top;
  if (bottom) hh = proposed.Bottom - cy;
  // This also catches an edge dragged past the centre, where the half size turns negative and the
  // rectangle would be inverted.
  if (hw < 2) hw = 2;
  if (hh < 2) hh = 2;
  proposed = FloatRect{cx - hw, cy - hh, cx + hw, cy + hh};
}

namespace {

// The pixels the magnifier may read: those of the buffer inside the square.
struct SourceBounds {
  int Left, Top, Right, Bottom;  // inclusive
  bool Contains(int x, int y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
};

// Blends the three low bytes separately and leaves the top byte 0, so the caller has to set alpha.
// With f from 0 to 1 a channel stays within its byte: 100 and 200 at 0.25 give 125.
uint32_t Lerp(uint32_t a, uint32_t b, double f) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= static_cast<uint32_t>(std::nearbyint(ca + (cb - ca) * f)) << shift;
  }
  return out;
}

}  // namespace

QImage MagnifiedPicture(const QImage& buffer, const QRectF& target, float zoom, double angleDegrees, bool interpolate) {
  // The edges are rounded, not the size: 10.4 to 20.6 becomes 10 to 21, a width of 11.
  const int left = static_cast<int>(std::nearbyint(target.left()));
  const int top = static_cast<int>(std::nearbyint(target.top()));
  const int width = static_cast<int>(std::nearbyint(target.right())) - left;
  const int height = static_cast<int>(std::nearbyint(target.bottom())) - top;
  // Written as a negation so that a NaN zoom is refused too; zoom is a divisor below.
  if (width <= 0 || height <= 0 || !(zoom > 0)) return QImage();
  QImage out(width, height, QImage::Format_RGB32);
  out.fill(0xFF000000u);

  // Adding half of the other side at both ends makes the area square: a 200 x 100 target gives 200
  // + 2 * 50 = 300 across and 100 + 2 * 100 = 300 down.
  const double w2 = width / 2.0, h2 = height / 2.0;
  // The square of side width + height around the layer's centre, as pixels of the buffer.
  const double sl = target.left() - h2, st = target.top() - w2;
  const double sr = target.right() + h2, sb = target.bottom() + w2;
  // The far edges are exclusive before conversion: edges at 10.2 and 20 give the pixels 11 to 19.
  // The limits are then cut to the buffer.
  const SourceBounds bounds{std::max(static_cast<int>(std::ceil(sl)), 0), std::max(static_cast<int>(std::ceil(st)), 0),
                            std::min(static_cast<int>(std::ceil(sr)) - 1, buffer.width() - 1),
                            std::min(static_cast<int>(std::ceil(sb)) - 1, buffer.height() - 1)};
  // Nothing can be read, so the picture stays black. Returning here also guarantees the ordered
  // limits that std::clamp requires below.
  if (bounds.Left > bounds.Right || bounds.Top > bounds.Bottom) return out;
  // After the conversion each pixel can be read as one 32-bit word, whatever format the buffer
  // has.
  const QImage source = buffer.convertToFormat(QImage::Format_RGB32);
  auto at = [&source](int x, int y) { return reinterpret_cast<const uint32_t*>(source.constScanLine(y))[x]; };

  // Each pixel of the result takes the buffer's colour at the point the transformation
  // (translate to the layer's centre, scale, rotate) maps onto it.
  const double a = angleDegrees * (3.14159265358979323846 / 180.0);
  const double c = std::cos(a), s = std::sin(a);
  const double centreX = left + w2, centreY = top + h2;
  for (int j = 0; j < height; ++j) {
    auto* row = reinterpret_cast<uint32_t*>(out.scanLine(j));
    for (int i = 0; i < width; ++i) {
      // Works backwards from the result to the buffer, which leaves no gaps. At zoom 2 and angle
      // 0, a pixel 10 to the right of the centre reads the point 5 to the right.
      const double qx = i - w2, qy = j - h2;
      const double px = centreX + (qx * c - qy * s) / zoom;
      const double py = centreY + (qx * s + qy * c) / zoom;
      if (!interpolate) {
        const int x = static_cast<int>(std::nearbyint(px)), y = static_cast<int>(std::nearbyint(py));
        if (bounds.Contains(x, y)) row[i] = at(x, y) | 0xFF000000u;
        continue;
      }
      // Points up to half a pixel beyond the edge are still drawn; clamping then makes both
      // neighbours the edge pixel.
      if (px < bounds.Left - 0.5 || px > bounds.Right + 0.5 || py < bounds.Top - 0.5 || py > bounds.Bottom + 0.5)
        continue;
      const double fx = std::floor(px), fy = std::floor(py);
      const int x0 = std::clamp(static_cast<int>(fx), bounds.Left, bounds.Right);
      const int y0 = std::clamp(static_cast<int>(fy), bounds.Top, bounds.Bottom);
      const int x1 = std::clamp(static_cast<int>(fx) + 1, bounds.Left, bounds.Right);
      const int y1 = std::clamp(static_cast<int>(fy) + 1, bounds.Top, bounds.Bottom);
      // The fractions come from the unclamped floor, so they stay between 0 and 1 even where the
      // neighbours were clamped.
      const uint32_t upper = Lerp(at(x0, y0), at(x1, y0), px - fx);
      const uint32_t lower = Lerp(at(x0, y1), at(x1, y1), px - fx);
      row[i] = Lerp(upper, lower, py - fy) | 0xFF000000u;
    }
  }
  return out;
}
