// Palvor: creates the twelve windows (the about box shows at once as the splash) and runs
// the event loop until the main window has closed.
#include "about_box.h"
#include "app_windows.h"
#include "guarded.h"
#include "main_form.h"

int main(int argc, char* argv[]) {
  GuardedApplication app(argc, argv);
  // Only the main window's closing ends the program (once a running drawing has returned).
  QApplication::setQuitOnLastWindowClosed(false);

  CreateAppWindows();
  QObject::connect(MainForm, &TMainForm::Closed, &app, [] { QCoreApplication::exit(0); });
  MainForm->show();
  AboutBox->raise();

  int result = app.exec();
  DestroyAppWindows();
  return result;
}
