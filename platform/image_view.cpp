/*
 * Composes a bitmap and a stack of layers into an offscreen image, copies that to the viewport,
 * and routes mouse events to the layers. Painting, hit tests and dragging share one mapping, built
 * from the scale, the scroll values and the paintingTo_ flag, so what is drawn and what is grabbed
 * agree. After the bitmap changes size, UpdateLayout must run, as it sets the scroll ranges this
 * mapping reads. The view owns its layers; the rubber band's child and mouseLayer_ are plain
 * pointers, cleared when RemoveLayer takes their layer away.
 */
#include "image_view.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// A scroll bar whose thickness is set by the view (the scroll area lays its bars out by their
// size hint).
class SizedScrollBar : public QScrollBar {
 public:
  SizedScrollBar(Qt::Orientation orientation, int extent) : QScrollBar(orientation), extent_(extent) {}
  void SetExtent(int extent) {
    extent_ = extent;
    updateGeometry();
  }
  QSize sizeHint() const override {
    QSize s = QScrollBar::sizeHint();
    return orientation() == Qt::Vertical ? QSize(extent_, s.height()) : QSize(s.width(), extent_);
  }
  QSize minimumSizeHint() const override {
    QSize s = QScrollBar::minimumSizeHint();
    return orientation() == Qt::Vertical ? QSize(extent_, s.height()) : QSize(s.width(), extent_);
  }

 private:
  int extent_;
};

// Scales outside this range are refused: they would overflow the scroll ranges and the
// painter's coordinates (repeated zooming by a factor has no limit of its own).
constexpr float MinScale = 1e-4f;
constexpr float MaxScale = 1e4f;

// A pixel count for a scroll range, kept within int.
int ScrollExtent(double size) { return static_cast<int>(std::min(std::ceil(size), double(INT_MAX / 2))); }

// The bitmap's pixels as an opaque image (alpha made $FF).
void OpaqueCopy(const Bitmap32& bitmap, QImage& into) {
  const int w = bitmap.Width(), h = bitmap.Height();
  // The image is kept while its size and format still match, so repeated paints can reuse its
  // storage. An empty bitmap gives a null image, and the loop below then runs zero times.
  if (into.width() != w || into.height() != h || into.format() != QImage::Format_RGB32)
    into = bitmap.Empty() ? QImage() : QImage(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = bitmap.Row(y);
    auto* dst = reinterpret_cast<uint32_t*>(into.scanLine(y));
    for (int x = 0; x < w; ++x) dst[x] = src[x] | 0xFF000000u;
  }
}

}  // namespace

// --- ImageLayer

void ImageLayer::SetLocation(const FloatRect& r) {
  Left = r.Left;
  Top = r.Top;
  Right = r.Right;
  Bottom = r.Bottom;
}

void ImageLayer::Paint(QPainter&, const QRectF&, const ImageView&) {}

bool ImageLayer::HitTest(QPointF viewPoint, const ImageView& view) const {
  // Normalizing lets a rectangle whose right or bottom lies before its left or top still be hit.
  return view.LayerRectInView(*this).normalized().contains(viewPoint);
}

void ImageLayer::MouseDown(QMouseEvent* event, ImageView&) {
  if (OnMouseDown) OnMouseDown(this, event);
}

void ImageLayer::MouseMove(QMouseEvent*, ImageView&) {}
void ImageLayer::MouseUp(QMouseEvent*, ImageView&) {}
void ImageLayer::LayerRemoving(ImageLayer*) {}

// --- BitmapLayer

void BitmapLayer::Paint(QPainter& painter, const QRectF& target, const ImageView& view) {
  // The size tests are written negated so that a NaN is refused along with zero and negative
  // sizes.
  if (Bitmap.Empty() || !(target.width() > 0) || !(target.height() > 0)) return;
  QImage image;
  if (Mode == DrawMode::Blend) {
    // Wraps the pixels without copying them.
    image = QImage(reinterpret_cast<const uchar*>(Bitmap.Bits()), Bitmap.Width(), Bitmap.Height(),
                   Bitmap.Width() * 4, QImage::Format_ARGB32);
    // MasterAlpha multiplies the pixels' own alpha: 128 gives an opacity of about 0.502. The
    // opacity, clip and filter set here stay on the painter until Compose restores it after the
    // layer.
    painter.setOpacity(std::clamp(MasterAlpha, 0, 255) / 255.0);
  } else {
    OpaqueCopy(Bitmap, image);
  }
  if (Cropped) painter.setClipRect(view.PictureRectInView(), Qt::IntersectClip);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, Linear);
  painter.drawImage(target, image);
}

