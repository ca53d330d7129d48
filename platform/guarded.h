// Keeps exceptions from crossing the event loop: a fault or error inside a command ends that
// command with a message box, and the program goes on.
#pragma once

#include <QApplication>
#include <exception>
#include <utility>

class QWidget;

// Shows the box for an exception that ended a command.
void ReportCommandError(QWidget* parent, const char* what);

// Runs `command`; an exception it throws is reported and swallowed.
template <class F>
void Guarded(QWidget* parent, F&& command) {
  try {
    std::forward<F>(command)();
  } catch (const std::exception& e) {
    ReportCommandError(parent, e.what());
  } catch (...) {
    ReportCommandError(parent, nullptr);
  }
}

// An application object that catches what a handler let through, as a last line.
class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};
