// Moving through the plane with the mouse: the zoom rectangle made by a click, brought to the
// picture's shape by the release, the pending zoom window and magnification it prepares, the
// Zoom command with its preview, the magnifier, the Julia pick, the pop-up menu and scrolling.
// The mouse goes the window system's road: each event enters the main window at a point and
// reaches whatever widget lies there.
#define QTEST_QPA_MOUSE_HANDLING
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>
#include <cmath>

#include "draw_fractal.h"
#include "form_magn.h"
#include "hints.h"
#include "form_bitmap_layer.h"
#include "list_form.h"
#include "scale_image.h"
#include "ui_test_support.h"
#include "zoom_rectangle.h"

Q_DECLARE_METATYPE(FloatRect)
Q_DECLARE_METATYPE(ViewRect)

namespace {

// The main window, also keeping the picture as it stood when each drawing started: after the
// zoom's preview, before the first pixel.
class NavigationForm : public RecordingMainForm {
 public:
  Bitmap32 atDrawingStart;
  void SetProgressTimer(bool on) override {
    if (on) atDrawingStart = ImgView->Bitmap();
    RecordingMainForm::SetProgressTimer(on);
  }
};

NavigationForm* Form() { return static_cast<NavigationForm*>(MainForm); }
TFormulaVars& Vars() { return MainForm->State.FormulaVars; }

// The 320 x 240 view at magnification 1 around 0: x over +-(1 + 4/3), y over +-(1 + 3/4).
constexpr double XMin0 = -7.0 / 3, XMax0 = 7.0 / 3, YMin0 = -1.75, YMax0 = 1.75;

// The view point that shows picture pixel (x, y).
QPoint ViewPoint(double x, double y) { return Form()->ImgView->PictureToView(QPointF(x, y)).toPoint(); }

QWidget* Surface() { return Form()->ImgView->viewport(); }

void MoveTo(double x, double y) { QTest::mouseMove(Surface(), ViewPoint(x, y)); }
// A press and a release that each let the window catch up afterwards (a click, not a tap).
void Press(double x, double y, Qt::MouseButton button = Qt::LeftButton) {
  QTest::mousePress(Surface(), button, {}, ViewPoint(x, y));
}
void Release(double x, double y, Qt::MouseButton button = Qt::LeftButton) {
  QTest::mouseRelease(Surface(), button, {}, ViewPoint(x, y));
}
void Click(double x, double y) {
  Press(x, y);
  Release(x, y);
}
// Paints the view now (the magnifier sets its zoom factor when it paints).
void PaintNow() { Surface()->repaint(); }

// A mouse move with keys held, on the window system's road (QTest's own move takes no keys).
void MoveWith(QPoint at, Qt::KeyboardModifiers modifiers) {
  QWidget* window = MainForm->window();
  const QPoint local = Surface()->mapTo(window, at);
  qt_handleMouseEvent(window->windowHandle(), local, window->mapToGlobal(local), QTestPrivate::qtestMouseButtons,
                      Qt::NoButton, QEvent::MouseMove, modifiers, ++QTest::lastMouseTimestamp);
  QCoreApplication::processEvents();
}

FloatRect Rect(float l, float t, float r, float b) { return FloatRect{l, t, r, b}; }
QString Show(const FloatRect& r) { return QString("(%1, %2, %3, %4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom); }
QString Show(const ViewRect& r) { return QString("(%1, %2, %3, %4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom); }

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

QAction* Item(const char* name) {
  auto* item = MainForm->findChild<QAction*>(name);
  if (!item) qFatal("no menu item %s", name);
  return item;
}

// Right-clicks the picture at (x, y) and chooses an item of the pop-up menu.
void ChooseFromPopup(const char* name, double x = 300, double y = 20) {
  QTest::mouseClick(Surface(), Qt::RightButton, {}, ViewPoint(x, y));
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (popup != Form()->PopupMenu1) qFatal("the pop-up menu did not open");
  QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(Item(name)).center());
  if (popup->isVisible()) qFatal("%s did not close the pop-up menu", name);
}

// A picture whose pixels tell their place: red (x mod 32) * 8, green (y mod 32) * 8.
uint32_t Pattern(int x, int y) { return (uint32_t((x % 32) * 8) << 16) | (uint32_t((y % 32) * 8) << 8) | 0x80u; }
void FillPattern() {
  Bitmap32& b = Form()->ImgView->Bitmap();
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, Pattern(x, y));
  Form()->ImgView->Repaint();
}
// The colour the view shows at picture pixel (x, y), from its last paint.
uint32_t Shown(int x, int y) {
  const QPoint p = ViewPoint(x, y);
  return Form()->ImgView->PaintBuffer().pixel(p) & 0xFFFFFFu;
}

}  // namespace

class ViewNavigationTest : public QObject {
  Q_OBJECT

  // The view of a test's start: 320 x 240 in Mandelbrot mode at magnification 1, no zoom
  // rectangle, the magnifier opaque, unturned and not interpolating.
  static void StartView() {
    auto* f = Form();
    if (Vars().PicWidth != 320 || Vars().PicHeight != 240) f->SizeClick(320, 240);
    if (Vars().JuliaMode != 0) f->JuliaButtonClick();
    f->ResetButtonClick();
    f->ClearZoomRectangle();
    FormMagn->MagnOpacity->setValue(255);
    FormMagn->MagnRotation->setValue(0);
    FormMagn->MagnInterpolate->setChecked(false);
    Messages().clear();
  }

 private slots:
  void init() {
    QVERIFY(CreateSettledWindows<NavigationForm>());
    StartView();
  }
  void cleanup() { DestroyAppWindows(); }

  // Before the view has ever painted a magnifier. A tap (press and release handled before the
  // view repaints) zooms as a click does: the release takes the factor of the gauge that the
  // press set, not whatever the last paint left (0 at start).
  void ATapZoomsAsAClickDoes() {
    auto* f = Form();
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, ViewPoint(160, 120));
    QVERIFY2(Messages().isEmpty(), qPrintable(Messages().join('\n')));
    QCOMPARE(Show(f->ZoomRect), Show(ViewRect{96, 72, 224, 168}));
    QVERIFY(Near(Vars().PendingMagnification, 3.88137, 5e-6));

    // The last rectangle was painted at 10 times; the next tap's press puts the gauge back.
    f->MagnMagnification->setValue(50);
    PaintNow();
    QCOMPARE(f->MagnifierZoom, 10.0f);
    f->ClearZoomRectangle();
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, ViewPoint(160, 120));
    QVERIFY(Messages().isEmpty());
    QVERIFY(Near(Vars().PendingMagnification, 3.88137, 5e-6));
    // And the Zoom command zooms by it.
    const int drawings = f->Drawings();
    f->Zoom1Click();
    QCOMPARE(f->Drawings(), drawings + 1);
    QVERIFY(Near(Vars().Magnification, 3.88137, 5e-6));
  }

