/*
 * Builds a small frameless window that shows itself as the last step of its constructor, so
 * creating it is enough to put it on the screen. Its stored address decides where the link leads:
 * to a web browser, or to the same help call as the Help button. SetHomePage keeps address,
 * caption and hint in step and needs the link button to exist already. Closing only hides the
 * window, so ShowSplash can bring the same object back.
 */
#include "about_box.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <complex>

#include "app_windows.h"
#include "browser.h"
#include "guarded.h"
#include "hints.h"
#include "main_form.h"
#include "message_box.h"

// The home page is a setting of the build; without one the link opens the help page.
#ifndef PALVOR_HOME_PAGE
#define PALVOR_HOME_PAGE ""
#endif

namespace {

constexpr int EmblemSide = 60;

// The emblem: a small Mandelbrot set on the box's blue.
QPixmap Emblem() {
  QImage image(EmblemSide, EmblemSide, QImage::Format_RGB32);
  for (int y = 0; y < EmblemSide; ++y) {
    for (int x = 0; x < EmblemSide; ++x) {
      // Maps the pixel square onto a region 2.8 wide and 2.8 high: x = 0 gives -2.1 and x = 30
      // gives -0.7. The multiplication by 2.8 comes first, so the division is done in floating
      // point.
      std::complex<double> c(-2.1 + 2.8 * x / EmblemSide, -1.4 + 2.8 * y / EmblemSide), z = 0;
      int n = 0;
      while (n < 40 && std::norm(z) < 4.0) {
        z = z * z + c;
        ++n;
      }
      // A point that reaches the limit of 40 steps gets the dark inside colour. Otherwise n lies
      // between 1 and 39, and the brightest case, n = 39, gives 225, 216 and 238, so no channel
      // passes 255.
      QRgb rgb = n == 40 ? qRgb(10, 10, 40) : qRgb(30 + 5 * n, 60 + 4 * n, 160 + 2 * n);
      image.setPixel(x, y, rgb);
    }
  }
  return QPixmap::fromImage(image);
}

QPushButton* FlatButton(const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  QFont f = button->font();
  f.setBold(true);
  button->setFont(f);
  return button;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("AboutBox");
  setWindowTitle("About");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0, 0, 160));
  pal.setColor(QPalette::WindowText, Qt::white);
  pal.setColor(QPalette::ButtonText, Qt::white);
  pal.setColor(QPalette::Button, QColor(0, 0, 160));
  setPalette(pal);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(Emblem());
  Image1->setFixedSize(EmblemSide, EmblemSide);

  Label2 = new QLabel("Palvor v0.05", this);
  Label2->setObjectName("Label2");
  QFont title = Label2->font();
  title.setBold(true);
  title.setItalic(true);
  title.setPointSize(title.pointSize() + 6);
  Label2->setFont(title);
  Label2->setAlignment(Qt::AlignCenter);

  HelpButton = FlatButton("Help", this);
  HelpButton->setObjectName("HelpButton");
  CloseButton = FlatButton("Close", this);
  CloseButton->setObjectName("CloseButton");
  SpeedButton1 = FlatButton(QString(), this);
  SpeedButton1->setObjectName("SpeedButton1");
  // FlatButton makes its captions bold; the link takes that back and is underlined instead.
  QFont link = SpeedButton1->font();
  link.setBold(false);
  link.setUnderline(true);
  SpeedButton1->setFont(link);
  SetHomePage(QStringLiteral(PALVOR_HOME_PAGE));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 16, 20, 12);
  layout->addWidget(Image1, 0, Qt::AlignHCenter);
  layout->addWidget(Label2);
  layout->addWidget(SpeedButton1, 0, Qt::AlignHCenter);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(HelpButton);
  buttons->addWidget(CloseButton);
  buttons->addStretch();
  layout->addLayout(buttons);
  // The size is fixed before CenterOnScreen runs, because that function places the window by its
  // measured size.
  setFixedSize(320, 220);

  connect(HelpButton, &QPushButton::clicked, this, [this] { Guarded(this, [this] { HelpButtonClick(); }); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { CloseButtonClick(); });
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SpeedButton1Click(); }); });

  // Visible from its creation: the splash.
  CenterOnScreen(this);
  ShowSplash();
}

void TAboutBox::ShowSplash() {
  show();
  raise();
}

void TAboutBox::HelpButtonClick() {
  // Without a main window the click does nothing.
  if (MainForm) MainForm->Help2Click(this);
}

void TAboutBox::CloseButtonClick() { hide(); }

void TAboutBox::SetHomePage(const QString& address) {
  homePage_ = address;
  if (address.isEmpty()) {
    SpeedButton1->setText("Palvor help page");
    SetHint(SpeedButton1, QCoreApplication::applicationDirPath() + "/help/index.html", true);
  } else {
    SpeedButton1->setText(address);
    SetHint(SpeedButton1, address, true);
  }
}

void TAboutBox::SpeedButton1Click() {
  // An empty address takes the same path as the Help button, matching the caption SetHomePage gave
  // the link.
  if (HomePage().isEmpty()) {
    HelpButtonClick();
    return;
  }
  // The message repeats the address, so the user can still open it by hand.
  if (!OpenWebAddress(HomePage())) ShowMessageBox(this, "Unable to open a web browser. The home page is " + HomePage());
}