// --- RubberbandLayer

RubberbandLayer::RubberbandLayer() { MouseEvents = true; }

// Uses the base SetLocation, since the band's own would write the rectangle straight back to the
// child. Changing the child also ends a drag in progress, which MouseMove checks for after its
// handler. With null the band keeps its last rectangle.
void RubberbandLayer::SetChild(ImageLayer* child) {
  child_ = child;
  dragState_ = DragState::None;
  if (child_) {
    ImageLayer::SetLocation(child_->Location());
    Scaled = child_->Scaled;
  }
}

void RubberbandLayer::SetLocation(const FloatRect& r) {
  ImageLayer::SetLocation(r);
  if (child_) child_->SetLocation(r);
}

DragState RubberbandLayer::DragStateAt(QPointF p, const ImageView& view) const {
  const QRectF r = view.LayerRectInView(*this).normalized();
  const double t = HandleSize;
  // Without this early exit, a point far above or below the band but in line with its left side
  // would pass the nearL test and grab it.
  if (p.x() < r.left() - t || p.x() > r.right() + t || p.y() < r.top() - t || p.y() > r.bottom() + t)
    return DragState::None;
  const bool nearL = std::abs(p.x() - r.left()) <= t, nearR = std::abs(p.x() - r.right()) <= t;
  const bool nearT = std::abs(p.y() - r.top()) <= t, nearB = std::abs(p.y() - r.bottom()) <= t;
  // Corners come before sides because a point near a corner is near both sides that meet there.
  // With HandleSize 3 and a left side at 100, x from 97 to 103 is near it, along the side's whole
  // height and not just at the drawn handle. In a band so narrow that both sides are near, left
  // wins over right and top over bottom.
  if (nearL && nearT) return DragState::SizeTL;
  if (nearR && nearT) return DragState::SizeTR;
  if (nearL && nearB) return DragState::SizeBL;
  if (nearR && nearB) return DragState::SizeBR;
  if (nearL) return DragState::SizeL;
  if (nearR) return DragState::SizeR;
  if (nearT) return DragState::SizeT;
  if (nearB) return DragState::SizeB;
  return r.contains(p) ? DragState::Move : DragState::None;
}

bool RubberbandLayer::HitTest(QPointF viewPoint, const ImageView& view) const {
  return DragStateAt(viewPoint, view) != DragState::None;
}

QPointF RubberbandLayer::LayerPoint(QPointF viewPoint, const ImageView& view) const {
  // For a scaled band, mouse travel is measured in picture pixels: at scale 2, moving 10 view
  // pixels shifts the rectangle by 5.
  return Scaled ? view.ViewToPicture(viewPoint) : viewPoint;
}

void RubberbandLayer::MouseDown(QMouseEvent* event, ImageView& view) {
  // A further press during a drag leaves the saved start alone. The state is set before the base
  // class calls OnMouseDown, so that handler already sees Dragging() as true.
  if (event->button() == Qt::LeftButton && !Dragging()) {
    dragState_ = DragStateAt(event->position(), view);
    dragStart_ = Location();
    pressPoint_ = LayerPoint(event->position(), view);
  }
  ImageLayer::MouseDown(event, view);
}

void RubberbandLayer::MouseMove(QMouseEvent* event, ImageView& view) {
  if (!Dragging()) return;
  const QPointF at = LayerPoint(event->position(), view);
  // The offset is counted from the press point and applied to the rectangle saved there, not to
  // the latest one. Rounding therefore does not build up over many moves, and an amendment made by
  // OnResizing in one move does not carry into the next.
  const double dx = at.x() - pressPoint_.x(), dy = at.y() - pressPoint_.y();
  const FloatRect& s = dragStart_;
  FloatRect r = s;
  const DragState d = dragState_;
  if (d == DragState::Move) {
    r = FloatRect{float(s.Left + dx), float(s.Top + dy), float(s.Right + dx), float(s.Bottom + dy)};
  } else {
    // A corner state passes two of these tests, a side state one. The dragged side stops at the
    // minimum distance from the opposite side, which stays fixed: with Left 10, Right 50 and
    // MinWidth 10, a dx of 60 gives min(70, 40), so Left becomes 40.
    if (d == DragState::SizeL || d == DragState::SizeTL || d == DragState::SizeBL)
      r.Left = float(std::min(s.Left + dx, double(s.Right) - MinWidth));
    if (d == DragState::SizeR || d == DragState::SizeTR || d == DragState::SizeBR)
      r.Right = float(std::max(s.Right + dx, double(s.Left) + MinWidth));
    if (d == DragState::SizeT || d == DragState::SizeTL || d == DragState::SizeTR)
      r.Top = float(std::min(s.Top + dy, double(s.Bottom) - MinHeight));
    if (d == DragState::SizeB || d == DragState::SizeBL || d == DragState::SizeBR)
      r.Bottom = float(std::max(s.Bottom + dy, double(s.Top) + MinHeight));
  }
  // The minimum size has been applied already, so the rectangle the handler leaves in r is taken
  // as it is.
  if (OnResizing) OnResizing(dragStart_, r, d, event->modifiers());
  // The handler may have ended the drag (the band lost its child).
  if (!Dragging()) return;
  SetLocation(r);
  view.Repaint();
}