  void ClickWithoutDragPreparesThePendingZoom() {
    auto* f = Form();
    const int drawings = f->Drawings();
    Press(160, 120);
    ImageLayer* layer = f->SelectedLayer;
    QVERIFY(dynamic_cast<ZoomLayer*>(layer));
    // 2/5 of the picture wide and high, centred on the press.
    QCOMPARE(Show(layer->Location()), Show(Rect(96, 72, 224, 168)));
    QVERIFY(layer->Scaled);
    PaintNow();
    QCOMPARE(f->MagnifierZoom, 1.5848932f);
    Release(160, 120);
    QVERIFY(Messages().isEmpty());
    QCOMPARE(Show(f->ZoomRect), Show(ViewRect{96, 72, 224, 168}));
    QVERIFY(dynamic_cast<ZoomLayer*>(f->SelectedLayer));
    QCOMPARE(Show(f->SelectedLayer->Location()), Show(Rect(96, 72, 224, 168)));
    const TFormulaVars& v = Vars();
    // x: -7/3 + (14/3) * 96/320 = -0.93333..; y: -1.75 + 3.5 * 72/240 = -0.7.
    QVERIFY(Near(v.PendingXMin, -0.9333333333333333, 1e-14));
    QVERIFY(Near(v.PendingXMax, 0.9333333333333333, 1e-14));
    QVERIFY(Near(v.PendingYMin, -0.7, 1e-14));
    QVERIFY(Near(v.PendingYMax, 0.7, 1e-14));
    QVERIFY(Near(v.PendingCenterX, 0, 1e-14));
    QVERIFY(Near(v.PendingCenterY, 0, 1e-14));
    QCOMPARE(v.PreviousCenterX, 0.0);
    // d = (0.93333 + 0.7) / 2 = 0.816667; 2 / d = 2.4489796, times 10^0.2 as a float.
    QVERIFY2(Near(v.PendingMagnification, 3.88137, 5e-6), qPrintable(QString::number(v.PendingMagnification, 'g', 10)));
    QVERIFY(Near(v.PendingMagnification, 2 / (49.0 / 60) * double(1.5848932f), 1e-12));
    // In Mandelbrot mode the release only prepares the zoom.
    QCOMPARE(f->Drawings(), drawings);
    QCOMPARE(v.Magnification, 1.0);
    QVERIFY(f->Zoom1->isEnabled());
    QVERIFY(f->ZoomButton1->isEnabled());

    const double m = v.PendingMagnification;
    Item("Zoom1")->trigger();
    QCOMPARE(f->Drawings(), drawings + 1);
    QCOMPARE(v.Magnification, m);
    QVERIFY(Near(v.CenterX, 0, 1e-14));
    QVERIFY(Near(v.CenterY, 0, 1e-14));
    // The drawing removed the rectangle and froze the new view.
    QCOMPARE(f->SelectedLayer, nullptr);
    QVERIFY(!f->MagnMagnification->isEnabled());
    QVERIFY(!f->Zoom1->isEnabled());
    QVERIFY(Near(f->State.ViewXMin, -(1 + 4.0 / 3) / m, 1e-12));
    QVERIFY(Near(f->State.ViewYMax, (1 + 3.0 / 4) / m, 1e-12));
  }

