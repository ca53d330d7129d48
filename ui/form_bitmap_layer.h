// "Bitmap Layer": opacity, interpolation, cropping and scale of the selected bitmap layer.
#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;
class QSlider;

class TFormBitmapLayer : public QWidget {
  Q_OBJECT

 public:
  explicit TFormBitmapLayer(QWidget* parent = nullptr);

  QSlider* LayerOpacity = nullptr;
  QCheckBox* LayerInterpolate = nullptr;
  QCheckBox* Cropped = nullptr;
  QPushButton* LayerRescale = nullptr;
  QPushButton* LayerResetScale = nullptr;

  // Each only forwards to the main window, which acts on the selected layer.
  void LayerOpacityChange();
  void LayerInterpolateClick();
  void CroppedClick();
  void LayerRescaleClick();
  void LayerResetScaleClick();
};
