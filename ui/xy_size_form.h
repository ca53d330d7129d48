// The XY size window: the picture's width and height, with presets in its own menu. A size
// change takes its values while it is visible; "Apply" applies them and draws.
#pragma once

#include <QWidget>

#include "window_link.h"

class QPushButton;
class SpinEdit;

class TXYSize1 : public QWidget {
  Q_OBJECT

 public:
  // Picture sizes the window offers: at least 1 pixel, at most a size the view can hold.
  static constexpr int MinSide = 1;
  static constexpr int MaxSide = MaxImageSide;

  explicit TXYSize1(QWidget* parent = nullptr);

  SpinEdit* SpinWidth = nullptr;
  SpinEdit* SpinHeight = nullptr;
  QPushButton* ApplyButton = nullptr;

  void SetSize(int width, int height);
  ImageSizeValues Values() const;
  // The presets of the "Size" menu: they only fill the two edits.
  void N80by60Click();
  void N160by120Click();
  void N320by240Click();
  void N640by480Click();
  void N800by600Click();
  void N1024by768Click();
  void ApplyButtonClick();
};