  void ReleaseBringsTheRectangleToThePictureShape_data() {
    QTest::addColumn<FloatRect>("dragged");
    QTest::addColumn<ViewRect>("expected");
    // 100 x 20 at (10, 10): centre (60, 20), mean side 60 -> 69 x 51, reaching above the picture.
    QTest::newRow("wide") << Rect(10, 10, 110, 30) << ViewRect{26, -6, 95, 45};
    QTest::newRow("already 4:3") << Rect(96, 72, 224, 168) << ViewRect{96, 72, 224, 168};
    // 40 x 100 at (200, 50): centre (220, 100), mean side 70 -> 80 x 60.
    QTest::newRow("tall") << Rect(200, 50, 240, 150) << ViewRect{180, 70, 260, 130};
    // Corners off the pixel grid round first: (10.4, 20.6, 50.5, 50.5) -> l 10, t 21, w 40, h 30.
    QTest::newRow("fractional") << Rect(10.4f, 20.6f, 50.5f, 50.5f) << ViewRect{10, 21, 50, 51};
  }
  void ReleaseBringsTheRectangleToThePictureShape() {
    QFETCH(FloatRect, dragged);
    QFETCH(ViewRect, expected);
    auto* f = Form();
    Press(160, 120);
    PaintNow();
    f->SelectedLayer->SetLocation(dragged);  // where the rubber band left it
    Release(160, 120);
    QCOMPARE(Show(f->ZoomRect), Show(expected));
    const ViewRect& z = f->ZoomRect;
    QCOMPARE(Show(f->SelectedLayer->Location()), Show(Rect(z.Left, z.Top, z.Right, z.Bottom)));
    const TFormulaVars& v = Vars();
    QVERIFY(Near(v.PendingXMin, XMin0 + (XMax0 - XMin0) * z.Left / 320, 1e-14));
    QVERIFY(Near(v.PendingXMax, XMin0 + (XMax0 - XMin0) * z.Right / 320, 1e-14));
    QVERIFY(Near(v.PendingYMin, YMin0 + (YMax0 - YMin0) * z.Top / 240, 1e-14));
    QVERIFY(Near(v.PendingYMax, YMin0 + (YMax0 - YMin0) * z.Bottom / 240, 1e-14));
  }

  void UnscaledRectangleZoomsIntoWhatItShows() {
    // A layer that is not scaled keeps its rectangle in view coordinates; the zoom window is
    // the part of the picture it frames.
    auto* f = Form();
    Press(160, 120);
    PaintNow();
    f->mnScaledClick();
    QVERIFY(!f->SelectedLayer->Scaled);
    const QPointF tl = f->ImgView->PictureToView(QPointF(96, 72));
    const QPointF br = f->ImgView->PictureToView(QPointF(224, 168));
    f->SelectedLayer->SetLocation(Rect(tl.x(), tl.y(), br.x(), br.y()));
    Release(160, 120);
    QCOMPARE(Show(f->ZoomRect), Show(ViewRect{96, 72, 224, 168}));
    QVERIFY(Near(Vars().PendingXMin, -0.9333333333333333, 1e-14));
    QVERIFY(f->SelectedLayer->Scaled);
  }

  void AspectCorrectionFollowsThePictureSize() {
    // 300 x 100 picture, a 100 x 100 square at the origin: mean side 100, mean picture side
    // 200 -> 150 x 50 about (50, 50).
    QCOMPARE(Show(AspectCorrectedZoomRect(Rect(0, 0, 100, 100), 300, 100)), Show(ViewRect{-25, 25, 125, 75}));
    // Halves round to even: a 1 x 0 rectangle in a square picture gives W' = H' = 0.5 -> 0,
    // left round(5.5 - 0.25) = 5.
    QCOMPARE(Show(AspectCorrectedZoomRect(Rect(5, 5, 6, 5), 10, 10)), Show(ViewRect{5, 5, 5, 5}));
  }

  void ClickOutsideThePictureMakesARectangleThere() {
    auto* f = Form();
    QVERIFY(ViewPoint(-40, 120).x() > 0);  // the view shows a margin left of the picture
    Press(-40, 120);
    QCOMPARE(Show(f->SelectedLayer->Location()), Show(Rect(-104, 72, 24, 168)));
    PaintNow();
    Release(-40, 120);
    QCOMPARE(Show(f->ZoomRect), Show(ViewRect{-104, 72, 24, 168}));
    // -7/3 + (14/3) * (-104/320) = -3.85 and -7/3 + (14/3) * (24/320) = -1.98333..
    QVERIFY(Near(Vars().PendingXMin, -3.85, 1e-14));
    QVERIFY(Near(Vars().PendingXMax, -1.9833333333333334, 1e-14));
  }

