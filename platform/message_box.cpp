/*
 * Builds message boxes and yes/no questions and runs them through RunModal; a set recorder takes
 * the messages instead, while questions ignore it.
 */
#include "message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "run_modal.h"

namespace {
// Built on the first call, so it is ready even during other files' static initialisation.
std::function<void(const QString&, const QString&)>& Recorder() {
  static std::function<void(const QString&, const QString&)> recorder;
  return recorder;
}
}  // namespace

void SetMessageBoxRecorder(std::function<void(const QString& text, const QString& title)> recorder) {
  Recorder() = std::move(recorder);
}

void ShowMessageBox(QWidget* parent, const QString& text, const QString& title) {
  const QString shownTitle = title.isEmpty() ? QApplication::applicationName() : title;
  if (Recorder()) {
    // Gets the title already filled in, never the empty one passed.
    Recorder()(text, shownTitle);
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, shownTitle, text, QMessageBox::Ok, parent);
  RunModal(box);
}

bool AskYesNo(QWidget* parent, const QString& text, const QString& title) {
  const QString shownTitle = title.isEmpty() ? QApplication::applicationName() : title;
  QMessageBox box(QMessageBox::Question, shownTitle, text, QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  // A message box's exec returns the pressed standard button, not Accepted or Rejected.
  return RunModal(box) == QMessageBox::Yes;
}
