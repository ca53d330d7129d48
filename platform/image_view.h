// The picture view of the main window: a scroll area that shows a Bitmap32 (opaque: the
// engine writes alpha 0) at a scale, centred while it is smaller than the visible area and
// scrolled while it is larger, with a stack of layers above it. The scroll bars are always
// shown; their width is set by the window (a 1-pixel line while the picture fits).
//
// A paint composes, into one offscreen buffer of the visible area's size: the background
// painter (or the view's background colour), the picture (opaque, at the view's scale, with
// its stretch filter), then every visible layer from index 0 up. Layers with real alpha blend
// over what lies below them.
//
// Mouse events: a press goes first to the topmost layer that takes mouse events and is hit at
// the press point; that layer keeps getting the moves until the button is released. After the
// layer has had its say, the view reports the press, move or release through its signals;
// MouseLayer() tells which layer (if any) took the current press.
//
// The view's pop-up menu (PopupMenu) opens on a right click anywhere on the view, or on the
// keyboard's menu key while the view has the focus. A wheel notch scrolls a few lines of
// ScrollStep pixels.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <memory>
#include <vector>

#include "bitmap32.h"

class ImageView;
class QMenu;
class QMouseEvent;
class QPainter;

// A rectangle as left, top, right, bottom with right and bottom exclusive.
struct ViewRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// A layer's rectangle: single-precision floats, as the layers keep them.
struct FloatRect {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const FloatRect&) const = default;
};

// A positioned layer above the picture. Its rectangle is kept in picture coordinates (single-
// precision floats) when it is scaled, so it follows the view's scale and scroll; otherwise in
// view coordinates.
class ImageLayer {
 public:
  virtual ~ImageLayer() = default;

  float Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Scaled = true;
  bool Visible = true;
  // Whether the layer takes mouse events (every layer the program makes does).
  bool MouseEvents = true;
  // Called when a press lands on the layer (any button).
  std::function<void(ImageLayer* sender, QMouseEvent* event)> OnMouseDown;

  FloatRect Location() const { return FloatRect{Left, Top, Right, Bottom}; }
  virtual void SetLocation(const FloatRect& r);

  // Paints the layer; `target` is its rectangle in view coordinates (buffer coordinates while
  // the view paints into another bitmap, see ImageView::PaintTo).
  virtual void Paint(QPainter& painter, const QRectF& target, const ImageView& view);
  // Whether the view point hits the layer: by default, inside its rectangle.
  virtual bool HitTest(QPointF viewPoint, const ImageView& view) const;

  // Mouse events delivered by the view (see above). A press calls OnMouseDown.
  virtual void MouseDown(QMouseEvent* event, ImageView& view);
  virtual void MouseMove(QMouseEvent* event, ImageView& view);
  virtual void MouseUp(QMouseEvent* event, ImageView& view);
  // Another layer of the same view is about to be freed.
  virtual void LayerRemoving(ImageLayer* layer);
};

// A layer with a 32-bit bitmap of its own, stretched to its rectangle.
class BitmapLayer : public ImageLayer {
 public:
  enum class DrawMode { Opaque, Blend };

  Bitmap32 Bitmap;                   // $AARRGGBB, not premultiplied
  DrawMode Mode = DrawMode::Opaque;  // Blend: the pixels' alpha and MasterAlpha count
  int MasterAlpha = 255;             // 0 .. 255
  bool Linear = false;               // stretch filter: linear when set, else nearest
  bool Cropped = false;              // clipped to the picture's area

  void Paint(QPainter& painter, const QRectF& target, const ImageView& view) override;
};

// Where a press on the rubber band grabbed it: inside (move), on a side or on a corner.
enum class DragState { None, Move, SizeL, SizeT, SizeR, SizeB, SizeTL, SizeTR, SizeBL, SizeBR };

// The frame with handles around one child layer. Dragging inside moves the child, dragging a
// handle resizes it; before each change of the rectangle the resizing event may amend it.
class RubberbandLayer : public ImageLayer {
 public:
  RubberbandLayer();

  float MinWidth = 10, MinHeight = 10;  // the smallest size a resize leaves
  int HandleSize = 3;                   // pixels around a side or corner that grab it
  // Raised before each change of the rectangle while dragging (also for moves, with
  // DragState::Move). `oldRect` is the rectangle when the drag began; `newRect` may be changed.
  std::function<void(const FloatRect& oldRect, FloatRect& newRect, DragState state, Qt::KeyboardModifiers shift)>
      OnResizing;

  ImageLayer* Child() const { return child_; }
  // Frames `child` (none: frames nothing): takes its rectangle and scaled flag.
  void SetChild(ImageLayer* child);
  // The band's rectangle; the child goes with it.
  void SetLocation(const FloatRect& r) override;
  bool Dragging() const { return dragState_ != DragState::None; }