void RubberbandLayer::MouseUp(QMouseEvent*, ImageView&) { dragState_ = DragState::None; }

void RubberbandLayer::LayerRemoving(ImageLayer* layer) {
  // Keeps child_ from pointing at a freed layer, and ends a drag of it through SetChild.
  if (layer == child_) SetChild(nullptr);
}

void RubberbandLayer::Paint(QPainter& painter, const QRectF& target, const ImageView&) {
  const QRectF r = target.normalized();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  // The white line shows through the gaps of the black dashes, so the frame stands out on dark and
  // light pictures.
  painter.setPen(QPen(Qt::white, 1));
  painter.drawRect(r);
  QPen dashes(Qt::black, 1, Qt::DashLine);
  painter.setPen(dashes);
  painter.drawRect(r);
  // Handles on the corners and in the middle of each side.
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  // Handles measure twice HandleSize in view pixels whatever the scale, matching the reach
  // DragStateAt allows. The loop leaves out i = j = 1, the centre of the band.
  const double h = HandleSize;
  const double xs[3] = {r.left(), r.center().x(), r.right()};
  const double ys[3] = {r.top(), r.center().y(), r.bottom()};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (i != 1 || j != 1) painter.drawRect(QRectF(xs[i] - h, ys[j] - h, 2 * h, 2 * h));
}

// --- ImageView

ImageView::ImageView(QWidget* parent) : QAbstractScrollArea(parent) {
  const int standard = StandardScrollBarSize();
  // SetScrollBarSize casts both bars to SizedScrollBar without a check, so a bar installed in
  // their place must be of that type.
  setVerticalScrollBar(new SizedScrollBar(Qt::Vertical, standard));
  setHorizontalScrollBar(new SizedScrollBar(Qt::Horizontal, standard));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  horizontalScrollBar()->setSingleStep(ScrollStep);
  verticalScrollBar()->setSingleStep(ScrollStep);
  // With tracking on, moves arrive without a button held, so MouseMoved also reports plain
  // hovering.
  viewport()->setMouseTracking(true);
  // Qt need not erase the viewport first, because paintEvent covers all of it with the composed
  // image.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  scrollBarSize_ = standard;
}

ImageView::~ImageView() {
  mouseLayer_ = nullptr;
  layers_.clear();
}

void ImageView::SetScale(float scale) {
  // The negated range test refuses NaN too. A refused scale leaves the old one in force without
  // any notice.
  if (scale == scale_ || !(scale >= MinScale && scale <= MaxScale)) return;
  scale_ = scale;
  UpdateLayout();
}

void ImageView::SetInterpolated(bool on) {
  interpolated_ = on;
  Repaint();
}

ViewRect ImageView::ViewportRect() const {
  return ViewRect{0, 0, viewport()->width(), viewport()->height()};
}

int ImageView::StandardScrollBarSize() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }

void ImageView::SetScrollBarSize(int size) {
  // Also stops a Resized handler that sets the same size again from starting another layout.
  if (size == scrollBarSize_) return;
  scrollBarSize_ = size;
  static_cast<SizedScrollBar*>(verticalScrollBar())->SetExtent(size);
  static_cast<SizedScrollBar*>(horizontalScrollBar())->SetExtent(size);
  verticalScrollBar()->setFixedWidth(size);
  horizontalScrollBar()->setFixedHeight(size);
  // The scroll area lays its bars out again when their geometry changes.
  QEvent request(QEvent::LayoutRequest);
  // Sent rather than posted, so the bars are laid out before UpdateLayout reads the viewport's
  // size.
  QCoreApplication::sendEvent(this, &request);
  UpdateLayout();
}

QSizeF ImageView::ScaledSize() const {
  const double s = EffectiveScale();
  return QSizeF(bitmap_.Width() * s, bitmap_.Height() * s);
}

