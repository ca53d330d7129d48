// The about box: the program's emblem, name and version, "Help", "Close" and a link to the
// home page. It is also the splash screen at start-up.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

class TAboutBox : public QWidget {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* Image1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* HelpButton = nullptr;
  QPushButton* CloseButton = nullptr;
  QPushButton* SpeedButton1 = nullptr;

  // Shows the box on top of the other windows (the splash).
  void ShowSplash();

  void HelpButtonClick();
  void CloseButtonClick();
  void SpeedButton1Click();

  // The address the link button opens and shows; empty: the link opens the help page.
  QString HomePage() const { return homePage_; }
  // Sets the address, and the link's caption and hint with it. The box starts with the
  // address the program was built with.
  void SetHomePage(const QString& address);

 private:
  QString homePage_;
};
