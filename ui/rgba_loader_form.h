// "New Bitmap Layer with Alpha Channel": an RGB picture and an alpha picture for a new
// layer; run modally.
#pragma once

#include <QDialog>

class ImageView;
class QPushButton;

class TRGBALoaderForm : public QDialog {
  Q_OBJECT

 public:
  explicit TRGBALoaderForm(QWidget* parent = nullptr);

  ImageView* ImgRGB = nullptr;
  ImageView* ImgAlpha = nullptr;
  QPushButton *Button1 = nullptr, *Button2 = nullptr;  // "Load..." for each picture
  QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr;
  QPushButton* Button5 = nullptr;  // "Reset Scales"
  QPushButton *Button3 = nullptr, *Button4 = nullptr;  // "OK", "Cancel"

  void Button1Click();  // load the RGB picture
  void Button2Click();  // load the alpha picture and turn it grey
  void SpeedButton1Click();  // ImgRGB's scale times 1.5
  void SpeedButton2Click();  // ImgRGB's scale divided by 1.5
  void SpeedButton3Click();  // ImgAlpha's scale times 1.5
  void SpeedButton4Click();  // ImgAlpha's scale divided by 1.5
  void Button5Click();  // "Reset Scales": both back to 1
};