QPointF ImageView::PictureOrigin() const {
  if (paintingTo_) return QPointF(0, 0);
  QSizeF size = ScaledSize();
  ViewRect r = ViewportRect();
  // Each axis decides for itself whether to centre or scroll. A picture 300 wide in a view of 800
  // starts at 250; one 2000 wide with the bar at 120 starts at -120. Rounding keeps a centred
  // picture on a whole view pixel.
  double x = size.width() <= r.Right ? std::nearbyint((r.Right - size.width()) * 0.5) : -horizontalScrollBar()->value();
  double y = size.height() <= r.Bottom ? std::nearbyint((r.Bottom - size.height()) * 0.5) : -verticalScrollBar()->value();
  return QPointF(x, y);
}

QPointF ImageView::ViewToPicture(QPointF p) const {
  QPointF o = PictureOrigin();
  const double s = EffectiveScale();
  return QPointF((p.x() - o.x()) / s, (p.y() - o.y()) / s);
}

QPointF ImageView::PictureToView(QPointF p) const {
  QPointF o = PictureOrigin();
  const double s = EffectiveScale();
  return QPointF(p.x() * s + o.x(), p.y() * s + o.y());
}

QRectF ImageView::LayerRectInView(const ImageLayer& layer) const {
  if (!layer.Scaled) return QRectF(QPointF(layer.Left, layer.Top), QPointF(layer.Right, layer.Bottom));
  return QRectF(PictureToView(QPointF(layer.Left, layer.Top)), PictureToView(QPointF(layer.Right, layer.Bottom)));
}

QRectF ImageView::PictureRectInView() const { return QRectF(PictureOrigin(), ScaledSize()); }

ImageLayer* ImageView::AddLayer(std::unique_ptr<ImageLayer> layer) {
  layers_.push_back(std::move(layer));
  Repaint();
  return layers_.back().get();
}

void ImageView::ForgetLayer(ImageLayer* layer) {
  // Runs while the layer is still whole, so the others can compare or let go of it. Clearing
  // mouseLayer_ keeps later moves and the release from reaching freed memory.
  if (mouseLayer_ == layer) mouseLayer_ = nullptr;
  for (const auto& other : layers_)
    if (other.get() != layer) other->LayerRemoving(layer);
}

void ImageView::RemoveLayer(ImageLayer* layer) {
  auto it = std::find_if(layers_.begin(), layers_.end(), [layer](const auto& l) { return l.get() == layer; });
  if (it == layers_.end()) return;
  ForgetLayer(layer);
  // Taken out of the list before it is freed, so nothing reaches it half-destroyed.
  std::unique_ptr<ImageLayer> owned = std::move(*it);
  layers_.erase(it);
  owned.reset();
  Repaint();
}

void ImageView::ClearLayers() {
  mouseLayer_ = nullptr;
  std::vector<std::unique_ptr<ImageLayer>> gone;
  // The list is emptied before any layer is destroyed, so code reached from a destructor sees a
  // view without layers. All layers go together, so LayerRemoving is not called.
  gone.swap(layers_);
  gone.clear();
  Repaint();
}

int ImageView::LayerIndex(const ImageLayer* layer) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].get() == layer) return static_cast<int>(i);
  return -1;
}

void ImageView::SetLayerIndex(ImageLayer* layer, int index) {
  int from = LayerIndex(layer);
  if (from < 0) return;
  // The index means the final position, counted with the layer already taken out. With A, B, C,
  // moving A to 2 first leaves B, C and then inserts at the end: B, C, A.
  index = std::clamp(index, 0, LayerCount() - 1);
  if (index == from) return;
  auto owned = std::move(layers_[from]);
  layers_.erase(layers_.begin() + from);
  layers_.insert(layers_.begin() + index, std::move(owned));
  Repaint();
}

ImageLayer* ImageView::LayerAtPoint(QPointF viewPoint) const {
  for (int i = LayerCount() - 1; i >= 0; --i) {
    ImageLayer* layer = layers_[i].get();
    if (layer->MouseEvents && layer->HitTest(viewPoint, *this)) return layer;
  }
  return nullptr;
}

void ImageView::Repaint() { viewport()->update(); }

