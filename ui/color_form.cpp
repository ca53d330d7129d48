#include "color_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "guarded.h"
#include "recolor.h"
#include "spin_edit.h"
#include "timer.h"
#include "app_windows.h"

namespace {

QSlider* Bar(QWidget* parent, const char* name) {
  auto* bar = new QSlider(Qt::Horizontal, parent);
  bar->setObjectName(name);
  bar->setRange(0, 255);
  bar->setTickInterval(10);
  bar->setTickPosition(QSlider::TicksBelow);
  bar->setCursor(Qt::PointingHandCursor);
  bar->setMinimumWidth(140);
  return bar;
}

FloatSpinEdit* Edit(QWidget* parent, const char* name, int decimals, double step, double maximum) {
  auto* edit = new FloatSpinEdit(decimals, step, 0, maximum, parent);
  edit->setObjectName(name);
  return edit;
}

int RoundedPosition(double value) { return static_cast<int>(std::clamp(std::nearbyint(value), -1e9, 1e9)); }

}  // namespace

TColorForm::TColorForm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("ColorForm");
  setWindowTitle("Color Mixing");
  resize(698, 208);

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

  auto* grid = new QGridLayout(this);
  const char* channels[3] = {"Red", "Green", "Blue"};
  FloatSpinEdit* steps[3] = {RedStep, GrnStep, BluStep};
  FloatSpinEdit* starts[3] = {RedStart, GrnStart, BluStart};
  QSlider* startBars[3] = {RedBar1, GreenBar1, BlueBar1};
  FloatSpinEdit* saturates[3] = {RedSaturate, GrnSaturate, BluSaturate};
  QSlider* saturateBars[3] = {RedBarSaturate, GrnBarSaturate, BluBarSaturate};
  FloatSpinEdit* offsets[3] = {RedOffset, GrnOffset, BluOffset};
  for (int i = 0; i < 3; ++i) {
    int row = i == 0 ? 0 : i + 1;  // the red row has its column labels under it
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

  ColorTimer = new Timer(1000, this);
  connect(ColorTimer, &Timer::Fired, this, [this] { Guarded(this, [this] { ColorTimerTimer(); }); });

  auto restart = [this] { Guarded(this, [this] { RestartDebounce(); }); };
  for (FloatSpinEdit* e : {RedStep, GrnStep, BluStep, RedSaturate, GrnSaturate, BluSaturate, RedOffset, GrnOffset,
                           BluOffset, dFactor3})
    connect(e, &QDoubleSpinBox::valueChanged, this, restart);
  for (int i = 0; i < 3; ++i) {
    FloatSpinEdit* start = starts[i];
    QSlider* startBar = startBars[i];
    QSlider* saturateBar = saturateBars[i];
    FloatSpinEdit* saturate = saturates[i];
    connect(start, &QDoubleSpinBox::valueChanged, this,
            [this, start, startBar] { Guarded(this, [&] { StartChange(start, startBar); }); });
    connect(startBar, &QSlider::valueChanged, this,
            [this, start, startBar] { Guarded(this, [&] { StartBarChange(startBar, start); }); });
    connect(saturateBar, &QSlider::valueChanged, this,
            [this, saturate, saturateBar] { Guarded(this, [&] { SaturateBarChange(saturateBar, saturate); }); });
  }
  CenterOnScreen(this);
}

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
  RedBar1->setValue(RoundedPosition(RedStart->value()));
  GreenBar1->setValue(RoundedPosition(GrnStart->value()));
  BlueBar1->setValue(RoundedPosition(BluStart->value()));
  RedBarSaturate->setValue(RoundedPosition(RedSaturate->value()));
  GrnBarSaturate->setValue(RoundedPosition(GrnSaturate->value()));
  BluBarSaturate->setValue(RoundedPosition(BluSaturate->value()));
}

ColorMixValues TColorForm::Values() const {
  ColorMixValues m;
  m.StepR = RedStep->value();
  m.StepG = GrnStep->value();
  m.StepB = BluStep->value();
  m.StartR = RedStart->value();
  m.StartG = GrnStart->value();
  m.StartB = BluStart->value();
  m.SaturationR = RedSaturate->value();
  m.SaturationG = GrnSaturate->value();
  m.SaturationB = BluSaturate->value();
  m.OffsetR = RedOffset->value();
  m.OffsetG = GrnOffset->value();
  m.OffsetB = BluOffset->value();
  m.Intensity = dFactor3->value();
  return m;
}

void TColorForm::RestartDebounce() {
  DebounceTicks = 0;
  ColorTimer->SetEnabled(true);
}

void TColorForm::StartChange(FloatSpinEdit* edit, QSlider* bar) {
  DebounceTicks = 0;
  bar->setValue(RoundedPosition(edit->value()));
  ColorTimer->SetEnabled(true);
}

void TColorForm::StartBarChange(QSlider* bar, FloatSpinEdit* edit) {
  DebounceTicks = 0;
  edit->setValue(bar->value());
  ColorTimer->SetEnabled(true);
}

void TColorForm::SaturateBarChange(QSlider* bar, FloatSpinEdit* edit) {
  DebounceTicks = 0;
  edit->setValue(bar->value());
  ColorTimer->SetEnabled(true);
}

void TColorForm::ColorTimerTimer() {
  if (DebounceTicks == 0) {
    DebounceTicks = 1;
    return;
  }
  ColorTimer->SetEnabled(false);
  Recolor();
  DebounceTicks = 0;
}
