/*
 * Turns an exception that escapes a Qt event handler into a message box and returns the event as
 * unhandled, so the loop continues; a null or empty text becomes a fixed one.
 */
#include "guarded.h"

#include "message_box.h"

void ReportCommandError(QWidget* parent, const char* what) {
  QString text = what && *what ? QString::fromUtf8(what) : QStringLiteral("Unknown error");
  ShowMessageBox(parent, text, QApplication::applicationName());
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ReportCommandError(nullptr, e.what());
  } catch (...) {
    ReportCommandError(nullptr, nullptr);
  }
  return false;
}
