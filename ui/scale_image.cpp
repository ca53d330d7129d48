/*
 * Shows a small tool window with an editable scale list and an interpolation check box. It applies
 * nothing itself: each change is passed to the main window as a command.
 */
#include "scale_image.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

#include "app_windows.h"
#include "main_form.h"

TScaleImage::TScaleImage(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("ScaleImage");
  setWindowTitle("Image Properties");
  ScaleCombo = new QComboBox(this);
  ScaleCombo->setObjectName("ScaleCombo");
  ScaleCombo->setEditable(true);
  // A typed scale only sets the view's scale; it never becomes an item of the list.
  ScaleCombo->setInsertPolicy(QComboBox::NoInsert);
  // The leading spaces are part of the item text, so whoever reads the combo's text has to cope
  // with them.
  ScaleCombo->addItems({"    25%", "    50%", "    75%", "  100%", "  200%", "  300%", "  400%", "  800%", "1600%"});
  ScaleCombo->setMaxVisibleItems(9);
  ScaleCombo->setEditText("100%");
  ImageInterpolate = new QCheckBox("Interpolated", this);
  ImageInterpolate->setObjectName("ImageInterpolate");
  auto* form = new QFormLayout(this);
  form->addRow("Scale:", ScaleCombo);
  form->addRow(ImageInterpolate);

  // Connected only after the list and the initial "100%" are set, so that filling the window sends
  // no command.
  connect(ScaleCombo, &QComboBox::editTextChanged, this, [this] { ScaleComboChange(); });
  connect(ImageInterpolate, &QCheckBox::toggled, this, [this] { ImageInterpolateClick(); });
}

void TScaleImage::ScaleComboChange() {
  // A change made while there is no main window is dropped.
  if (MainForm) MainForm->RunCommand([] { MainForm->ScaleComboChange(); });
}

void TScaleImage::ImageInterpolateClick() {
  if (MainForm) MainForm->RunCommand([] { MainForm->ImageInterpolateClick(); });
}
