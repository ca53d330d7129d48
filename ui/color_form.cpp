/*
 * Lets the user edit the colour values and turns a burst of changes into one delayed recolouring.
 * Each edit and bar is bound to a handler that resets DebounceTicks and enables ColorTimer; the
 * handlers of the start edits and of the bars also copy the value to the partner control.
 * ColorTimerTimer lets one tick pass, then ends the debounce and calls Recolor. Fill loads the
 * controls from the drawing state and Values reads them back. Controls and timer must exist before
 * the handlers are bound, because the handlers use them without a check.
 */
#include "color_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "app_windows.h"
#include "guarded.h"
#include "recolor.h"
#include "spin_edit.h"
#include "timer.h"

namespace {

// The range equals that of the start and saturation edits, so the rounded value of such an edit
// always fits on its bar.
QSlider* Bar(QWidget* parent, const char* name) {
  auto* bar = new QSlider(Qt::Horizontal, parent);
  bar->setObjectName(name);
  bar->setRange(0, 255);
  bar->setTickInterval(10);
  bar->setTickPosition(QSlider::TicksBelow);
  bar->setCursor(Qt::PointingHandCursor);
  bar->setMinimumWidth(110);
  return bar;
}

// The minimum is fixed at 0 for every edit; only decimals, step and maximum differ.
FloatSpinEdit* Edit(QWidget* parent, const char* name, int decimals, double step, double maximum) {
  auto* edit = new FloatSpinEdit(decimals, step, 0, maximum, parent);
  edit->setObjectName(name);
  return edit;
}

// A bar position for an edit's value: the nearest whole number, ties to even (the bar then
// limits it to its range).
int BarPosition(double value) { return static_cast<int>(std::nearbyint(std::clamp(value, -1e9, 1e9))); }

}  // namespace

