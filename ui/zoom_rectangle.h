// The zoom rectangle: the layer that marks the part of the picture to zoom into, the
// arithmetic that brings it to the picture's shape or keeps it centred while it is resized,
// and the magnifier's picture.
#pragma once

#include <QImage>
#include <QRectF>
#include <Qt>
#include <cstdint>
#include <functional>

#include "image_view.h"

class QPainter;

// The zoom layer: a positioned layer without a bitmap of its own, painted by its handler
// (the magnifier).
class ZoomLayer : public ImageLayer {
 public:
  std::function<void(ZoomLayer& layer, QPainter& painter, const QRectF& target, const ImageView& view)> PaintHandler;
  void Paint(QPainter& painter, const QRectF& target, const ImageView& view) override;
};

// The rectangle brought to the picture's aspect ratio, with the same centre and the same mean
// side, in whole picture pixels; not clipped to the picture.
ViewRect AspectCorrectedZoomRect(const FloatRect& r, int32_t picWidth, int32_t picHeight);

// The magnifier's zoom factor at a gauge position: 10^(position / 50) as a 32-bit float.
float MagnifierZoomAt(int position);

// While a handle is dragged with Ctrl held, `proposed` becomes the rectangle that grows or
// shrinks symmetrically about the centre of `old` (half sizes at least 2); otherwise it stays.
void KeepCentred(const FloatRect& old, FloatRect& proposed, DragState drag, Qt::KeyboardModifiers shift);

// The magnifier's picture for a layer at `target` (buffer coordinates): an opaque image of the
// rounded target's size showing the buffer around the layer's centre, magnified `zoom` times
// and turned by `angleDegrees` (positive: counter-clockwise on the screen), read only from the
// square of side width + height around the centre. Points outside that square or the buffer
// show black; `interpolate` samples linearly, else the nearest pixel.
QImage MagnifiedPicture(const QImage& buffer, const QRectF& target, float zoom, double angleDegrees, bool interpolate);
