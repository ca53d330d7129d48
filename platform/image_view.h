// The picture view of the main window: a scroll area that shows a Bitmap32 (opaque: the
// engine writes alpha 0) at a scale, centred while it is smaller than the visible area and
// scrolled while it is larger, with a stack of layers above it. The scroll bars are always
// shown; their width is set by the window (a 1-pixel line while the picture fits).
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <memory>
#include <vector>

#include "bitmap32.h"

class ImageView;
class QPainter;

// A rectangle as left, top, right, bottom with right and bottom exclusive.
struct ViewRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// A layer above the picture. Its rectangle is kept in picture coordinates (single-precision
// floats) when it is scaled, so it follows the view's scale and scroll; otherwise in view
// coordinates.
class ImageLayer {
 public:
  virtual ~ImageLayer() = default;

  float Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Scaled = true;
  bool Visible = true;

  // Paints the layer; `target` is its rectangle in view coordinates.
  virtual void Paint(QPainter& painter, const QRectF& target, const ImageView& view);
};

class ImageView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit ImageView(QWidget* parent = nullptr);
  ~ImageView() override;

  Bitmap32& Bitmap() { return bitmap_; }
  const Bitmap32& Bitmap() const { return bitmap_; }

  float Scale() const { return scale_; }
  void SetScale(float scale);
  bool Interpolated() const { return interpolated_; }
  void SetInterpolated(bool on);

  // The visible area: the client area less the scroll bars.
  ViewRect ViewportRect() const;
  // Width of both scroll bars; StandardScrollBarSize() is the style's usual width.
  void SetScrollBarSize(int size);
  int ScrollBarSize() const { return scrollBarSize_; }
  int StandardScrollBarSize() const;

  // Where the picture's top-left corner stands in view coordinates, and the mapping both ways.
  QPointF PictureOrigin() const;
  QPointF ViewToPicture(QPointF viewPoint) const;
  QPointF PictureToView(QPointF picturePoint) const;
  QRectF LayerRectInView(const ImageLayer& layer) const;

  // Layers, index 0 lowest. The view owns them.
  ImageLayer* AddLayer(std::unique_ptr<ImageLayer> layer);
  void RemoveLayer(ImageLayer* layer);  // frees it
  void ClearLayers();
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  ImageLayer* LayerAt(int index) const { return layers_[index].get(); }
  int LayerIndex(const ImageLayer* layer) const;  // -1 when not in the view
  void SetLayerIndex(ImageLayer* layer, int index);

  // Paints what lies behind the picture (the whole visible area); when unset the view
  // clears it to its background colour.
  std::function<void(QPainter&, const QRect&)> BackgroundPainter;

  // Asks for a repaint of the visible area (the bitmap may have changed).
  void Repaint();
  // Resizes the scroll ranges after the bitmap's size or the scale changed.
  void UpdateLayout();

 signals:
  void MousePressed(QMouseEvent* event);
  void MouseMoved(QMouseEvent* event);
  void MouseReleased(QMouseEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QSizeF ScaledSize() const;
  const QImage& OpaqueImage();

  Bitmap32 bitmap_;
  QImage image_;  // the bitmap made opaque for painting
  float scale_ = 1.0f;
  bool interpolated_ = false;
  int scrollBarSize_ = 0;
  std::vector<std::unique_ptr<ImageLayer>> layers_;
};