void ImageView::UpdateLayout() {
  QSizeF size = ScaledSize();
  ViewRect r = ViewportRect();
  // The size is rounded up so that a fractional last pixel can be scrolled to: 800.5 in a view of
  // 800 gives a range of 0 to 1. When a range shrinks, setRange pulls the bar's value back inside
  // it.
  int overX = std::max(0, ScrollExtent(size.width()) - r.Right);
  int overY = std::max(0, ScrollExtent(size.height()) - r.Bottom);
  horizontalScrollBar()->setRange(0, overX);
  horizontalScrollBar()->setPageStep(std::max(1, r.Right));
  verticalScrollBar()->setRange(0, overY);
  verticalScrollBar()->setPageStep(std::max(1, r.Bottom));
  Repaint();
}

const QImage& ImageView::OpaqueImage() {
  // Copied afresh at each paint, so a caller that writes into Bitmap() needs only Repaint to show
  // it, with no cache to invalidate.
  OpaqueCopy(bitmap_, image_);
  return image_;
}

void ImageView::Compose(QPainter& painter, const QRect& area, bool background) {
  if (background) {
    if (BackgroundPainter) {
      painter.save();
      BackgroundPainter(painter, area);
      painter.restore();
    } else {
      painter.fillRect(area, palette().color(QPalette::Window));
    }
  }
  if (!bitmap_.Empty()) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, interpolated_);
    painter.drawImage(PictureRectInView(), OpaqueImage());
    painter.restore();
  }
  for (size_t i = 0; i < layers_.size(); ++i) {
    ImageLayer* layer = layers_[i].get();
    if (!layer->Visible) continue;
    // Each layer gets a saved painter, so its clip, opacity and pens do not leak into the layers
    // above.
    painter.save();
    layer->Paint(painter, LayerRectInView(*layer), *this);
    painter.restore();
  }
}

void ImageView::paintEvent(QPaintEvent*) {
  const QSize size = viewport()->size();
  if (size.isEmpty()) return;
  // Old contents need no clearing, as Compose covers the whole area first. buffer_ holds the
  // address of the member itself, so it stays valid when a new image is assigned.
  if (screen_.size() != size) screen_ = QImage(size, QImage::Format_RGB32);
  {
    // This painter must end before screen_ is drawn to the viewport, hence the inner scope.
    QPainter composer(&screen_);
    Compose(composer, screen_.rect(), true);
  }
  QPainter painter(viewport());
  painter.drawImage(0, 0, screen_);
}

void ImageView::PaintTo(Bitmap32& dest) {
  if (dest.Empty()) return;
  QImage out(dest.Width(), dest.Height(), QImage::Format_RGB32);
  out.fill(Qt::black);
  // Undoes the switch on every way out, including an exception from a layer or the background
  // painter. Otherwise the mapping would stay at scale 1 and buffer_ would point at a local image
  // that is gone.
  struct Restore {
    ImageView* view;
    ~Restore() {
      view->paintingTo_ = false;
      view->buffer_ = &view->screen_;
    }
  } restore{this};
  paintingTo_ = true;
  buffer_ = &out;
  {
    QPainter composer(&out);
    Compose(composer, out.rect(), true);
  }
  // Composing is finished before dest is written, so dest can even be the view's own bitmap.
  for (int y = 0; y < dest.Height(); ++y)
    std::memcpy(dest.Row(y), out.constScanLine(y), static_cast<size_t>(dest.Width()) * 4);
}

void ImageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The scroll ranges are brought up to date before Resized is emitted, so its receivers read
  // current values.
  UpdateLayout();
  emit Resized();
}

// The whole view is composed again rather than shifting its pixels, because unscaled layers stay
// put while the picture moves.
void ImageView::scrollContentsBy(int, int) { Repaint(); }

void ImageView::mousePressEvent(QMouseEvent* event) {
  ImageLayer* hit = LayerAtPoint(event->position());
  // Set before MouseDown so that handlers can ask MouseLayer(), and so that a handler removing the
  // layer clears it again through ForgetLayer.
  mouseLayer_ = hit;
  if (hit) hit->MouseDown(event, *this);
  emit MousePressed(event);
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
  if (mouseLayer_) mouseLayer_->MouseMove(event, *this);
  emit MouseMoved(event);
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
  ImageLayer* layer = mouseLayer_;
  if (layer) layer->MouseUp(event, *this);
  emit MouseReleased(event);
  // Cleared only after the signal, whose receivers may still ask MouseLayer(). If a handler has
  // led to a new press meanwhile, that press's layer is kept.
  if (mouseLayer_ == layer) mouseLayer_ = nullptr;
}

void ImageView::contextMenuEvent(QContextMenuEvent* event) {
  if (!PopupMenu) {
    // An ignored event passes on to the parent widget, which may have a menu of its own.
    event->ignore();
    return;
  }
  PopupMenu->popup(event->globalPos());
  event->accept();
}
