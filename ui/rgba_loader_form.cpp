#include "rgba_loader_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app_windows.h"
#include "image_view.h"

namespace {

QPushButton* Flat(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setFlat(true);
  b->setFixedWidth(28);
  return b;
}

}  // namespace

TRGBALoaderForm::TRGBALoaderForm(QWidget* parent) : QDialog(parent) {
  setObjectName("RGBALoaderForm");
  setWindowTitle("New Bitmap Layer with Alpha Channel");
  setModal(true);
  auto* text = new QLabel(
      "Load two images, one of them will be used to fill RGB components \n"
      "of the layer, another will be converted to a grayscale image and \n"
      "used as alpha channel",
      this);
  text->setObjectName("Label1");
  ImgRGB = new ImageView(this);
  ImgRGB->setObjectName("ImgRGB");
  ImgAlpha = new ImageView(this);
  ImgAlpha->setObjectName("ImgAlpha");
  Button1 = new QPushButton("Load...", this);
  Button1->setObjectName("Button1");
  Button2 = new QPushButton("Load...", this);
  Button2->setObjectName("Button2");
  SpeedButton1 = Flat("+", "SpeedButton1", this);
  SpeedButton2 = Flat("-", "SpeedButton2", this);
  SpeedButton3 = Flat("+", "SpeedButton3", this);
  SpeedButton4 = Flat("-", "SpeedButton4", this);
  Button5 = new QPushButton("Reset Scales", this);
  Button5->setObjectName("Button5");
  Button3 = new QPushButton("OK", this);
  Button3->setObjectName("Button3");
  Button3->setDefault(true);
  Button4 = new QPushButton("Cancel", this);
  Button4->setObjectName("Button4");

  auto* grid = new QGridLayout(this);
  grid->addWidget(text, 0, 0, 1, 2);
  grid->addWidget(new QLabel("RGB Image:", this), 1, 0);
  grid->addWidget(new QLabel("Alpha Image:", this), 1, 1);
  grid->addWidget(ImgRGB, 2, 0);
  grid->addWidget(ImgAlpha, 2, 1);
  auto* rgbButtons = new QHBoxLayout;
  rgbButtons->addWidget(Button1);
  rgbButtons->addWidget(SpeedButton1);
  rgbButtons->addWidget(SpeedButton2);
  grid->addLayout(rgbButtons, 3, 0);
  auto* alphaButtons = new QHBoxLayout;
  alphaButtons->addWidget(Button2);
  alphaButtons->addWidget(SpeedButton3);
  alphaButtons->addWidget(SpeedButton4);
  grid->addLayout(alphaButtons, 3, 1);
  grid->addWidget(new QLabel("If the images have different sizes, the alpha image will be rescaled.", this), 4, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button5);
  buttons->addStretch();
  buttons->addWidget(Button3);
  buttons->addWidget(Button4);
  grid->addLayout(buttons, 5, 0, 1, 2);

  connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
  resize(520, 400);
  CenterOnScreen(this);
}
