// Start-up, the five timers, the status bar's writers and closing.
#include <QCloseEvent>
#include <QStatusBar>
#include <cstdint>
#include <string>

#include "about_box.h"
#include "app_windows.h"
#include "binding.h"
#include "draw_fractal.h"
#include "main_form.h"
#include "recolor.h"
#include "spin_edit.h"
#include "start_or_load.h"
#include "timer.h"

namespace {

constexpr int32_t DefaultMaxIterations = 32;

}  // namespace

void TMainForm::CreateTimers() {
  Timer1 = new Timer(500, this);
  // The end of the splash runs no command: it comes on time also while a command waits, so
  // the splash (a window kept on top) never stays over a message box of the start-up.
  Timer2 = new Timer(1000, this, Timer::WhileHeld::Fire);
  Timer3UpdateFractal = new Timer(1000, this);
  Timer4 = new Timer(2000, this);
  Timer5 = new Timer(2000, this);
  Timer1->setObjectName("Timer1");
  Timer2->setObjectName("Timer2");
  Timer3UpdateFractal->setObjectName("Timer3UpdateFractal");
  Timer4->setObjectName("Timer4");
  Timer5->setObjectName("Timer5");
  connect(Timer1, &Timer::Fired, this, [this] { RunCommand([this] { Timer1Timer(); }); });
  connect(Timer2, &Timer::Fired, this, [this] { RunCommand([this] { Timer2Timer(); }); });
  connect(Timer3UpdateFractal, &Timer::Fired, this, [this] { RunCommand([this] { Timer3UpdateFractalTimer(); }); });
  connect(Timer4, &Timer::Fired, this, [this] { RunCommand([this] { Timer4Timer(); }); });
  connect(Timer5, &Timer::Fired, this, [this] { RunCommand([this] { Timer5Timer(); }); });
  // Enabled from the window's creation: the start and the end of the splash.
  Timer1->SetEnabled(true);
  Timer2->SetEnabled(true);
}

void TMainForm::Timer1Timer() {
  if (Timer2->Enabled() && AboutBox) AboutBox->ShowSplash();
  Timer1->SetEnabled(false);
  StartOrLoad();
}

void TMainForm::Timer2Timer() {
  Timer2->SetEnabled(false);
  if (AboutBox) AboutBox->hide();
}

void TMainForm::Timer3UpdateFractalTimer() {
  ImgView->Repaint();
  if (State.Busy != 0) SetStatusText("Busy... " + std::to_string(State.PercentLeft));
}

void TMainForm::DetailsSpinEditChange() { Timer4->SetEnabled(true); }

void TMainForm::Timer4Timer() {
  TakeTypedLimit();
  DrawFractal();
}

void TMainForm::TakeTypedLimit() {
  // The limit the edit's text gives as Enter would give it (a number past the edit's range,
  // however long, is limited to it, so it never exceeds the orbit buffers), 32 when the text is
  // no number; the edit then shows it. Taken before the timer is disabled: the change that
  // showing it reports comes while the timer still runs and schedules no second drawing.
  if (!DetailsSpinEdit->ShowsNumber()) DetailsSpinEdit->setValue(DefaultMaxIterations);
  State.FormulaVars.MaxIterations = DetailsSpinEdit->Value();
  Timer4->SetEnabled(false);
}

void TMainForm::IntensityRxSpinEditChange() {
  // Nothing is scheduled while a drawing runs or before the first one has ended.
  if (State.Busy == 0 && State.DrawingDone != 0) Timer5->SetEnabled(true);
}

void TMainForm::Timer5Timer() {
  TakeTypedIntensity();
  Recolor();
}

void TMainForm::TakeTypedIntensity() {
  // Taken before the timer is disabled: the edit's report of a typed text it completes comes
  // while the timer still runs and schedules no second recolouring.
  State.FormulaVars.Intensity = IntensityRxSpinEdit->Value();
  Timer5->SetEnabled(false);
}

void TMainForm::HintToStatusBar(const QString& hint) { StatusBar1->showMessage(hint); }

void TMainForm::FormClose() {
  if (State.DrawIdle != 0 && State.Busy == 0) {
    Timer1->SetEnabled(false);
    Timer2->SetEnabled(false);
    Timer3UpdateFractal->SetEnabled(false);
    if (State.FormulaVars.LibraryHandle != nullptr) FreeFormulaLibrary(&State.FormulaVars);
    SelectLayer(nullptr);
    Rubberband = nullptr;
  } else {
    // A drawing runs (or a parameter file is being read): it stops before its next pixel,
    // and the program ends once it has returned.
    State.DrawIdle = -1;
  }
}

void TMainForm::closeEvent(QCloseEvent* event) {
  RunCommand([this] { FormClose(); });
  event->accept();
  emit Closed();
}

void TMainForm::Exit1Click() { close(); }
