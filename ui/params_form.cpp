/*
 * Shows the iteration limit and four formula parameters in a small window that stays on top. Fill
 * copies them from the formula variables into the edits, and Values reads the edits back into a
 * separate structure. Apply starts a drawing and hands over no values itself. A parameter added
 * here needs its edit, its line in Fill and its line in Values.
 */
#include "params_form.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <limits>

#include "draw_fractal.h"
#include "guarded.h"
#include "spin_edit.h"

// A tool window and not a dialog: it has no accept or cancel, and its edits keep their contents
// while it is hidden.
TParams1::TParams1(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("Params1");
  setWindowTitle("Parameters");
  resize(256, 232);

  // The iteration limit never goes above what the orbit buffers hold.
  SpinMaxIteration = new SpinEdit(1, std::numeric_limits<int>::min(), MaxIterationLimit, this);
  SpinMaxIteration->setObjectName("SpinMaxIteration");
  SpinPower = new FloatSpinEdit(2, 0.1, 1, 10000, this);
  SpinPower->setObjectName("SpinPower");
  dFactor4 = new FloatSpinEdit(3, 0.02, 0, 10000, this);
  dFactor4->setObjectName("dFactor4");
  dFactor5 = new FloatSpinEdit(3, 0.02, 0, 10000, this);
  dFactor5->setObjectName("dFactor5");
  dStrands = new FloatSpinEdit(3, 0.02, 0, 10000, this);
  dStrands->setObjectName("dStrands");
  SpeedButton1 = new QPushButton("Apply", this);
  SpeedButton1->setObjectName("SpeedButton1");
  SpeedButton1->setFlat(true);

  auto* form = new QFormLayout(this);
  form->addRow("Max Iterations", SpinMaxIteration);
  // A row of one widget spans both columns, so this label acts as a heading for the rows below it.
  form->addRow(new QLabel("Triangle Inequality", this));
  form->addRow("Power Factor", SpinPower);
  form->addRow("Filtering (Factor4)", dFactor4);
  form->addRow("Transform [Factor 5]", dFactor5);
  form->addRow("Strands", dStrands);
  form->addRow(SpeedButton1);

  connect(SpeedButton1, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SpeedButton1Click(); }); });
}

// The edits limit and round what they are given to their own range and decimals, so Values right
// after Fill can differ from v.
void TParams1::Fill(const TFormulaVars& v) {
  SpinMaxIteration->setValue(v.MaxIterations);
  SpinPower->setValue(v.PowerFactor);
  dFactor4->setValue(v.Factor4);
  dFactor5->setValue(v.Factor5);
  dStrands->setValue(v.Strands);
}

// Takes the edits as they stand at the call; the result is a copy that later typing does not
// change.
ParamsWindowValues TParams1::Values() const {
  ParamsWindowValues p;
  p.MaxIterations = SpinMaxIteration->Value();
  p.PowerFactor = SpinPower->Value();
  p.Factor4 = dFactor4->Value();
  p.Factor5 = dFactor5->Value();
  p.Strands = dStrands->Value();
  return p;
}

// Neither Values nor Fill is called here: the click only asks for the drawing.
void TParams1::SpeedButton1Click() { DrawFractal(); }