  // What a press at the view point would grab.
  DragState DragStateAt(QPointF viewPoint, const ImageView& view) const;

  void Paint(QPainter& painter, const QRectF& target, const ImageView& view) override;
  bool HitTest(QPointF viewPoint, const ImageView& view) const override;
  void MouseDown(QMouseEvent* event, ImageView& view) override;
  void MouseMove(QMouseEvent* event, ImageView& view) override;
  void MouseUp(QMouseEvent* event, ImageView& view) override;
  void LayerRemoving(ImageLayer* layer) override;

 private:
  QPointF LayerPoint(QPointF viewPoint, const ImageView& view) const;

  ImageLayer* child_ = nullptr;
  DragState dragState_ = DragState::None;
  FloatRect dragStart_;
  QPointF pressPoint_;  // in the band's own coordinates (picture when scaled)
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
  // The picture's stretch filter: linear when set, else nearest.
  bool Interpolated() const { return interpolated_; }
  void SetInterpolated(bool on);

  // The visible area: the client area less the scroll bars.
  ViewRect ViewportRect() const;
  // Width of both scroll bars; StandardScrollBarSize() is the style's usual width.
  void SetScrollBarSize(int size);
  int ScrollBarSize() const { return scrollBarSize_; }
  int StandardScrollBarSize() const;

  // Where the picture's top-left corner stands in view coordinates, and the mapping both ways.
  // While the view paints into another bitmap (PaintTo) the picture stands at (0, 0) at
  // scale 1.
  QPointF PictureOrigin() const;
  QPointF ViewToPicture(QPointF viewPoint) const;
  QPointF PictureToView(QPointF picturePoint) const;
  QRectF LayerRectInView(const ImageLayer& layer) const;
  // The picture's area in view coordinates.
  QRectF PictureRectInView() const;

  // Layers, index 0 lowest. The view owns them.
  ImageLayer* AddLayer(std::unique_ptr<ImageLayer> layer);
  template <class L>
  L* Add(std::unique_ptr<L> layer) {
    L* raw = layer.get();
    AddLayer(std::move(layer));
    return raw;
  }
  void RemoveLayer(ImageLayer* layer);  // frees it
  void ClearLayers();
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  int LayerIndex(const ImageLayer* layer) const;  // -1 when not in the view
  void SetLayerIndex(ImageLayer* layer, int index);
  void BringToFront(ImageLayer* layer) { SetLayerIndex(layer, LayerCount() - 1); }
  // The topmost layer that takes mouse events and is hit at the view point; none when none.
  ImageLayer* LayerAtPoint(QPointF viewPoint) const;
  // The layer that took the current press (until the release); none when none did.
  ImageLayer* MouseLayer() const { return mouseLayer_; }

  // Opened by a right click on the view or by the menu key; none: no menu.
  QMenu* PopupMenu = nullptr;
  // Pixels a scroll bar's arrow (and each line of a wheel notch) moves the picture.
  static constexpr int ScrollStep = 20;

  // Paints what lies behind the picture (the whole visible area); when unset the view
  // clears it to its background colour.
  std::function<void(QPainter&, const QRect&)> BackgroundPainter;

  // The buffer being composed while a paint runs (the visible area, or PaintTo's bitmap);
  // between paints, the last composed visible area. Layers may read what lies below them.
  const QImage& PaintBuffer() const { return *buffer_; }
  // Paints the picture with all visible layers into `dest` as the view shows them at scale 1
  // with the picture at (0, 0); `dest` keeps its size. Pixels come out with alpha $FF.
  void PaintTo(Bitmap32& dest);

  // Asks for a repaint of the visible area (the bitmap may have changed).
  void Repaint();
  // Resizes the scroll ranges after the bitmap's size or the scale changed.
  void UpdateLayout();

 signals:
  void MousePressed(QMouseEvent* event);
  void MouseMoved(QMouseEvent* event);
  void MouseReleased(QMouseEvent* event);
  // The view's own size changed (the visible area may now be too small for the picture).
  void Resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // The scroll area hands its viewport's context-menu requests to this handler.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QSizeF ScaledSize() const;
  float EffectiveScale() const { return paintingTo_ ? 1.0f : scale_; }
  const QImage& OpaqueImage();
  void Compose(QPainter& painter, const QRect& area, bool background);
  void ForgetLayer(ImageLayer* layer);

  Bitmap32 bitmap_;
  QImage image_;  // the bitmap made opaque for painting
  QImage screen_;  // the composed visible area
  QImage* buffer_ = &screen_;
  bool paintingTo_ = false;
  float scale_ = 1.0f;
  bool interpolated_ = false;
  int scrollBarSize_ = 0;
  std::vector<std::unique_ptr<ImageLayer>> layers_;
  ImageLayer* mouseLayer_ = nullptr;
};
