// The colour mixing window: per channel a step, a start, a saturation and an offset, and the
// intensity. The recolouring takes its values while it is visible; its debounce timer
// recolours one to two seconds after the last change.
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

  FloatSpinEdit *RedStep = nullptr, *GrnStep = nullptr, *BluStep = nullptr;
  FloatSpinEdit *RedStart = nullptr, *GrnStart = nullptr, *BluStart = nullptr;
  FloatSpinEdit *RedSaturate = nullptr, *GrnSaturate = nullptr, *BluSaturate = nullptr;
  FloatSpinEdit *RedOffset = nullptr, *GrnOffset = nullptr, *BluOffset = nullptr;
  FloatSpinEdit* dFactor3 = nullptr;
  QSlider *RedBar1 = nullptr, *GreenBar1 = nullptr, *BlueBar1 = nullptr;
  QSlider *RedBarSaturate = nullptr, *GrnBarSaturate = nullptr, *BluBarSaturate = nullptr;
  Timer* ColorTimer = nullptr;
  int32_t DebounceTicks = 0;

  // The edits and bars from the drawing state (each change mirrors and restarts the debounce).
  void Fill(const TFormulaVars& v);
  ColorMixValues Values() const;

  void RestartDebounce();
  void StartChange(FloatSpinEdit* edit, QSlider* bar);
  void StartBarChange(QSlider* bar, FloatSpinEdit* edit);
  void SaturateBarChange(QSlider* bar, FloatSpinEdit* edit);
  void ColorTimerTimer();
};
