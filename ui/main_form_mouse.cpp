// Moving through the plane with the mouse: the status bar shows the point under the mouse; a
// click makes a zoom rectangle (a magnifier framed by the rubber band), its release prepares
// the pending zoom window, and the Zoom command applies it. In Julia mode the next click
// picks the Julia constant and its release draws the Julia picture.
#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app_windows.h"
#include "draw_fractal.h"
#include "form_magn.h"
#include "hints.h"
#include "main_form.h"
#include "number_format.h"
#include "zoom_rectangle.h"

namespace {

// The picture pixel under a view point. The view's own mapping follows its scale and scroll;
// for a picture shown at scale 1 and centred in the view it is the point less the picture's
// offset round((visible width - picture width) / 2), round((visible height - picture height) / 2).
QPoint PicturePixelAt(const ImageView& view, int x, int y) {
  const QPointF p = view.ViewToPicture(QPointF(x, y));
  return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

int Round(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

void TMainForm::ConnectViewNavigation() {
  connect(ImgView, &ImageView::MousePressed, this, [this](QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    const Qt::MouseButton button = e->button();
    RunCommand([this, button, at] { ImgViewMouseDown(button, at.x(), at.y()); });
  });
  connect(ImgView, &ImageView::MouseReleased, this, [this](QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    const Qt::MouseButton button = e->button();
    RunCommand([this, button, at] { ImgViewMouseUp(button, at.x(), at.y()); });
  });
}

void TMainForm::ImgViewMouseMove(int x, int y) {
  TFormulaVars& v = State.FormulaVars;
  if (v.PicWidth != 0 && v.PicHeight != 0) {
    ViewportRect = ImgView->ViewportRect();
    MousePixel = PicturePixelAt(*ImgView, x, y);
    State.ViewStepX = (static_cast<long double>(State.ViewXMax) - State.ViewXMin) / v.PicWidth;
    State.ViewStepY = (static_cast<long double>(State.ViewYMax) - State.ViewYMin) / v.PicHeight;
    MouseC.re = State.ViewXMin + static_cast<long double>(MousePixel.x()) * State.ViewStepX;
    MouseC.im = State.ViewYMin + static_cast<long double>(MousePixel.y()) * State.ViewStepY;
    QString text = QString::asprintf("Magnification = %.2f,      cx=%.2f,      cy=%.2f", v.Magnification, MouseC.re,
                                     MouseC.im);
    const char separator = DecimalSeparator();
    if (separator != '.') text.replace(QLatin1Char('.'), QLatin1Char(separator));
    StatusBar1->showMessage(text);
  }
  // A pointing hand while a Julia pick is awaited, else the cross-hair; the move cursor over
  // the selected layer.
  Qt::CursorShape shape = (v.JuliaMode == 1 && v.JuliaTaken == 0) ? Qt::PointingHandCursor : Qt::CrossCursor;
  if (SelectedLayer && SelectedLayer->HitTest(QPointF(x, y), *ImgView)) shape = Qt::SizeAllCursor;
  ImgView->viewport()->setCursor(shape);
}

void TMainForm::ImgViewMouseDown(Qt::MouseButton button, int x, int y) {
  if (button != Qt::LeftButton) return;
  TFormulaVars& v = State.FormulaVars;
  if (v.JuliaMode == 1 && v.JuliaTaken == 0) {
    // The Julia pick: the point of the last mouse move. The release draws.
    v.JuliaC = MouseC;
    ClearZoomRectangle();
    ResetView();
    return;
  }
  ViewportRect = ImgView->ViewportRect();
  MousePixel = QPoint(x, y);
  if (SelectedLayer) return;  // the layer and the rubber band handle the drag
  MagnMagnification->setValue(10);
  MagnMagnification->setEnabled(true);
  mnMagnifierClick();
  // The new rectangle's magnifier paints at this factor. Take it now: a release that comes
  // before the view has repainted (a quick tap) must not use the factor of an earlier paint,
  // or 0 when nothing has painted yet.
  MagnifierZoom = MagnifierZoomAt(MagnMagnification->value());
}

void TMainForm::mnMagnifierClick() {
  if (SelectedLayer) return;
  SelectLayer(CreateZoomLayerAtPoint());
}

namespace {

// A zoom layer at `r` (picture coordinates) on the view, painted by the magnifier and selected
// by a press on it.
ImageLayer* AddZoomLayer(TMainForm& form, const FloatRect& r) {
  auto layer = std::make_unique<ZoomLayer>();
  layer->SetLocation(r);
  layer->Scaled = true;
  layer->MouseEvents = true;
  layer->OnMouseDown = [&form](ImageLayer* sender, QMouseEvent*) {
    form.RunCommand([&form, sender] { form.SelectClickedLayer(sender); });
  };
  layer->PaintHandler = [&form](ZoomLayer& self, QPainter& painter, const QRectF& target, const ImageView& view) {
    form.DrawMagnifiedView(self, painter, target, view);
  };
  return form.ImgView->AddLayer(std::move(layer));
}

// Drops the selection and frees the layer that was selected.
void FreeSelectedLayer(TMainForm& form) {
  if (ImageLayer* old = form.SelectedLayer) {
    form.SelectLayer(nullptr);
    form.ImgView->RemoveLayer(old);
  }
}

}  // namespace

ImageLayer* TMainForm::CreateZoomLayerAtPoint() {
  FreeSelectedLayer(*this);
  ViewportRect = ImgView->ViewportRect();
  const TFormulaVars& v = State.FormulaVars;
  const QPoint p = PicturePixelAt(*ImgView, MousePixel.x(), MousePixel.y());
  const long double halfW = v.PicWidth / 5.0L, halfH = v.PicHeight / 5.0L;
  const FloatRect r{static_cast<float>(p.x() - halfW), static_cast<float>(p.y() - halfH),
                    static_cast<float>(p.x() + halfW), static_cast<float>(p.y() + halfH)};
  return AddZoomLayer(*this, r);
}

ImageLayer* TMainForm::CreateZoomLayerFromRect() {
  FreeSelectedLayer(*this);
  const FloatRect r{static_cast<float>(ZoomRect.Left), static_cast<float>(ZoomRect.Top),
                    static_cast<float>(ZoomRect.Right), static_cast<float>(ZoomRect.Bottom)};
  return AddZoomLayer(*this, r);
}

void TMainForm::KeepRectangleCentred(const FloatRect& oldRect, FloatRect& newRect, DragState state,
                                     Qt::KeyboardModifiers shift) {
  KeepCentred(oldRect, newRect, state, shift);
}

void TMainForm::ImgViewMouseUp(Qt::MouseButton button, int, int) {
  if (button != Qt::LeftButton) {
    SyncControls();
    return;
  }
  TFormulaVars& v = State.FormulaVars;
  const bool pickAwaited = v.JuliaMode == 1 && v.JuliaTaken == 0;
  // A picture without pixels has no zoom window.
  const bool picture = v.PicWidth > 0 && v.PicHeight > 0;
  if (!pickAwaited && picture && SelectedLayer && !dynamic_cast<BitmapLayer*>(SelectedLayer)) {
    // The rectangle in picture coordinates (a layer that is not scaled keeps view coordinates).
    FloatRect r = SelectedLayer->Location();
    if (!SelectedLayer->Scaled) {
      const QPointF tl = ImgView->ViewToPicture(QPointF(r.Left, r.Top));
      const QPointF br = ImgView->ViewToPicture(QPointF(r.Right, r.Bottom));
      r = FloatRect{static_cast<float>(tl.x()), static_cast<float>(tl.y()), static_cast<float>(br.x()),
                    static_cast<float>(br.y())};
    }
    ZoomRect = AspectCorrectedZoomRect(r, v.PicWidth, v.PicHeight);
    SelectLayer(CreateZoomLayerFromRect());

    // The pending window: the rectangle's part of the current view.
    const long double dx = static_cast<long double>(v.XMax) - v.XMin;
    const long double dy = static_cast<long double>(v.YMax) - v.YMin;
    v.PendingXMin = v.XMin + dx * ZoomRect.Left / v.PicWidth;
    v.PendingXMax = v.XMin + dx * ZoomRect.Right / v.PicWidth;
    v.PendingYMin = v.YMin + dy * ZoomRect.Top / v.PicHeight;
    v.PendingYMax = v.YMin + dy * ZoomRect.Bottom / v.PicHeight;
    v.PreviousCenterX = v.CenterX;
    v.PreviousCenterY = v.CenterY;
    v.PendingCenterX = v.PendingXMin + (static_cast<long double>(v.PendingXMax) - v.PendingXMin) / 2;
    v.PendingCenterY = v.PendingYMin + (static_cast<long double>(v.PendingYMax) - v.PendingYMin) / 2;
    const long double d = (std::fabs(static_cast<long double>(v.PendingXMax) - v.PendingXMin) / 2 +
                           std::fabs(static_cast<long double>(v.PendingYMax) - v.PendingYMin) / 2) /
                          2;
    if (d != 0) {
      v.PendingMagnification = 2 / d;
    } else {
      ShowMessage("why is dMag_New = 0 ?");
      v.PendingMagnification = 0;
    }
    if (MagnifierZoom == 0) ShowMessage("why is Magnification = 0 ?");
    v.PendingMagnification = static_cast<long double>(v.PendingMagnification) * MagnifierZoom;
  }
  if (JuliaPickPending == 0 || pickAwaited) {
    Zoom1Click();  // the whole drawing runs here
    JuliaPickPending = -1;
    JuliaButton->setText("M");
    SetHint(JuliaButton, "Mandel Mode", true);
  }
  SyncControls();
}

void TMainForm::Zoom1Click() {
  TFormulaVars& v = State.FormulaVars;
  // A zoom window of no size (the release said so) would leave a magnification of 0 that no
  // drawing can use: the view stays as it is.
  if (v.PendingMagnification == 0) return;
  v.XMin = v.PendingXMin;
  v.XMax = v.PendingXMax;
  v.YMin = v.PendingYMin;
  v.YMax = v.PendingYMax;
  v.CenterX = v.XMin + (static_cast<long double>(v.XMax) - v.XMin) / 2;
  v.CenterY = v.YMin + (static_cast<long double>(v.YMax) - v.YMin) / 2;
  v.Magnification = v.PendingMagnification;

  // Preview: what the view shows inside the selected layer (less its frame), stretched over
  // the picture until the drawing paints over it.
  if (SelectedLayer) {
    const QRectF d = ImgView->LayerRectInView(*SelectedLayer);
    const int left = Round(d.left()) + 2, top = Round(d.top());
    const int right = Round(d.right()) - 2, bottom = Round(d.bottom() - 2);
    ViewportRect = ImgView->ViewportRect();
    const QImage& buffer = ImgView->PaintBuffer();
    Bitmap32& bitmap = ImgView->Bitmap();
    const int w = std::min(v.PicWidth, bitmap.Width()), h = std::min(v.PicHeight, bitmap.Height());
    if (left > ViewportRect.Left && right < ViewportRect.Right && top > ViewportRect.Top &&
        bottom < ViewportRect.Bottom && right > left && bottom > top && right <= buffer.width() &&
        bottom <= buffer.height() && w > 0 && h > 0) {
      const QImage stretched = buffer.copy(QRect(left, top, right - left, bottom - top))
                                   .scaled(v.PicWidth, v.PicHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_RGB32);
      for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(stretched.constScanLine(y));
        uint32_t* dst = bitmap.Row(y);
        for (int x = 0; x < w; ++x) dst[x] = src[x] | 0xFF000000u;
      }
      ImgView->Repaint();
    }
  }
  DrawFractal();
}

void TMainForm::DrawMagnifiedView(ImageLayer&, QPainter& buffer, const QRectF& target, const ImageView& view) {
  MagnifierZoom = MagnifierZoomAt(MagnMagnification->value());
  const int rotation = FormMagn ? FormMagn->MagnRotation->value() : 0;
  const int opacity = FormMagn ? FormMagn->MagnOpacity->value() : 255;
  const bool linear = FormMagn && FormMagn->MagnInterpolate->isChecked();
  const QImage picture = MagnifiedPicture(view.PaintBuffer(), target, MagnifierZoom, -rotation, linear);
  if (picture.isNull()) return;
  buffer.save();
  buffer.setOpacity(opacity / 255.0);
  buffer.drawImage(QPoint(Round(target.left()), Round(target.top())), picture);
  buffer.restore();
}
