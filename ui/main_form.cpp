#include "main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "app_windows.h"
#include "color_form.h"
#include "engine_globals.h"
#include "fp_faults.h"
#include "guarded.h"
#include "hints.h"
#include "list_form.h"
#include "message_box.h"
#include "params_form.h"
#include "spin_edit.h"
#include "timer.h"
#include "xy_size_form.h"

namespace {

constexpr int FormWidth = 855;
constexpr int FormHeight = 632;

// The checkerboard behind the picture: 8 x 8 cells, $FF404060 where the cell's column and row
// have the same parity, $00000000 (black on the screen) elsewhere.
QBrush CheckerboardBrush() {
  QImage tile(16, 16, QImage::Format_RGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) tile.setPixel(x, y, ((x / 8) % 2 == (y / 8) % 2) ? 0xFF404060u : 0xFF000000u);
  return QBrush(tile);
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("MainForm");
  HelpFolder = QCoreApplication::applicationDirPath();
  setWindowTitle("Palvor");
  SetHint(this, "Palvor");
  resize(FormWidth, FormHeight);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    move(area.center() - QPoint(FormWidth / 2, FormHeight / 2));
  }

  ImgView = new ImageView(this);
  ImgView->setObjectName("ImgView");
  ImgView->viewport()->setCursor(Qt::CrossCursor);
  setCentralWidget(ImgView);
  connect(ImgView, &ImageView::MouseMoved, this, [this](QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    RunCommand([this, at] { ImgViewMouseMove(at.x(), at.y()); });
  });
  ConnectViewNavigation();
  connect(ImgView, &ImageView::Resized, this, [this] { RunCommand([this] { FitScrollBars(); }); });

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(true);
  setStatusBar(StatusBar1);

  CreateMenus();
  CreatePopupMenu();
  CreateTransformationToolbar();
  CreateSideToolbar();
  CreateTimers();
  ConnectLayerCommands();
  FormCreate();
}

TMainForm::~TMainForm() {
  if (Window == this) AttachWindow(nullptr, nullptr);
  if (hints_) qApp->removeEventFilter(hints_);
}

void TMainForm::FormCreate() {
  // The view's first paint stage becomes the checkerboard.
  ImgView->BackgroundPainter = [this](QPainter& p, const QRect& area) { ImgViewPaintStage(p, area); };

  SetTitle("NEW");

  hints_ = new HintRouter(this);
  qApp->installEventFilter(hints_);
  connect(hints_, &HintRouter::HintChanged, this, &TMainForm::HintToStatusBar);

  // Defaults. The record's own (colours, size, formula, render method, ...) are those of a
  // fresh state.
  State = TMainState();
  AttachWindow(&State, this);
  JpegQualitySetting = 85;
  JpegProgressive = -1;
  JuliaPickPending = -1;
  DetailsSpinEdit->setValue(State.FormulaVars.MaxIterations);
  IntensityRxSpinEdit->setValue(State.FormulaVars.Intensity);
  SetTitle("NEW");

  MagnMagnification->setEnabled(false);
}

void TMainForm::ImgViewPaintStage(QPainter& painter, const QRect& area) {
  static const QBrush brush = CheckerboardBrush();
  painter.setBrushOrigin(0, 0);
  painter.fillRect(area, brush);
}

void TMainForm::RunCommand(const std::function<void()>& command) { Guarded(this, command); }

// --- WindowLink. Qt's own work must not leave floating-point flags raised behind the engine.

// Both also deliver the posted events (repaint requests among them) themselves. A drawing
// can run inside a posted event (a timer tick held through a wait or a dialog fires through
// one), and there Qt's GLib event loop delivers no posted event in processEvents() until a
// new one is posted: a repaint requested just before the drawing began would wait for its
// end, and with it every later repaint of that window.
void TMainForm::ProcessMessages() {
  FaultShield shield;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents();
}

void TMainForm::ProcessMessagesButInput() {
  FaultShield shield;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  QCoreApplication::sendPostedEvents();
}

void TMainForm::SetStatusText(const std::string& text) {
  FaultShield shield;
  StatusBar1->showMessage(QString::fromStdString(text));
}

QString TMainForm::StatusText() const { return StatusBar1->currentMessage(); }

void TMainForm::SetAbortEnabled(bool enabled) { AbortButton->setEnabled(enabled); }

void TMainForm::SetProgressTimer(bool on) { Timer3UpdateFractal->SetEnabled(on); }

void TMainForm::RepaintView() {
  FaultShield shield;
  ImgView->Repaint();
}

Bitmap32& TMainForm::ViewBitmap() { return ImgView->Bitmap(); }

void TMainForm::RebuildBitmap() {
  FaultShield shield;
  // A blank picture of the picture size in the background colour, layers gone, scale 1.
  NewBlankImage(State.FormulaVars.PicWidth, State.FormulaVars.PicHeight, State.BackgroundColor);
}

void TMainForm::ClearZoomRectangle() {
  FaultShield shield;
  mnDeleteClick();
}

void TMainForm::SelectNoLayer() {
  FaultShield shield;
  SelectLayer(nullptr);
}

void TMainForm::ShowMessage(const std::string& text, const std::string& title) {
  ShowMessageOver(this, QString::fromStdString(text), QString::fromStdString(title));
}

void TMainForm::ShowMessageOver(QWidget* over, const QString& text, const QString& title) {
  FaultShield shield;
  ShowMessageBox(over, text, title);
}

std::string TMainForm::Title() const { return QCoreApplication::applicationName().toStdString(); }

void TMainForm::SetTitle(const std::string& title) {
  QCoreApplication::setApplicationName(QString::fromStdString(title));
}

std::string TMainForm::Caption() const { return windowTitle().toStdString(); }

void TMainForm::SetCaption(const std::string& caption) {
  FaultShield shield;
  setWindowTitle(QString::fromStdString(caption));
}

std::optional<ParamsWindowValues> TMainForm::VisibleParamsValues() const {
  if (!Params1 || !Params1->isVisible()) return std::nullopt;
  return Params1->Values();
}

std::optional<ImageSizeValues> TMainForm::VisibleImageSizeValues() const {
  if (!XYSize1 || !XYSize1->isVisible()) return std::nullopt;
  return XYSize1->Values();
}

std::optional<ColorMixValues> TMainForm::VisibleColorMixValues() const {
  if (!ColorForm || !ColorForm->isVisible()) return std::nullopt;
  return ColorForm->Values();
}

void TMainForm::SetDetailsSpinEdit(int32_t maxIterations) {
  FaultShield shield;
  DetailsSpinEdit->setValue(maxIterations);
}

void TMainForm::SetIntensitySpinEdit(double intensity) {
  FaultShield shield;
  IntensityRxSpinEdit->setValue(intensity);
}

void TMainForm::HideFormulaList() {
  FaultShield shield;
  if (ListForm) ListForm->hide();
}
