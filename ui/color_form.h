// The colour mixing window: per channel a step, a start, a saturation and an offset, and the
// intensity. It never writes the drawing state itself: the recolouring takes its values while
// it is visible, and its debounce timer recolours one to two seconds after the last change.
//
// Every edit and bar reports a change whenever the value it shows changes, also when the
// program sets it; the mirroring between the start edits and their bars, and from the
// saturation bars to their edits, runs on those reports.
#pragma once

#include <QWidget>
#include <cstdint>

#include "formula_record.h"
#include "window_link.h"

class FloatSpinEdit;
class QSlider;
class Timer;

class TColorForm : public QWidget {
  Q_OBJECT

 public:
  explicit TColorForm(QWidget* parent = nullptr);

  // Edits: steps and starts show 2 decimals, saturations, offsets and the intensity 3; all
  // from 0 (to 255, the intensity to 10000). A value set is rounded to the decimals shown.
  FloatSpinEdit *RedStep = nullptr, *GrnStep = nullptr, *BluStep = nullptr;
  FloatSpinEdit *RedStart = nullptr, *GrnStart = nullptr, *BluStart = nullptr;
  FloatSpinEdit *RedSaturate = nullptr, *GrnSaturate = nullptr, *BluSaturate = nullptr;
  FloatSpinEdit *RedOffset = nullptr, *GrnOffset = nullptr, *BluOffset = nullptr;
  FloatSpinEdit* dFactor3 = nullptr;
  // Track bars 0 .. 255: the start bars mirror the start edits both ways, the saturation
  // bars write into their edits only.
  QSlider *RedBar1 = nullptr, *GreenBar1 = nullptr, *BlueBar1 = nullptr;
  QSlider *RedBarSaturate = nullptr, *GrnBarSaturate = nullptr, *BluBarSaturate = nullptr;
  Timer* ColorTimer = nullptr;  // 1000 ms, disabled at creation
  int32_t DebounceTicks = 0;    // ticks since the last change, 0 or 1

  // The edits from the drawing state, then the bars from the edits (rounded, ties to even).
  // Each setting that changes a control runs its change handler, mirroring included.
  void Fill(const TFormulaVars& v);
  // The thirteen values as the edits show them.
  ColorMixValues Values() const;

  // Change handlers.
  void RedStepChange();
  void GrnStepChange();
  void BluStepChange();
  void RedSaturateChange();
  void GrnSaturateChange();
  void BluSaturateChange();
  void RedOffsetChange();
  void GrnOffsetChange();
  void BluOffsetChange();
  void dFactor3Change();
  void RedStartChange();
  void GrnStartChange();
  void BluStartChange();
  void RedBar1Change();
  void GreenBar1Change();
  void BlueBar1Change();
  void RedBarSaturateChange();
  void GrnBarSaturateChange();
  void BluBarSaturateChange();
  // The debounce step: the first tick after a change only counts, the second recolours.
  void ColorTimerTimer();
  // Ends the debounce without recolouring (a typing in progress completed first); the
  // recolouring's values are then taken or dropped by the caller.
  void EndDebounce();

 private:
  void RestartDebounce();
  void StartChange(FloatSpinEdit* edit, QSlider* bar);
  void BarChange(QSlider* bar, FloatSpinEdit* edit);
};
