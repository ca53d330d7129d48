// Palvor: creates the twelve windows (the about box shows at once as the splash) and runs
// the event loop until the main window has closed.
#include "about_box.h"
#include "app_windows.h"
#include "file_size_signal.h"
#include "guarded.h"
#include "main_form.h"

int main(int argc, char* argv[]) {
  // A write beyond the file-size limit the program was started under then fails as a full
  // disk does ("File too large"), and saving reports it, instead of ending the program.
  CatchFileSizeSignal();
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
