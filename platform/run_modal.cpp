#include "run_modal.h"

#include <QApplication>
#include <QDialog>

namespace {

bool AnotherWindowStaysOnTop(const QWidget& dialog) {
  for (const QWidget* window : QApplication::topLevelWidgets())
    if (window != &dialog && window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
      return true;
  return false;
}

}  // namespace

int RunModal(QDialog& dialog) {
  // Set while the dialog is hidden, the flag is in place when the window system shows it.
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint, AnotherWindowStaysOnTop(dialog));
  return dialog.exec();
}
