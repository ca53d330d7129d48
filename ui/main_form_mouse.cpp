// The mouse over the picture: the status bar shows the magnification and the plane point
// under the mouse, from the view frozen by the last drawing.
#include <QStatusBar>
#include <cmath>

#include "main_form.h"
#include "number_format.h"

void TMainForm::ImgViewMouseMove(int x, int y) {
  TFormulaVars& v = State.FormulaVars;
  if (v.PicWidth != 0) {
    // The pixel under the mouse for a picture shown at scale 1 and centred in the view.
    ViewportRect = ImgView->ViewportRect();
    MousePixel = QPoint(x - static_cast<int>(std::nearbyint((ViewportRect.Right - v.PicWidth) * 0.5)),
                        y - static_cast<int>(std::nearbyint((ViewportRect.Bottom - v.PicHeight) * 0.5)));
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
  if (SelectedLayer && ImgView->LayerRectInView(*SelectedLayer).contains(QPointF(x, y))) shape = Qt::SizeAllCursor;
  ImgView->viewport()->setCursor(shape);
}
