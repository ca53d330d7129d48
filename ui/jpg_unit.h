// The JPEG parameters window: quality and progressive encoding of later JPEG saves, taken
// by its "OK".
#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;
class SpinEdit;

class TJPGUnit : public QWidget {
  Q_OBJECT

 public:
  explicit TJPGUnit(QWidget* parent = nullptr);

  QCheckBox* ProgressiveBox = nullptr;
  SpinEdit* JpegQuality = nullptr;
  QPushButton* OK = nullptr;

  void Fill(int quality, bool progressive);
  void OKClick();
};
