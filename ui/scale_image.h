// "Image Properties": the view's scale and the picture's interpolation.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;

class TScaleImage : public QWidget {
  Q_OBJECT

 public:
  explicit TScaleImage(QWidget* parent = nullptr);

  QComboBox* ScaleCombo = nullptr;
  QCheckBox* ImageInterpolate = nullptr;

  // Both only forward to the main window.
  void ScaleComboChange();
  void ImageInterpolateClick();
};
