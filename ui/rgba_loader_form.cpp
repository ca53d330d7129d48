/*
 * Builds a modal dialog that shows two pictures side by side and lets the user load, enlarge and
 * shrink each one. A load reads the chosen file straight into the bitmap held by the matching
 * ImageView, so the two views carry the dialog's result and no separate copy is kept here. The
 * alpha picture takes one more step, a conversion to grey in place. The scale buttons work through
 * the views' scale and leave the pixels alone.
 */
#include "rgba_loader_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app_windows.h"
#include "guarded.h"
#include "image_view.h"
#include "picture_file.h"

namespace {

// The parent owns the button, so the returned pointer must not be deleted. The fixed width keeps
// the one-character buttons narrow beside "Load...".
QPushButton* Flat(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setFlat(true);
  b->setFixedWidth(28);
  return b;
}

}  // namespace

// Each widget is created with the dialog as its parent, so Qt destroys them with it and the member
// pointers stay valid for the dialog's lifetime.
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

  // Column 0 holds the RGB side and column 1 the alpha side; the rows for the text, the size note
  // and the bottom buttons span both. The inner button rows are made without a parent and pass to
  // the grid in addLayout.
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

  // Turns a member function into a slot that runs inside Guarded. The handler is captured by value
  // because the slot is called long after this constructor has returned.
  auto guarded = [this](void (TRGBALoaderForm::*handler)()) {
    return [this, handler] { Guarded(this, [this, handler] { (this->*handler)(); }); };
  };
  connect(Button1, &QPushButton::clicked, this, guarded(&TRGBALoaderForm::Button1Click));
  connect(Button2, &QPushButton::clicked, this, guarded(&TRGBALoaderForm::Button2Click));
  connect(SpeedButton1, &QPushButton::clicked, this, guarded(&TRGBALoaderForm::SpeedButton1Click));
  connect(SpeedButton2, &QPushButton::clicked, this, guarded(&TRGBALoaderForm::SpeedButton2Click));
  connect(SpeedButton3, &QPushButton::clicked, this, guarded(&TRGBALoaderForm::SpeedButton3Click));
  connect(SpeedButton4, &QPushButton::clicked, this, guarded(&TRGBALoaderForm::SpeedButton4Click));
  connect(Button5, &QPushButton::clicked, this, guarded(&TRGBALoaderForm::Button5Click));
  connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
  resize(520, 400);
  CenterOnScreen(this);
}

namespace {

// The view's scale times `factor` (divided when `divide`), kept as a 32-bit float.
void Rescale(ImageView* view, long double factor, bool divide) {
  // Clicks compound: from 1, two enlargements give 1.5 and then 2.25, and one reduction returns to
  // 1.5. Dividing by the same factor undoes a step up to float rounding.
  const long double scale = view->Scale();
  view->SetScale(static_cast<float>(divide ? scale / factor : scale * factor));
}

// Reads a chosen picture into the view; a picture that cannot be read leaves the view as it was.
bool LoadInto(QWidget* parent, ImageView* view) {
  // An empty name means that no picture was chosen; false tells the caller to skip any further
  // processing.
  const QString name = RunOpenPictureDialog(parent);
  if (name.isEmpty()) return false;
  // The pixels are written directly into the view's own bitmap, so UpdateLayout has to come
  // afterwards, when the new picture size is known.
  ReadPicture(name, view->Bitmap());
  view->UpdateLayout();
  return true;
}

}  // namespace

// The result is ignored because the RGB picture needs no step after loading.
void TRGBALoaderForm::Button1Click() { LoadInto(this, ImgRGB); }

void TRGBALoaderForm::Button2Click() {
  // Without a newly loaded picture the one already shown is not converted again.
  if (!LoadInto(this, ImgAlpha)) return;
  // Grey in place: the intensity in red, green and blue, alpha 255.
  Bitmap32& bits = ImgAlpha->Bitmap();
  for (int y = 0; y < bits.Height(); ++y) {
    uint32_t* row = bits.Row(y);
    for (int x = 0; x < bits.Width(); ++x) {
      // An intensity must fit in 8 bits, or it would spill into the next channel. For example,
      // 0x80 becomes 0xFF808080.
      const uint32_t g = PixelIntensity(row[x]);
      row[x] = 0xFF000000u | g << 16 | g << 8 | g;
    }
  }
  // LoadInto updated the view before the pixels were turned grey, so the view has to be painted
  // again to show the conversion.
  ImgAlpha->Repaint();
}

void TRGBALoaderForm::SpeedButton1Click() { Rescale(ImgRGB, 1.5L, false); }
void TRGBALoaderForm::SpeedButton2Click() { Rescale(ImgRGB, 1.5L, true); }
void TRGBALoaderForm::SpeedButton3Click() { Rescale(ImgAlpha, 1.5L, false); }
void TRGBALoaderForm::SpeedButton4Click() { Rescale(ImgAlpha, 1.5L, true); }

void TRGBALoaderForm::Button5Click() {
  ImgRGB->SetScale(1.0f);
  ImgAlpha->SetScale(1.0f);
}
