// "New Image": size and background colour of a blank picture; run modally.
#pragma once

#include <QColor>
#include <QDialog>

class QFrame;
class QPushButton;
class QSpinBox;

class TNewImageForm : public QDialog {
  Q_OBJECT

 public:
  explicit TNewImageForm(QWidget* parent = nullptr);

  QSpinBox* ImageWidth = nullptr;   // with its up-down, 1 .. 2000
  QSpinBox* ImageHeight = nullptr;  // 1 .. 2000
  QFrame* Panel1 = nullptr;         // shows the background colour
  QPushButton* Button1 = nullptr;   // "Select"
  QPushButton* Button2 = nullptr;   // "OK"
  QPushButton* Button3 = nullptr;   // "Cancel"

  QColor PanelColor() const { return panelColor_; }
  void SetPanelColor(const QColor& colour);
  void Button1Click();

 private:
  QColor panelColor_ = Qt::white;
};
