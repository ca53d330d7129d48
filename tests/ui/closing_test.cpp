// Closing the main window: while idle it releases the timers and the formula library (once);
// while drawing it only stops the drawing, and the program ends once the drawing returned.
#include <QEventLoop>
#include <dlfcn.h>

#include "binding.h"
#include "draw_fractal.h"
#include "timer.h"
#include "ui_test_support.h"

namespace {

bool LibraryStillLoaded() {
  const std::string path = ProgramFolder() + FormulaLibraryName;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

}  // namespace

class ClosingTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(CreateSettledWindows()); }
  void cleanup() { DestroyAppWindows(); }

  void ClosingWhileIdleFreesTheLibraryOnceAndEndsTheProgram() {
    auto* f = Recorder();
    int closed = 0;
    connect(f, &TMainForm::Closed, [&] { ++closed; });
    f->Timer4->SetEnabled(true);  // a pending debounce is left alone
    // A parameter-file load pending and the splash still up: closing stops both timers.
    f->Timer1->SetEnabled(true);
    f->Timer2->SetEnabled(true);
    QVERIFY(f->State.FormulaVars.LibraryHandle != nullptr);
    QVERIFY(LibraryStillLoaded());
    QVERIFY(FormulaBound());
    f->Exit1->trigger();
    QCOMPARE(closed, 1);
    QVERIFY(!f->isVisible());
    QVERIFY(!f->Timer1->Enabled());
    QVERIFY(!f->Timer2->Enabled());
    QVERIFY(!f->Timer3UpdateFractal->Enabled());
    QVERIFY(!FormulaBound());
    QVERIFY(!LibraryStillLoaded());
    QCOMPARE(f->SelectedLayer, nullptr);
    // A second close finds nothing loaded and frees nothing.
    f->show();
    f->close();
    QCOMPARE(closed, 2);
    QVERIFY(!LibraryStillLoaded());
    QVERIFY(Messages().isEmpty());
  }

  void ClosingWithoutALibraryFreesNothing() {
    auto* f = Recorder();
    FreeFormulaLibrary(&f->State.FormulaVars);
    QCOMPARE(f->State.FormulaVars.LibraryHandle, nullptr);
    f->close();  // nothing to free, nothing breaks
    QVERIFY(!FormulaBound());
  }

  void ClosingWhileDrawingStopsItAndTheProgramEndsAfter() {
    auto* f = Recorder();
    // The program's event loop, ended by the main window's closing as the program main does.
    QEventLoop program;
    connect(f, &TMainForm::Closed, &program, [&program] { program.exit(0); });
    f->State.FormulaVars.MaxIterations = 300;
    bool drawingWhenClosed = false;
    int drawIdleAfterClose = 0;
    bool drawingReturned = false;
    QTimer::singleShot(0, f, [&] {
      // Closing arrives while the drawing lets messages through.
      QTimer::singleShot(30, f, [&] {
        drawingWhenClosed = f->State.Busy != 0;
        f->close();
        drawIdleAfterClose = f->State.DrawIdle;
      });
      f->SizeClick(800, 600);
      drawingReturned = true;
    });
    QTimer::singleShot(20000, &program, [&program] { program.exit(1); });
    QCOMPARE(program.exec(), 0);
    QVERIFY(drawingReturned);
    QVERIFY(drawingWhenClosed);
    QCOMPARE(drawIdleAfterClose, -1);
    QVERIFY(DrawPass < 4);  // stopped before its end
    QCOMPARE(f->State.Busy, 0);
    QCOMPARE(f->StatusText(), QString("Ready..."));
    // Only the stop was requested: the library stays until the program ends.
    QVERIFY(f->State.FormulaVars.LibraryHandle != nullptr);
    QVERIFY(FormulaBound());
  }
};

PALVOR_WINDOW_TEST_MAIN(ClosingTest)
#include "closing_test.moc"
