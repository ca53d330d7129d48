/*
 * Offers a picture width and height in two edits, with a menu of ready-made sizes. A table drives
 * the menu, and its handlers all go through SetSize, which changes only the edits. The size takes
 * effect through ApplyButtonClick.
 */
#include "xy_size_form.h"

#include <QFormLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "draw_fractal.h"
#include "guarded.h"
#include "spin_edit.h"

namespace {

// One menu entry: the action's object name, its visible text and the handler it triggers.
struct Preset {
  const char* name;
  const char* caption;
  void (TXYSize1::*handler)();
};
// The length is fixed: a further preset needs a larger number, while a removed one without a
// smaller number would leave an entry with null pointers that the menu loop would still use.
const Preset Presets[6] = {
    {"N80by60", "80 * 60", &TXYSize1::N80by60Click},       {"N160by120", "160 * 120", &TXYSize1::N160by120Click},
    {"N320by240", "320 * 240", &TXYSize1::N320by240Click}, {"N640by480", "640 * 480", &TXYSize1::N640by480Click},
    {"N800by600", "800 * 600", &TXYSize1::N800by600Click}, {"N1024by768", "1024 * 768", &TXYSize1::N1024by768Click},
};

}  // namespace

TXYSize1::TXYSize1(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("XYSize1");
  setWindowTitle("XY Size");
  resize(186, 124);

  SpinWidth = new SpinEdit(1, MinSide, MaxSide, this);
  SpinWidth->setObjectName("SpinWidth");
  SpinHeight = new SpinEdit(1, MinSide, MaxSide, this);
  SpinHeight->setObjectName("SpinHeight");
  ApplyButton = new QPushButton("Apply", this);
  ApplyButton->setObjectName("ApplyButton");

  auto* form = new QFormLayout(this);
  auto* bar = new QMenuBar(this);
  QMenu* size = bar->addMenu("Size");
  size->setObjectName("Size1");
  for (const Preset& p : Presets) {
    QAction* item = size->addAction(p.caption);
    item->setObjectName(p.name);
    // The handler is copied into the slot, so the slot does not depend on the loop variable.
    connect(item, &QAction::triggered, this, [this, handler = p.handler] { (this->*handler)(); });
  }
  form->setMenuBar(bar);
  form->addRow("Width", SpinWidth);
  form->addRow("Height", SpinHeight);
  form->addRow(ApplyButton);

  connect(ApplyButton, &QPushButton::clicked, this, [this] { Guarded(this, [this] { ApplyButtonClick(); }); });
}

void TXYSize1::SetSize(int width, int height) {
  SpinWidth->setValue(width);
  SpinHeight->setValue(height);
}

void TXYSize1::N80by60Click() { SetSize(80, 60); }
void TXYSize1::N160by120Click() { SetSize(160, 120); }
void TXYSize1::N320by240Click() { SetSize(320, 240); }
void TXYSize1::N640by480Click() { SetSize(640, 480); }
void TXYSize1::N800by600Click() { SetSize(800, 600); }
void TXYSize1::N1024by768Click() { SetSize(1024, 768); }

// Reads the edits at the moment of the call; nothing is cached.
ImageSizeValues TXYSize1::Values() const { return ImageSizeValues{SpinWidth->Value(), SpinHeight->Value()}; }

// The size is not passed along, so the edits must already hold the wanted values.
void TXYSize1::ApplyButtonClick() { ApplyImageSize(); }
