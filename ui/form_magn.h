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
};
