/*
 * Builds a tool window whose controls are themselves the store of the magnifier settings. Moving a
 * slider copies no value anywhere; it only makes the main window's picture repaint.
 */
#include "form_magn.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QSlider>

#include "app_windows.h"
#include "main_form.h"

TFormMagn::TFormMagn(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("FormMagn");
  setWindowTitle("Mangnifier Properties");
  MagnOpacity = new QSlider(Qt::Horizontal, this);
  MagnOpacity->setObjectName("MagnOpacity");
  MagnOpacity->setRange(0, 255);
  // Both sliders get their starting values before they are connected, so creating the window
  // causes no repaint.
  MagnOpacity->setValue(255);
  MagnRotation = new QSlider(Qt::Horizontal, this);
  MagnRotation->setObjectName("MagnRotation");
  MagnRotation->setRange(-180, 180);
  MagnRotation->setValue(0);
  MagnInterpolate = new QCheckBox("Interpolated", this);
  MagnInterpolate->setObjectName("MagnInterpolate");
  auto* form = new QFormLayout(this);
  form->addRow("Opacity:", MagnOpacity);
  form->addRow("Rotation:", MagnRotation);
  form->addRow(MagnInterpolate);
  connect(MagnOpacity, &QSlider::valueChanged, this, [this] { MagnOpacityChange(); });
  connect(MagnRotation, &QSlider::valueChanged, this, [this] { MagnRotationChange(); });
}

namespace {
void RepaintPicture() {
  // The main window is checked for null, but ImgView is used as it is and must exist whenever
  // MainForm is set.
  if (MainForm) MainForm->ImgView->Repaint();
}
}  // namespace

void TFormMagn::MagnOpacityChange() { RepaintPicture(); }
void TFormMagn::MagnRotationChange() { RepaintPicture(); }