  void MouseFollowsTheViewsScale() {
    // At scale 2 each picture pixel shows as 2 x 2 view pixels; the point under the mouse and
    // the rectangle's centre are those of the pixel shown there.
    auto* f = Form();
    f->ImgView->SetScale(2.0f);
    MoveTo(100.5, 50.5);
    const double step = (XMax0 - XMin0) / 320;
    QCOMPARE(f->MousePixel, QPoint(100, 50));
    QVERIFY(Near(f->MouseC.re, XMin0 + 100 * step, 1e-14));
    QVERIFY(Near(f->MouseC.im, YMin0 + 50 * step, 1e-14));
    Press(100.5, 50.5);
    QCOMPARE(Show(f->SelectedLayer->Location()), Show(Rect(36, 2, 164, 98)));
    Release(100.5, 50.5);
    f->ClearZoomRectangle();
    f->ImgView->SetScale(1.0f);
  }

  void ZeroSizeRectangleWarnsAndZoomKeepsTheView() {
    auto* f = Form();
    Press(160, 120);
    PaintNow();
    f->SelectedLayer->SetLocation(Rect(100, 100, 100.4f, 100.4f));
    Release(100, 100);
    QCOMPARE(Show(f->ZoomRect), Show(ViewRect{100, 100, 100, 100}));
    QCOMPARE(Messages(), QStringList{"Palvor|why is dMag_New = 0 ?"});
    QCOMPARE(Vars().PendingMagnification, 0.0);
    const int drawings = f->Drawings();
    ChooseFromPopup("ZoomIn1");
    QCOMPARE(f->Drawings(), drawings);
    QCOMPARE(Vars().Magnification, 1.0);
    QCOMPARE(Vars().XMin, XMin0);
  }

