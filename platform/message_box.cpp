#include "message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace {
std::function<void(const QString&, const QString&)>& Recorder() {
  static std::function<void(const QString&, const QString&)> recorder;
  return recorder;
}

// A box over a window that stays on top stays on top too, or it would show behind it.
void KeepAboveItsWindow(QMessageBox& box, QWidget* parent) {
  if (parent && parent->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
}
}  // namespace

void SetMessageBoxRecorder(std::function<void(const QString& text, const QString& title)> recorder) {
  Recorder() = std::move(recorder);
}

void ShowMessageBox(QWidget* parent, const QString& text, const QString& title) {
  const QString shownTitle = title.isEmpty() ? QApplication::applicationName() : title;
  if (Recorder()) {
    Recorder()(text, shownTitle);
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, shownTitle, text, QMessageBox::Ok, parent);
  KeepAboveItsWindow(box, parent);
  box.exec();
}

bool AskYesNo(QWidget* parent, const QString& text, const QString& title) {
  const QString shownTitle = title.isEmpty() ? QApplication::applicationName() : title;
  QMessageBox box(QMessageBox::Question, shownTitle, text, QMessageBox::Yes | QMessageBox::No, parent);
  KeepAboveItsWindow(box, parent);
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}
