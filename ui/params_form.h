// The parameters window: the iteration limit and the four numbers of the render methods and
// transforms. Every drawing takes its values while it is visible; "Apply" draws.
#pragma once

#include <QWidget>

#include "formula_record.h"
#include "window_link.h"

class FloatSpinEdit;
class QPushButton;
class SpinEdit;

class TParams1 : public QWidget {
  Q_OBJECT

 public:
  explicit TParams1(QWidget* parent = nullptr);

  SpinEdit* SpinMaxIteration = nullptr;
  FloatSpinEdit* SpinPower = nullptr;
  FloatSpinEdit* dFactor4 = nullptr;
  FloatSpinEdit* dFactor5 = nullptr;
  FloatSpinEdit* dStrands = nullptr;
  QPushButton* SpeedButton1 = nullptr;

  void Fill(const TFormulaVars& v);
  ParamsWindowValues Values() const;
  void SpeedButton1Click();
};