// CustomizeWindowHint switches off the default title bar controls, so the title and the close
// button have to be asked for by name.
TColorForm::TColorForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("ColorForm");
  setWindowTitle("Color Mixing");

  RedStep = Edit(this, "RedStep", 2, 0.02, 255);
  GrnStep = Edit(this, "GrnStep", 2, 0.02, 255);
  BluStep = Edit(this, "BluStep", 2, 0.02, 255);
  RedStart = Edit(this, "RedStart", 2, 1, 255);
  GrnStart = Edit(this, "GrnStart", 2, 1, 255);
  BluStart = Edit(this, "BluStart", 2, 1, 255);
  RedSaturate = Edit(this, "RedSaturate", 3, 10, 255);
  GrnSaturate = Edit(this, "GrnSaturate", 3, 10, 255);
  BluSaturate = Edit(this, "BluSaturate", 3, 10, 255);
  RedOffset = Edit(this, "RedOffset", 3, 10, 255);
  GrnOffset = Edit(this, "GrnOffset", 3, 10, 255);
  BluOffset = Edit(this, "BluOffset", 3, 10, 255);
  dFactor3 = Edit(this, "dFactor3", 3, 0.01, 10000);
  RedBar1 = Bar(this, "RedBar1");
  GreenBar1 = Bar(this, "GreenBar1");
  BlueBar1 = Bar(this, "BlueBar1");
  RedBarSaturate = Bar(this, "RedBarSaturate");
  GrnBarSaturate = Bar(this, "GrnBarSaturate");
  BluBarSaturate = Bar(this, "BluBarSaturate");

  // One row per channel: step, start, start bar, saturation, saturation bar, offset; the
  // column labels of the first two under the red row, of the last under the blue row.
  auto* grid = new QGridLayout(this);
  const char* channels[3] = {"Red", "Green", "Blue"};
  FloatSpinEdit* steps[3] = {RedStep, GrnStep, BluStep};
  FloatSpinEdit* starts[3] = {RedStart, GrnStart, BluStart};
  QSlider* startBars[3] = {RedBar1, GreenBar1, BlueBar1};
  FloatSpinEdit* saturates[3] = {RedSaturate, GrnSaturate, BluSaturate};
  QSlider* saturateBars[3] = {RedBarSaturate, GrnBarSaturate, BluBarSaturate};
  FloatSpinEdit* offsets[3] = {RedOffset, GrnOffset, BluOffset};
  for (int i = 0; i < 3; ++i) {
    // Red goes to row 0, green to row 2 and blue to row 3. Row 1 stays free for the labels under
    // red, row 4 takes those under blue, and row 5 the intensity.
    const int row = i == 0 ? 0 : i + 1;
    grid->addWidget(new QLabel(channels[i], this), row, 0);
    grid->addWidget(steps[i], row, 1);
    grid->addWidget(starts[i], row, 2);
    grid->addWidget(startBars[i], row, 3);
    grid->addWidget(saturates[i], row, 4);
    grid->addWidget(saturateBars[i], row, 5);
    grid->addWidget(offsets[i], row, 6);
  }
  grid->addWidget(new QLabel("Steps", this), 1, 1);
  grid->addWidget(new QLabel("Start", this), 1, 2);
  grid->addWidget(new QLabel("Saturation", this), 4, 4);
  grid->addWidget(new QLabel("Offset", this), 4, 6);
  grid->addWidget(new QLabel("Intensity", this), 5, 0);
  grid->addWidget(dFactor3, 5, 1);
  resize(698, 208);

  ColorTimer = new Timer(1000, this);
  connect(ColorTimer, &Timer::Fired, this, [this] { Guarded(this, [this] { ColorTimerTimer(); }); });

  // Connects a signal to a handler without arguments: the new value the signal carries is dropped,
  // and the handlers read the controls themselves. The handler pointer is captured by value
  // because it has to outlive this constructor.
  auto bind = [this](auto* control, auto signal, void (TColorForm::*handler)()) {
    connect(control, signal, this, [this, handler] { Guarded(this, [this, handler] { (this->*handler)(); }); });
  };
  // For auto to deduce the type, valueChanged must have a single signature in the class named
  // here.
  const auto edited = &QDoubleSpinBox::valueChanged;
  const auto moved = &QSlider::valueChanged;
  bind(RedStep, edited, &TColorForm::RedStepChange);
  bind(GrnStep, edited, &TColorForm::GrnStepChange);
  bind(BluStep, edited, &TColorForm::BluStepChange);
  bind(RedStart, edited, &TColorForm::RedStartChange);
  bind(GrnStart, edited, &TColorForm::GrnStartChange);
  bind(BluStart, edited, &TColorForm::BluStartChange);
  bind(RedSaturate, edited, &TColorForm::RedSaturateChange);
  bind(GrnSaturate, edited, &TColorForm::GrnSaturateChange);
  bind(BluSaturate, edited, &TColorForm::BluSaturateChange);
  bind(RedOffset, edited, &TColorForm::RedOffsetChange);
  bind(GrnOffset, edited, &TColorForm::GrnOffsetChange);
  bind(BluOffset, edited, &TColorForm::BluOffsetChange);
  bind(dFactor3, edited, &TColorForm::dFactor3Change);
  bind(RedBar1, moved, &TColorForm::RedBar1Change);
  bind(GreenBar1, moved, &TColorForm::GreenBar1Change);
  bind(BlueBar1, moved, &TColorForm::BlueBar1Change);
  bind(RedBarSaturate, moved, &TColorForm::RedBarSaturateChange);
  bind(GrnBarSaturate, moved, &TColorForm::GrnBarSaturateChange);
  bind(BluBarSaturate, moved, &TColorForm::BluBarSaturateChange);
  CenterOnScreen(this);
}

// The changes made here also run the handlers that enable ColorTimer, so a Fill that alters a
// control leaves a recolouring pending until EndDebounce is called or the timer completes it.
void TColorForm::Fill(const TFormulaVars& v) {
  RedStep->setValue(v.ColorStepR);
  GrnStep->setValue(v.ColorStepG);
  BluStep->setValue(v.ColorStepB);
  RedStart->setValue(v.ColorStartR);
  GrnStart->setValue(v.ColorStartG);
  BluStart->setValue(v.ColorStartB);
  RedSaturate->setValue(v.ColorSaturationR);
  GrnSaturate->setValue(v.ColorSaturationG);
  BluSaturate->setValue(v.ColorSaturationB);
  RedOffset->setValue(v.ColorOffsetR);
  GrnOffset->setValue(v.ColorOffsetG);
  BluOffset->setValue(v.ColorOffsetB);
  dFactor3->setValue(v.Intensity);
  // The bars come after all the edits and read the edit, not v, so they follow the value as the
  // edit rounded and limited it. Ties go to the even neighbour: 12.5 puts the bar at 12 and 13.5
  // puts it at 14.
  RedBar1->setValue(BarPosition(RedStart->value()));
  GreenBar1->setValue(BarPosition(GrnStart->value()));
  BlueBar1->setValue(BarPosition(BluStart->value()));
  // Setting a saturation edit does not move its bar, unlike a start edit, so without these three
  // lines the saturation bars would keep their old positions.
  RedBarSaturate->setValue(BarPosition(RedSaturate->value()));
  GrnBarSaturate->setValue(BarPosition(GrnSaturate->value()));
  BluBarSaturate->setValue(BarPosition(BluSaturate->value()));
}

