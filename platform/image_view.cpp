#include "image_view.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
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

}  // namespace

void ImageLayer::Paint(QPainter&, const QRectF&, const ImageView&) {}

ImageView::ImageView(QWidget* parent) : QAbstractScrollArea(parent) {
  const int standard = StandardScrollBarSize();
  setVerticalScrollBar(new SizedScrollBar(Qt::Vertical, standard));
  setHorizontalScrollBar(new SizedScrollBar(Qt::Horizontal, standard));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  scrollBarSize_ = standard;
}

ImageView::~ImageView() = default;

void ImageView::SetScale(float scale) {
  if (scale == scale_) return;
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
  if (size == scrollBarSize_) return;
  scrollBarSize_ = size;
  static_cast<SizedScrollBar*>(verticalScrollBar())->SetExtent(size);
  static_cast<SizedScrollBar*>(horizontalScrollBar())->SetExtent(size);
  verticalScrollBar()->setFixedWidth(size);
  horizontalScrollBar()->setFixedHeight(size);
  // The scroll area lays its bars out again when their geometry changes.
  QEvent request(QEvent::LayoutRequest);
  QCoreApplication::sendEvent(this, &request);
  UpdateLayout();
}

QSizeF ImageView::ScaledSize() const { return QSizeF(bitmap_.Width() * double(scale_), bitmap_.Height() * double(scale_)); }

QPointF ImageView::PictureOrigin() const {
  QSizeF size = ScaledSize();
  ViewRect r = ViewportRect();
  double x = size.width() <= r.Right ? std::nearbyint((r.Right - size.width()) * 0.5) : -horizontalScrollBar()->value();
  double y = size.height() <= r.Bottom ? std::nearbyint((r.Bottom - size.height()) * 0.5) : -verticalScrollBar()->value();
  return QPointF(x, y);
}

QPointF ImageView::ViewToPicture(QPointF p) const {
  QPointF o = PictureOrigin();
  return QPointF((p.x() - o.x()) / scale_, (p.y() - o.y()) / scale_);
}

QPointF ImageView::PictureToView(QPointF p) const {
  QPointF o = PictureOrigin();
  return QPointF(p.x() * scale_ + o.x(), p.y() * scale_ + o.y());
}

QRectF ImageView::LayerRectInView(const ImageLayer& layer) const {
  if (!layer.Scaled) return QRectF(QPointF(layer.Left, layer.Top), QPointF(layer.Right, layer.Bottom));
  return QRectF(PictureToView(QPointF(layer.Left, layer.Top)), PictureToView(QPointF(layer.Right, layer.Bottom)));
}

ImageLayer* ImageView::AddLayer(std::unique_ptr<ImageLayer> layer) {
  layers_.push_back(std::move(layer));
  Repaint();
  return layers_.back().get();
}

void ImageView::RemoveLayer(ImageLayer* layer) {
  auto it = std::find_if(layers_.begin(), layers_.end(), [layer](const auto& l) { return l.get() == layer; });
  if (it == layers_.end()) return;
  layers_.erase(it);
  Repaint();
}

void ImageView::ClearLayers() {
  layers_.clear();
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
  index = std::clamp(index, 0, LayerCount() - 1);
  auto owned = std::move(layers_[from]);
  layers_.erase(layers_.begin() + from);
  layers_.insert(layers_.begin() + index, std::move(owned));
  Repaint();
}

void ImageView::Repaint() { viewport()->update(); }

void ImageView::UpdateLayout() {
  QSizeF size = ScaledSize();
  ViewRect r = ViewportRect();
  int overX = std::max(0, static_cast<int>(std::ceil(size.width())) - r.Right);
  int overY = std::max(0, static_cast<int>(std::ceil(size.height())) - r.Bottom);
  horizontalScrollBar()->setRange(0, overX);
  horizontalScrollBar()->setPageStep(std::max(1, r.Right));
  verticalScrollBar()->setRange(0, overY);
  verticalScrollBar()->setPageStep(std::max(1, r.Bottom));
  Repaint();
}

const QImage& ImageView::OpaqueImage() {
  int w = bitmap_.Width(), h = bitmap_.Height();
  if (image_.width() != w || image_.height() != h) image_ = bitmap_.Empty() ? QImage() : QImage(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = bitmap_.Row(y);
    auto* dst = reinterpret_cast<uint32_t*>(image_.scanLine(y));
    for (int x = 0; x < w; ++x) dst[x] = src[x] | 0xFF000000u;
  }
  return image_;
}

void ImageView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  QRect all = viewport()->rect();
  if (BackgroundPainter) {
    BackgroundPainter(painter, all);
  } else {
    painter.fillRect(all, palette().color(QPalette::Window));
  }
  if (!bitmap_.Empty()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, interpolated_);
    painter.drawImage(QRectF(PictureOrigin(), ScaledSize()), OpaqueImage());
  }
  for (const auto& layer : layers_) {
    if (!layer->Visible) continue;
    painter.save();
    layer->Paint(painter, LayerRectInView(*layer), *this);
    painter.restore();
  }
}

void ImageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateLayout();
}

void ImageView::scrollContentsBy(int, int) { Repaint(); }

void ImageView::mousePressEvent(QMouseEvent* event) { emit MousePressed(event); }
void ImageView::mouseMoveEvent(QMouseEvent* event) { emit MouseMoved(event); }
void ImageView::mouseReleaseEvent(QMouseEvent* event) { emit MouseReleased(event); }
