// The commands of the menus and toolbars: each sets one field of the drawing state and draws
// or recolours, or shows or hides a tool window.
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QToolBar>
#include <QToolButton>

#include "about_box.h"
#include "hints.h"
#include "app_windows.h"
#include "browser.h"
#include "color_form.h"
#include "draw_fractal.h"
#include "form_magn.h"
#include "jpg_unit.h"
#include "list_form.h"
#include "main_form.h"
#include "params_form.h"
#include "recolor.h"
#include "scale_image.h"
#include "timer.h"
#include "xy_size_form.h"

namespace {

// A tool window's command: it hides the window when it is visible; otherwise it fills the
// window from the drawing state and then shows it on top.
void ToggleToolWindow(QWidget* window, const std::function<void()>& fill = {}) {
  if (window->isVisible()) {
    window->hide();
    return;
  }
  if (fill) fill();
  window->show();
  window->raise();
}

}  // namespace

void TMainForm::RenderClick(int method) {
  State.FormulaVars.RenderMethod = method;
  DrawFractal();
}

void TMainForm::BlendClick(int method) {
  State.FormulaVars.BlendMethod = method;
  Recolor();
}

void TMainForm::RGBClick(int order) {
  State.FormulaVars.ChannelOrder = order;
  Recolor();
}

void TMainForm::TransformClick(int method) {
  State.TransformMethod = method;
  DrawFractal();
}

void TMainForm::RotateClick(int rotation) {
  State.Rotation = rotation;
  DrawFractal();
}

void TMainForm::SizeClick(int width, int height) {
  State.FormulaVars.PicWidth = width;
  State.FormulaVars.PicHeight = height;
  if (XYSize1) XYSize1->SetSize(width, height);  // also while that window is hidden
  ApplyImageSize();
}

void TMainForm::Draw1Click() { DrawFractal(); }

void TMainForm::ResetButtonClick() { ResetAndDraw(); }

void TMainForm::InsideOut1Click() {
  State.FormulaVars.InsideOut = State.FormulaVars.InsideOut == 0 ? 1 : 0;
  DrawFractal();
}

void TMainForm::StopDrawing1Click() { State.DrawIdle = -1; }

void TMainForm::AbortButtonClick() {
  State.DrawIdle = -1;
  State.Busy = 0;
}

void TMainForm::Formulas1Click() {
  ToggleToolWindow(ListForm, [this] { ListForm->UpdateListView(State.FormulaVars); });
}

void TMainForm::Parameters1Click() {
  ToggleToolWindow(Params1, [this] { Params1->Fill(State.FormulaVars); });
}

void TMainForm::Colors1Click() {
  ToggleToolWindow(ColorForm, [this] {
    ColorForm->Fill(State.FormulaVars);
    ColorForm->ColorTimer->SetEnabled(true);
  });
}

void TMainForm::XYSizeMenuClick() {
  ToggleToolWindow(XYSize1, [this] { XYSize1->SetSize(State.FormulaVars.PicWidth, State.FormulaVars.PicHeight); });
}

void TMainForm::JPEGOptions1Click() {
  if (JPGUnit->isVisible()) {
    JPGUnit->hide();
    return;
  }
  JPGUnit->show();
  JPGUnit->Fill(JpegQualitySetting, JpegProgressive != 0);
}

void TMainForm::ScaleImage1Click() { ToggleToolWindow(ScaleImage); }

void TMainForm::ZoomMagnificationClick() { ToggleToolWindow(FormMagn); }

void TMainForm::TransformationToolbar1Click() { Transformation->setVisible(!Transformation->isVisible()); }

void TMainForm::TopToolbar2Click() { TopToolbar1->setVisible(!TopToolbar1->isVisible()); }

void TMainForm::About1Click() { ToggleToolWindow(AboutBox); }

void TMainForm::Help2Click(QWidget* messageParent) {
  QWidget* const over = messageParent ? messageParent : this;
  // The help page beside the program. It is handed to the browser as one address, so no
  // character of the path can change what is started.
  QString path = HelpFolder + "/help/index.html";
  if (!QFileInfo::exists(path)) {
    ShowMessageOver(over, "file does not exist: " + path);
    return;
  }
  // Without a browser launcher on the desktop nothing would show: say where the page is.
  if (!OpenLocalFileInBrowser(path)) ShowMessageOver(over, "Unable to open a web browser. The help page is " + path);
}

void TMainForm::JuliaButtonClick() {
  TFormulaVars& v = State.FormulaVars;
  if (v.JuliaMode == 0) {
    v.JuliaMode = 1;
    v.JuliaTaken = 0;
    JuliaPickPending = 0;
    ClearZoomRectangle();
  } else {
    v.JuliaMode = 0;
    v.JuliaTaken = 0;
    JuliaPickPending = -1;
    JuliaButton->setText("J");
    SetHint(JuliaButton, "Julia Mode", true);
    ResetView();
    DrawFractal();
  }
}

void TMainForm::MagnChange() { ImgView->Repaint(); }
