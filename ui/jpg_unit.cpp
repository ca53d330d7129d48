/*
 * Edits two JPEG settings that the main form holds, in a small stay-on-top tool window. Fill
 * copies the current settings into the controls, and OKClick copies them back and hides the
 * window, so hiding it by any other route leaves the main form's settings unchanged.
 */
#include "jpg_unit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app_windows.h"
#include "main_form.h"
#include "spin_edit.h"

TJPGUnit::TJPGUnit(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("JPGUnit");
  setWindowTitle("JPEG Parameters");
  ProgressiveBox = new QCheckBox("Progressive", this);
  ProgressiveBox->setObjectName("ProgressiveBox");
  JpegQuality = new SpinEdit(1, 1, 100, this);
  JpegQuality->setObjectName("JpegQuality");
  JpegQuality->setValue(1);
  OK = new QPushButton("OK", this);
  OK->setObjectName("OK");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ProgressiveBox);
  layout->addWidget(new QLabel("JPEG Compression Quality", this));
  layout->addWidget(JpegQuality);
  layout->addWidget(new QLabel("1 = Low, 100 = High quality", this));
  layout->addWidget(OK);
  connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
}

void TJPGUnit::Fill(int quality, bool progressive) {
  JpegQuality->setValue(quality);
  ProgressiveBox->setChecked(progressive);
}

void TJPGUnit::OKClick() {
  MainForm->JpegQualitySetting = JpegQuality->Value();
  // The flag is an integer, -1 for on and 0 for off; the form's readers compare it with zero.
  MainForm->JpegProgressive = ProgressiveBox->isChecked() ? -1 : 0;
  hide();
}
