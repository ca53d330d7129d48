// Shared pieces of the window tests: a main window that records when drawings start, the
// program's windows made and freed per test, waiting on a condition, and message boxes
// recorded instead of shown.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <cstdlib>
#include <vector>

#include "about_box.h"
#include "app_windows.h"
#include "guarded.h"
#include "main_form.h"
#include "message_box.h"

// The main window, counting the drawings it is asked to run (each drawing switches the
// progress timer on once at its start).
class RecordingMainForm : public TMainForm {
 public:
  std::vector<qint64> drawingStarts;  // ms on `clock` at each drawing's start
  int progressOffs = 0;
  QElapsedTimer clock;

  RecordingMainForm() { clock.start(); }
  void SetProgressTimer(bool on) override {
    if (on) drawingStarts.push_back(clock.elapsed());
    else ++progressOffs;
    TMainForm::SetProgressTimer(on);
  }
  int Drawings() const { return static_cast<int>(drawingStarts.size()); }
};

inline RecordingMainForm* Recorder() { return static_cast<RecordingMainForm*>(MainForm); }

// Message boxes shown since the last call, as "title|text".
inline QStringList& Messages() {
  static QStringList messages;
  return messages;
}

inline void RecordMessageBoxes() {
  SetMessageBoxRecorder([](const QString& text, const QString& title) { Messages().append(title + "|" + text); });
}

inline void CreateRecordingWindows() {
  RecordMessageBoxes();
  Messages().clear();
  CreateAppWindows([] { return new RecordingMainForm; });
  MainForm->show();
}

// Creates the windows and lets the start timer draw the first picture.
// A checksum of the picture, to see whether it was drawn or recoloured.
inline quint64 PictureSum() {
  const Bitmap32& b = MainForm->ViewBitmap();
  quint64 sum = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) sum = sum * 1000003u + b.Pixel(x, y);
  return sum;
}

inline bool CreateWindowsAndWaitForFirstPicture(int timeoutMs = 10000) {
  CreateRecordingWindows();
  return QTest::qWaitFor([] { return MainForm->State.DrawingDone != 0 && MainForm->State.Busy == 0; }, timeoutMs);
}

// Runs a Qt Test object offscreen (unless a platform was chosen) under the program's own
// application object.
template <class TestObject>
int RunWindowTest(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  GuardedApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  TestObject test;
  return QTest::qExec(&test, argc, argv);
}

#define PALVOR_WINDOW_TEST_MAIN(TestObject) \
  int main(int argc, char** argv) { return RunWindowTest<TestObject>(argc, argv); }