// Although the method is const, reading through Value() can complete a number still being typed,
// and the change handlers may then run in the middle of this call. EndDebounce calls it for just
// that effect.
ColorMixValues TColorForm::Values() const {
  ColorMixValues m;
  m.StepR = RedStep->Value();
  m.StepG = GrnStep->Value();
  m.StepB = BluStep->Value();
  m.StartR = RedStart->Value();
  m.StartG = GrnStart->Value();
  m.StartB = BluStart->Value();
  m.SaturationR = RedSaturate->Value();
  m.SaturationG = GrnSaturate->Value();
  m.SaturationB = BluSaturate->Value();
  m.OffsetR = RedOffset->Value();
  m.OffsetG = GrnOffset->Value();
  m.OffsetB = BluOffset->Value();
  m.Intensity = dFactor3->Value();
  return m;
}

// Enabling the running timer does not restart it: the recolouring comes at its second tick
// after the last change, one to two seconds later.
void TColorForm::RestartDebounce() {
  // Suppose a change comes 0.9 s after a tick of the running timer. The tick 0.1 s later sets the
  // count to 1, and the one after it recolours, 1.1 s after the change. If the timer was stopped,
  // the wait is the full two seconds.
  DebounceTicks = 0;
  ColorTimer->SetEnabled(true);
}

void TColorForm::StartChange(FloatSpinEdit* edit, QSlider* bar) {
  DebounceTicks = 0;
  // Moving the bar runs BarChange, which writes to this edit in turn. The exchange ends because a
  // slider set to the position it already has reports no change.
  bar->setValue(BarPosition(edit->value()));
  ColorTimer->SetEnabled(true);
}

// The edit may be in the middle of being typed: when it already holds the bar's position it
// is left as it is.
void TColorForm::BarChange(QSlider* bar, FloatSpinEdit* edit) {
  DebounceTicks = 0;
  edit->SetValue(bar->value());
  ColorTimer->SetEnabled(true);
}

void TColorForm::RedStepChange() { RestartDebounce(); }
void TColorForm::GrnStepChange() { RestartDebounce(); }
void TColorForm::BluStepChange() { RestartDebounce(); }
// The saturation edits do not write to their bars: after typing 80.5 the bar stays where it was
// until the user or Fill moves it.
void TColorForm::RedSaturateChange() { RestartDebounce(); }
void TColorForm::GrnSaturateChange() { RestartDebounce(); }
void TColorForm::BluSaturateChange() { RestartDebounce(); }
void TColorForm::RedOffsetChange() { RestartDebounce(); }
void TColorForm::GrnOffsetChange() { RestartDebounce(); }
void TColorForm::BluOffsetChange() { RestartDebounce(); }
void TColorForm::dFactor3Change() { RestartDebounce(); }

void TColorForm::RedStartChange() { StartChange(RedStart, RedBar1); }
void TColorForm::GrnStartChange() { StartChange(GrnStart, GreenBar1); }
void TColorForm::BluStartChange() { StartChange(BluStart, BlueBar1); }

void TColorForm::RedBar1Change() { BarChange(RedBar1, RedStart); }
void TColorForm::GreenBar1Change() { BarChange(GreenBar1, GrnStart); }
void TColorForm::BlueBar1Change() { BarChange(BlueBar1, BluStart); }

void TColorForm::RedBarSaturateChange() { BarChange(RedBarSaturate, RedSaturate); }
void TColorForm::GrnBarSaturateChange() { BarChange(GrnBarSaturate, GrnSaturate); }
void TColorForm::BluBarSaturateChange() { BarChange(BluBarSaturate, BluSaturate); }

void TColorForm::ColorTimerTimer() {
  // A count of 0 means that a change came since the last tick, so less than a full interval may
  // have passed. This tick only marks the count, and any further change sets it back to 0.
  if (DebounceTicks == 0) {
    DebounceTicks = 1;
    return;
  }
  // The timer has to stop here: with the count left at 1, every later tick would recolour again.
  EndDebounce();
  Recolor();
}

void TColorForm::EndDebounce() {
  // Any typing in an edit ends before the timer is disabled: the changes this reports (a
  // number typed past the range limited to it, a start bar following its edit) come while the
  // timer still runs, so they schedule no second recolouring.
  Values();
  ColorTimer->SetEnabled(false);
  // Back to 0, so that the next change is again followed by one tick that only counts.
  DebounceTicks = 0;
}