  void MagnifierZoomFollowsTheGauge_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<float>("zoom");
    QTest::newRow("0") << 0 << 1.0f;
    QTest::newRow("10") << 10 << 1.5848932f;
    QTest::newRow("25") << 25 << 3.1622777f;
    QTest::newRow("50") << 50 << 10.0f;
  }
  void MagnifierZoomFollowsTheGauge() {
    QFETCH(int, position);
    QFETCH(float, zoom);
    QCOMPARE(MagnifierZoomAt(position), zoom);
    auto* f = Form();
    Press(160, 120);
    f->MagnMagnification->setValue(position);
    PaintNow();
    QCOMPARE(f->MagnifierZoom, zoom);
    Release(160, 120);
    // The magnification of the rectangle alone, 2 / 0.816667, times the magnifier's.
    QVERIFY(Near(Vars().PendingMagnification, 120.0 / 49 * double(zoom), 1e-12));
  }

  void MagnifierShowsThePictureMagnifiedAndTurned() {
    auto* f = Form();
    Press(160, 120);
    f->MagnMagnification->setValue(50);  // 10 times
    FillPattern();
    PaintNow();
    // Ten view pixels right of the centre show the picture's next pixel to the right.
    QCOMPARE(Shown(170, 120), Pattern(161, 120));
    QCOMPARE(Shown(160, 130), Pattern(160, 121));
    QCOMPARE(Shown(150, 120), Pattern(159, 120));
    // A positive rotation turns the magnified picture clockwise: what lay right of the centre
    // shows below it, what lay below shows left of it.
    FormMagn->MagnRotation->setValue(90);
    PaintNow();
    QCOMPARE(Shown(160, 130), Pattern(161, 120));
    QCOMPARE(Shown(150, 120), Pattern(160, 121));
    FormMagn->MagnRotation->setValue(0);
    // Linear sampling mixes neighbours: 3 view pixels right is 0.3 of the way from pixel 160
    // (red 0) to 161 (red 8), red 2.4 -> 2; the nearest pixel gives 0.
    PaintNow();
    QCOMPARE(Shown(163, 120), Pattern(160, 120));
    FormMagn->MagnInterpolate->setChecked(true);
    PaintNow();
    QCOMPARE(Shown(163, 120), Pattern(160, 120) | (2u << 16));
    FormMagn->MagnInterpolate->setChecked(false);
    // Opacity 0 leaves the picture as it is; the frame aside, the layer is invisible.
    FormMagn->MagnOpacity->setValue(0);
    PaintNow();
    QCOMPARE(Shown(170, 120), Pattern(170, 120));
    QCOMPARE(Shown(160, 130), Pattern(160, 130));
    FormMagn->MagnOpacity->setValue(255);
    Release(160, 120);
  }

  void ZoomPreviewStretchesTheRectangleOverThePicture() {
    auto* f = Form();
    Press(160, 120);
    f->MagnMagnification->setValue(0);  // the magnifier shows the picture as it is
    // Green inside the rectangle's area, blue around it.
    Bitmap32& b = f->ImgView->Bitmap();
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) b.SetPixel(x, y, (x >= 90 && x < 230 && y >= 66 && y < 174) ? 0x00FF00u : 0x0000FFu);
    PaintNow();
    Release(160, 120);
    PaintNow();
    f->Zoom1Click();
    const Bitmap32& shot = f->atDrawingStart;
    for (QPoint p : {QPoint(10, 60), QPoint(310, 180), QPoint(160, 200), QPoint(40, 220), QPoint(300, 30)})
      QCOMPARE(shot.Pixel(p.x(), p.y()) & 0xFFFFFFu, 0x00FF00u);

    // A rectangle reaching out of the visible area gives no preview.
    StartView();
    Press(160, 120);
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) b.SetPixel(x, y, 0x0000FFu);
    PaintNow();
    Release(160, 120);
    f->SelectedLayer->SetLocation(Rect(-2000, 72, 224, 168));
    PaintNow();
    f->Zoom1Click();
    QCOMPARE(f->atDrawingStart.Pixel(10, 60) & 0xFFFFFFu, 0x0000FFu);
  }

  void PressesWhileALayerIsSelectedMakeNoRectangle() {
    auto* f = Form();
    Press(160, 120);
    PaintNow();
    Release(160, 120);
    ImageLayer* zoom = f->SelectedLayer;
    const int layers = f->ImgView->LayerCount();
    Press(20, 20);  // outside the rectangle
    QCOMPARE(f->SelectedLayer, zoom);
    QCOMPARE(f->ImgView->LayerCount(), layers);
    Release(20, 20);
    f->ClearZoomRectangle();

    // A bitmap layer selected: no rectangle, and its release prepares no zoom window.
    auto bitmapLayer = std::make_unique<BitmapLayer>();
    bitmapLayer->Bitmap.SetSize(10, 10, 0xFFFF0000u);
    bitmapLayer->SetLocation(Rect(50, 50, 60, 60));
    BitmapLayer* raw = f->ImgView->Add(std::move(bitmapLayer));
    f->SelectLayer(raw);
    const int withBitmap = f->ImgView->LayerCount();
    const double pendingXMin = Vars().PendingXMin;
    const double pendingMagnification = Vars().PendingMagnification;
    const int drawings = f->Drawings();
    Press(160, 120);
    Release(160, 120);
    QCOMPARE(f->SelectedLayer, static_cast<ImageLayer*>(raw));
    QCOMPARE(f->ImgView->LayerCount(), withBitmap);
    QCOMPARE(Vars().PendingXMin, pendingXMin);
    QCOMPARE(f->Drawings(), drawings);
    // Zoom applies the pending window the last zoom rectangle left; the drawing deletes the
    // bitmap layer.
    f->Zoom1Click();
    QCOMPARE(f->Drawings(), drawings + 1);
    QVERIFY(Near(pendingMagnification, 3.88137, 5e-6));
    QCOMPARE(Vars().Magnification, pendingMagnification);
    QCOMPARE(f->SelectedLayer, nullptr);
    QCOMPARE(f->ImgView->LayerIndex(raw), -1);
    FormBitmapLayer->hide();
  }

  // A right click anywhere on the view opens the pop-up menu, with its items enabled as the
  // state says at that moment; the right button makes no rectangle, leaves the magnifier
  // gauge as it was and draws nothing. Each row starts from a zoom rectangle made and
  // cleared: its rubber band stays hidden on the view, a layer to flatten.
  void ARightClickOpensThePopupMenu_data() {
    QTest::addColumn<QPointF>("at");  // picture coordinates
    QTest::addColumn<bool>("onRectangle");
    QTest::addColumn<bool>("newPicture");
    QTest::newRow("picture") << QPointF(160, 120) << false << false;
    QTest::newRow("checkerboard") << QPointF(-40, 120) << false << false;
    QTest::newRow("zoom rectangle") << QPointF(160, 120) << true << false;
    // "New..." removed every layer, and nothing has refreshed the menus since.
    QTest::newRow("after a new picture") << QPointF(300, 20) << false << true;
  }
  void ARightClickOpensThePopupMenu() {
    QFETCH(QPointF, at);
    QFETCH(bool, onRectangle);
    QFETCH(bool, newPicture);
    auto* f = Form();
    Click(160, 120);
    f->ClearZoomRectangle();
    QVERIFY(f->ImgView->LayerCount() > 0);
    QVERIFY(!f->MagnMagnification->isEnabled());
    if (onRectangle) QTest::mouseClick(Surface(), Qt::LeftButton, {}, ViewPoint(160, 120));
    if (newPicture) f->NewBlankImage(320, 240, 0xFF000000u);
    const int layers = f->ImgView->LayerCount();
    const int drawings = f->Drawings();
    const double pendingXMin = Vars().PendingXMin;

    QTest::mouseClick(Surface(), Qt::RightButton, {}, ViewPoint(at.x(), at.y()));
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QCOMPARE(popup, f->PopupMenu1);
    QVERIFY(popup->isVisible());
    QCOMPARE(f->ImgView->LayerCount(), layers);
    QCOMPARE(f->Drawings(), drawings);
    QCOMPARE(Vars().PendingXMin, pendingXMin);
    QCOMPARE(f->SelectedLayer != nullptr, onRectangle);
    QCOMPARE(f->MagnMagnification->isEnabled(), onRectangle);  // a right press leaves the gauge alone
    QCOMPARE(Item("ZoomIn1")->isEnabled(), onRectangle);
    QCOMPARE(Item("FlattenLayers1")->isEnabled(), !newPicture);
    for (const char* name : {"ClearRectangle1", "JuliaMode2", "InsideOut2", "StopDrawing2", "DeleteLayer1"})
      QVERIFY2(Item(name)->isEnabled(), name);
    QVERIFY(!Item("JuliaMode2")->isChecked() && !Item("InsideOut2")->isChecked());

    // Its items do their work: "Clear Rectangle" removes the rectangle.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(Item("ClearRectangle1")).center());
    QVERIFY(!popup->isVisible());
    QCOMPARE(f->SelectedLayer, nullptr);
    QCOMPARE(f->Drawings(), drawings);
    if (newPicture) f->Draw1Click();
  }

  // The Menu key opens it too (the keyboard's context-menu request goes to the view, which
  // takes the focus when clicked).
  void TheMenuKeyOpensThePopupMenu() {
    auto* f = Form();
    QVERIFY(f->ImgView->focusPolicy() & Qt::ClickFocus);
    const QPoint at(5, 5);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, at, f->ImgView->mapToGlobal(at));
    QApplication::sendEvent(f->ImgView, &key);
    QWidget* popup = QApplication::activePopupWidget();
    QCOMPARE(popup, f->PopupMenu1);
    QTest::keyClick(popup, Qt::Key_Escape);
    QVERIFY(!f->PopupMenu1->isVisible());
  }

  void MagnifierGaugeIsEnabledWhileAZoomRectangleExists() {
    auto* f = Form();
    QVERIFY(!f->MagnMagnification->isEnabled());
    f->MagnMagnification->setValue(30);
    Click(160, 120);
    QVERIFY(f->MagnMagnification->isEnabled());
    QCOMPARE(f->MagnMagnification->value(), 10);
    ChooseFromPopup("ClearRectangle1");
    QCOMPARE(f->SelectedLayer, nullptr);
    QVERIFY(!f->MagnMagnification->isEnabled());
    QVERIFY(!Item("ZoomIn1")->isEnabled());
    Click(160, 120);
    QVERIFY(f->MagnMagnification->isEnabled());
    ChooseFromPopup("DeleteLayer1");
    QVERIFY(!f->MagnMagnification->isEnabled());
    Click(160, 120);
    f->Draw1Click();  // every drawing removes the rectangle
    QCOMPARE(f->SelectedLayer, nullptr);
    QVERIFY(!f->MagnMagnification->isEnabled());
    // The pop-up's "Zoom In" zooms into a released rectangle.
    Press(160, 120);
    PaintNow();
    Release(160, 120);
    QVERIFY(Item("ZoomIn1")->isEnabled());
    const int drawings = f->Drawings();
    ChooseFromPopup("ZoomIn1");
    QCOMPARE(f->Drawings(), drawings + 1);
    QVERIFY(Near(Vars().Magnification, 3.88137, 5e-6));
  }

  void JuliaPickTakesThePointOfTheLastMove_data() {
    QTest::addColumn<QPoint>("moved");
    QTest::addColumn<double>("re");
    QTest::addColumn<double>("im");
    // -7/3 + 240 * (14/3) / 320 = 7/6; -1.75 + 60 * 3.5 / 240 = -0.875.
    QTest::newRow("inside") << QPoint(240, 60) << 7.0 / 6 << -0.875;
    // Left of the picture the mapping goes on: -7/3 - 40 * (14/3) / 320 = -35/12.
    QTest::newRow("left of the picture") << QPoint(-40, 120) << -35.0 / 12 << 0.0;
  }
  void JuliaPickTakesThePointOfTheLastMove() {
    QFETCH(QPoint, moved);
    QFETCH(double, re);
    QFETCH(double, im);
    auto* f = Form();
    Click(160, 120);  // a rectangle that entering Julia mode removes
    int drawings = f->Drawings();
    f->JuliaButtonClick();
    QCOMPARE(f->SelectedLayer, nullptr);
    QCOMPARE(f->Drawings(), drawings);
    QCOMPARE(Vars().JuliaMode, 1);
    QCOMPARE(Vars().JuliaTaken, 0);
    QCOMPARE(f->JuliaPickPending, 0);
    MoveTo(moved.x(), moved.y());
    QCOMPARE(Surface()->cursor().shape(), Qt::PointingHandCursor);
    // The press picks the point under the mouse.
    Press(moved.x(), moved.y());
    QVERIFY(Near(Vars().JuliaC.re, re, 1e-14));
    QVERIFY(Near(Vars().JuliaC.im, im, 1e-14));
    QCOMPARE(f->SelectedLayer, nullptr);
    const TComplex picked = Vars().JuliaC;
    QCOMPARE(f->Drawings(), drawings);
    // The release draws the Julia picture in the reset view.
    Release(moved.x(), moved.y());
    QCOMPARE(f->Drawings(), drawings + 1);
    QCOMPARE(Vars().JuliaTaken, 1);
    QCOMPARE(f->JuliaPickPending, -1);
    QCOMPARE(f->JuliaButton->text(), QString("M"));
    QCOMPARE(Hint(f->JuliaButton), QString("Mandel Mode"));
    QCOMPARE(Vars().Magnification, 1.0);
    QVERIFY(Near(f->State.ViewXMin, XMin0, 1e-14));
    MoveTo(20, 20);
    QCOMPARE(Surface()->cursor().shape(), Qt::CrossCursor);

    // Julia drawn: a click makes a zoom rectangle and keeps the constant.
    Click(160, 120);
    QVERIFY(dynamic_cast<ZoomLayer*>(f->SelectedLayer));
    QCOMPARE(Vars().JuliaC.re, picked.re);
    QCOMPARE(Vars().JuliaC.im, picked.im);

    // The Julia command again: Mandelbrot mode, view reset, drawn.
    drawings = f->Drawings();
    f->JuliaButtonClick();
    QCOMPARE(Vars().JuliaMode, 0);
    QCOMPARE(Vars().JuliaTaken, 0);
    QCOMPARE(f->JuliaPickPending, -1);
    QCOMPARE(f->JuliaButton->text(), QString("J"));
    QCOMPARE(Hint(f->JuliaButton), QString("Julia Mode"));
    QCOMPARE(f->Drawings(), drawings + 1);
  }

  void JuliaCommandTwiceReturnsToMandelbrot() {
    auto* f = Form();
    Vars().CenterX = 0.5;
    Vars().Magnification = 4;
    const int drawings = f->Drawings();
    f->JuliaButtonClick();
    f->JuliaButtonClick();
    QCOMPARE(Vars().JuliaMode, 0);
    QCOMPARE(f->JuliaButton->text(), QString("J"));
    QCOMPARE(f->Drawings(), drawings + 1);
    QCOMPARE(Vars().CenterX, 0.0);
    QCOMPARE(Vars().Magnification, 1.0);
  }

  void ReleaseWhileAPickIsStillPendingZoomsAtOnce() {
    // Entering Julia mode and then choosing a formula leaves Mandelbrot mode with the pick
    // still pending: the next release zooms and draws at once.
    auto* f = Form();
    f->JuliaButtonClick();
    f->Formulas1Click();
    ListForm->ListView1->selectRow(Vars().FormulaIndex);
    ListForm->ListView1Click();
    ListForm->hide();
    QCOMPARE(Vars().JuliaMode, 0);
    QCOMPARE(f->JuliaPickPending, 0);
    const int drawings = f->Drawings();
    Press(160, 120);
    PaintNow();
    Release(160, 120);
    QCOMPARE(f->Drawings(), drawings + 1);
    QVERIFY(Near(Vars().Magnification, 3.88137, 5e-6));
    QCOMPARE(f->JuliaPickPending, -1);
    QCOMPARE(f->JuliaButton->text(), QString("M"));
  }

  void KeepRectangleCentredResizesAboutTheCentre_data() {
    QTest::addColumn<FloatRect>("proposed");
    QTest::addColumn<int>("drag");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<FloatRect>("expected");
    // From (100, 100, 200, 160): 100 x 60 about (150, 130).
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("right +10") << Rect(100, 100, 210, 160) << int(DragState::SizeR) << ctrl
                               << Rect(90, 100, 210, 160);
    QTest::newRow("right past the centre") << Rect(100, 100, 140, 160) << int(DragState::SizeR) << ctrl
                                           << Rect(148, 100, 152, 160);
    QTest::newRow("top-left") << Rect(80, 90, 200, 160) << int(DragState::SizeTL) << ctrl << Rect(80, 90, 220, 170);
    QTest::newRow("bottom") << Rect(100, 100, 200, 150) << int(DragState::SizeB) << ctrl << Rect(100, 110, 200, 150);
    QTest::newRow("ctrl and shift") << Rect(95, 100, 200, 160) << int(DragState::SizeL)
                                    << int(Qt::ControlModifier | Qt::ShiftModifier) << Rect(95, 100, 205, 160);
    QTest::newRow("move with ctrl") << Rect(110, 100, 210, 160) << int(DragState::Move) << ctrl
                                    << Rect(110, 100, 210, 160);
    QTest::newRow("no ctrl") << Rect(100, 100, 210, 160) << int(DragState::SizeR) << int(Qt::ShiftModifier)
                             << Rect(100, 100, 210, 160);
  }
  void KeepRectangleCentredResizesAboutTheCentre() {
    QFETCH(FloatRect, proposed);
    QFETCH(int, drag);
    QFETCH(int, modifiers);
    QFETCH(FloatRect, expected);
    Form()->KeepRectangleCentred(Rect(100, 100, 200, 160), proposed, DragState(drag),
                                 Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Show(proposed), Show(expected));
  }

  // A picture larger than the view at the view's scale scrolls: bars of the standard width
  // with the range of the picture as shown, and a wheel notch moves it a usable step.
  void ThePictureScrollsAtEveryScale() {
    auto* f = Form();
    ImageView* view = f->ImgView;
    Item("SizeBtn640x480")->trigger();
    const ViewRect whole = view->ViewportRect();
    QVERIFY(640 <= whole.Right && 480 <= whole.Bottom);  // shown whole at 100 %
    QCOMPARE(view->ScrollBarSize(), 1);

    f->ScaleImage1Click();
    QLineEdit* scale = ScaleImage->ScaleCombo->lineEdit();
    scale->selectAll();
    QTest::keyClicks(scale, "200");
    QCOMPARE(view->Scale(), 2.0f);
    QCOMPARE(view->ScrollBarSize(), view->StandardScrollBarSize());
    const ViewRect area = view->ViewportRect();
    QCOMPARE(view->horizontalScrollBar()->maximum(), 1280 - area.Right);
    QCOMPARE(view->verticalScrollBar()->maximum(), 960 - area.Bottom);

    const double top = view->PictureOrigin().y();
    const QPointF over(100, 100);
    QWheelEvent notch(over, Surface()->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Surface(), &notch);
    const int moved = view->verticalScrollBar()->value();
    QVERIFY2(moved >= 30, qPrintable(QString::number(moved)));
    QCOMPARE(view->PictureOrigin().y(), top - moved);

    // Back at 100 % it fits again; a window made too small for it gets the bars back.
    scale->selectAll();
    QTest::keyClicks(scale, "100");
    QCOMPARE(view->Scale(), 1.0f);
    QCOMPARE(view->ScrollBarSize(), 1);
    ScaleImage->hide();
    const QSize size = f->size();
    f->resize(size.width() - (whole.Right - 640) - 100, size.height());
    QCoreApplication::processEvents();
    QCOMPARE(view->ScrollBarSize(), view->StandardScrollBarSize());
    f->resize(size);
    QCoreApplication::processEvents();
    QCOMPARE(view->ScrollBarSize(), 1);
  }

  // Click, then Ctrl-drag the right handle, then drag it without Ctrl.
  void DraggingAHandleResizesTheRectangle() {
    auto* f = Form();
    const QPoint centre = ViewPoint(160, 120);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, centre);
    QVERIFY(dynamic_cast<ZoomLayer*>(f->SelectedLayer));
    QCOMPARE(Show(f->ZoomRect), Show(ViewRect{96, 72, 224, 168}));
    QVERIFY(Near(Vars().PendingMagnification, 3.88137, 5e-6));

    // Right handle 10 pixels further with Ctrl: 20 wider about the centre, (86, 72, 234, 168),
    // which the release brings to 4:3 with mean side 122: 139 x 105 at (90, 68).
    const QPoint handle = ViewPoint(224, 120);
    const QPoint further = ViewPoint(234, 120);
    MoveWith(handle, Qt::ControlModifier);
    QTest::mousePress(Surface(), Qt::LeftButton, Qt::ControlModifier, handle);
    MoveWith(further, Qt::ControlModifier);
    QCOMPARE(Show(f->SelectedLayer->Location()), Show(Rect(86, 72, 234, 168)));
    QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::ControlModifier, further);
    QCOMPARE(Show(f->ZoomRect), Show(ViewRect{90, 68, 229, 173}));

    // Without Ctrl only the right edge moves: (90, 68, 239, 173) -> centre (164.5, 120.5)
    // after rounding w 149, h 105, mean side 127: 145 x 109 at (92, 66).
    const QPoint right = ViewPoint(229, 120);
    const QPoint right10 = ViewPoint(239, 120);
    QTest::mousePress(Surface(), Qt::LeftButton, {}, right);
    QTest::mouseMove(Surface(), right10);
    QCOMPARE(Show(f->SelectedLayer->Location()), Show(Rect(90, 68, 239, 173)));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, right10);
    QCOMPARE(Show(f->ZoomRect), Show(ViewRect{92, 66, 237, 175}));
    // The move cursor over the selected rectangle.
    QTest::mouseMove(Surface(), centre);
    QCOMPARE(Surface()->cursor().shape(), Qt::SizeAllCursor);
  }
};

PALVOR_WINDOW_TEST_MAIN(ViewNavigationTest)
#include "view_navigation_test.moc"
