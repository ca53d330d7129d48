#include "message_box.h"

#include <QApplication>
#include <QMessageBox>

void ShowMessageBox(QWidget* parent, const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? QApplication::applicationName() : title, text,
                  QMessageBox::Ok, parent);
  box.exec();
}
