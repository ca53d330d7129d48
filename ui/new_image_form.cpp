/*
 * Asks for the width, height and background colour of a blank picture. The constructor builds the
 * controls, and the Select button opens a colour dialog whose accepted result goes through
 * SetPanelColor, which keeps the stored colour and the visible panel equal. OK and Cancel only end
 * the dialog with their result; the sizes and the colour stay in the form for the caller to read.
 */
#include "new_image_form.h"

#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "app_windows.h"
#include "run_modal.h"

TNewImageForm::TNewImageForm(QWidget* parent) : QDialog(parent) {
  setObjectName("NewImageForm");
  setWindowTitle("New Image");
  setModal(true);
  ImageWidth = new QSpinBox(this);
  ImageWidth->setObjectName("ImageWidth");
  // The range comes before the value because a new QSpinBox ends at 99: setting 320 first would
  // leave 99.
  ImageWidth->setRange(1, 2000);
  ImageWidth->setValue(320);
  ImageHeight = new QSpinBox(this);
  ImageHeight->setObjectName("ImageHeight");
  ImageHeight->setRange(1, 2000);
  ImageHeight->setValue(240);
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Sunken);
  // Without this the frame would not paint its own background, and the palette colour set by
  // SetPanelColor would not show.
  Panel1->setAutoFillBackground(true);
  Panel1->setMinimumSize(60, 22);
  // Needs Panel1 to exist already, as it changes the panel's palette.
  SetPanelColor(Qt::white);
  Button1 = new QPushButton("Select", this);
  Button1->setObjectName("Button1");
  Button1->setFocusPolicy(Qt::ClickFocus);  // skipped by the Tab key
  Button2 = new QPushButton("OK", this);
  Button2->setObjectName("Button2");
  // Enter accepts the dialog while no other button has taken over as default.
  Button2->setDefault(true);
  Button3 = new QPushButton("Cancel", this);
  Button3->setObjectName("Button3");

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Width:", this), 0, 0);
  grid->addWidget(ImageWidth, 0, 1);
  grid->addWidget(new QLabel("pixels", this), 0, 2);
  grid->addWidget(new QLabel("Height:", this), 1, 0);
  grid->addWidget(ImageHeight, 1, 1);
  grid->addWidget(new QLabel("pixels", this), 1, 2);
  grid->addWidget(new QLabel("Background Color:", this), 2, 0);
  grid->addWidget(Panel1, 2, 1);
  grid->addWidget(Button1, 2, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button2);
  buttons->addWidget(Button3);
  grid->addLayout(buttons, 3, 0, 1, 3);

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
  // The size is settled first, so that the centring works with the final one.
  adjustSize();
  CenterOnScreen(this);
}

// Changes a copy of the panel's palette and sets it back, so the other colour roles stay as they
// were.
void TNewImageForm::SetPanelColor(const QColor& colour) {
  panelColor_ = colour;
  QPalette pal = Panel1->palette();
  pal.setColor(QPalette::Window, colour);
  Panel1->setPalette(pal);
}

void TNewImageForm::Button1Click() {
  // The dialog starts from the current colour; cancelling it leaves both the panel and the stored
  // colour unchanged.
  QColorDialog dialog(panelColor_, this);
  if (RunModal(dialog) == QDialog::Accepted && dialog.selectedColor().isValid()) SetPanelColor(dialog.selectedColor());
}
