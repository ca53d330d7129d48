#include "xy_size_form.h"

#include <QFormLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "draw_fractal.h"
#include "guarded.h"
#include "spin_edit.h"

namespace {

struct Preset {
  const char* name;
  const char* caption;
  int width, height;
};
const Preset Presets[6] = {
    {"N80by60", "80 * 60", 80, 60},       {"N160by120", "160 * 120", 160, 120},
    {"N320by240", "320 * 240", 320, 240}, {"N640by480", "640 * 480", 640, 480},
    {"N800by600", "800 * 600", 800, 600}, {"N1024by768", "1024 * 768", 1024, 768},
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
    int w = p.width, h = p.height;
    connect(item, &QAction::triggered, this, [this, w, h] { SetSize(w, h); });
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

ImageSizeValues TXYSize1::Values() const { return ImageSizeValues{SpinWidth->value(), SpinHeight->value()}; }

void TXYSize1::ApplyButtonClick() { ApplyImageSize(); }
