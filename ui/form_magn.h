// "Mangnifier Properties": opacity, rotation and interpolation of the zoom rectangle's
// magnifier.
#pragma once

#include <QWidget>

class QCheckBox;
class QSlider;

class TFormMagn : public QWidget {
  Q_OBJECT

 public:
  explicit TFormMagn(QWidget* parent = nullptr);

  QSlider* MagnOpacity = nullptr;
  QSlider* MagnRotation = nullptr;
  QCheckBox* MagnInterpolate = nullptr;

  // The magnifier reads the settings when it paints: a change only asks the main window's
  // picture to repaint. "Interpolated" has no handler and shows at the next repaint.
  void MagnOpacityChange();
  void MagnRotationChange();
};
