// Shared pieces of the window tests: a main window that records when drawings start (and one
// that also counts recolourings), the program's windows made and freed per test and settled
// after their start-up, waiting on a condition, message boxes recorded instead of shown, and
// modal dialogs answered within a bounded time.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <functional>
#include <vector>

#include "about_box.h"
#include "app_windows.h"
#include "guarded.h"
#include "main_form.h"
#include "message_box.h"
#include "formula_record.h"
#include "spin_edit.h"
#include "timer.h"

// A clock started before the main window is made, so it runs from before the window's
// timers start.
struct StartedClock {
  QElapsedTimer clock;
  StartedClock() { clock.start(); }
};

// The main window, counting the drawings it is asked to run (each drawing switches the
// progress timer on once at its start).
class RecordingMainForm : public StartedClock, public TMainForm {
 public:
  std::vector<qint64> drawingStarts;  // ms on `clock` at each drawing's start
  std::vector<int32_t> drawingLimits;  // the iteration limit of each drawing
  int progressOffs = 0;

  void SetProgressTimer(bool on) override {
    if (on) {
      drawingStarts.push_back(clock.elapsed());
      drawingLimits.push_back(State.FormulaVars.MaxIterations);
    } else {
      ++progressOffs;
    }
    TMainForm::SetProgressTimer(on);
  }
  int Drawings() const { return static_cast<int>(drawingStarts.size()); }
};

inline RecordingMainForm* Recorder() { return static_cast<RecordingMainForm*>(MainForm); }

// The main window, also recording when the controls are synchronised: at the start of every
// drawing and at the end of every recolouring.
class CountingMainForm : public RecordingMainForm {
 public:
  std::vector<qint64> syncs;  // ms on `clock` at each synchronisation
  void SyncControls() override {
    syncs.push_back(clock.elapsed());
    TMainForm::SyncControls();
  }
};

inline CountingMainForm* Counter() { return static_cast<CountingMainForm*>(MainForm); }

// Recolourings so far: synchronisations that did not start a drawing.
inline int Recolourings() { return static_cast<int>(Counter()->syncs.size()) - Counter()->Drawings(); }

// Message boxes shown since the last call, as "title|text".
inline QStringList& Messages() {
  static QStringList messages;
  return messages;
}

inline void RecordMessageBoxes() {
  SetMessageBoxRecorder([](const QString& text, const QString& title) { Messages().append(title + "|" + text); });
}

// Creates the program's windows with `Form` as the main window, as the program starts.
template <class Form = RecordingMainForm>
void CreateRecordingWindows() {
  RecordMessageBoxes();
  Messages().clear();
  CreateAppWindows([] { return new Form; });
  MainForm->show();
}

// The start-up is over: the start timer has drawn the first picture, the splash timer has
// hidden the about box, and no drawing runs.
inline bool StartUpSettled() {
  const TMainForm* f = MainForm;
  return !f->Timer1->Enabled() && !f->Timer2->Enabled() && !AboutBox->isVisible() && f->State.DrawingDone != 0 &&
         f->State.Busy == 0;
}

// Creates the windows and waits, at most `timeoutMs`, until their start-up has settled, so a
// test starts the same whenever it runs and whatever ran before it.
template <class Form = RecordingMainForm>
bool CreateSettledWindows(int timeoutMs = 30000) {
  CreateRecordingWindows<Form>();
  return QTest::qWaitFor(StartUpSettled, timeoutMs);
}

// Types `limit` into the toolbar's iteration edit, which starts its 2-second timer; a clock
// started then.
inline QElapsedTimer TypeLimit(int limit) {
  TMainForm* f = MainForm;
  QTest::keyClick(f->DetailsSpinEdit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(f->DetailsSpinEdit, QString::number(limit));
  if (!f->Timer4->Enabled()) qFatal("typing a limit did not start the iteration timer");
  QElapsedTimer typed;
  typed.start();
  return typed;
}

// Whether the iteration timer started when `typed` was started is overdue (a tenth of a
// second past its interval).
inline bool Overdue(const QElapsedTimer& typed) {
  return typed.isValid() && typed.elapsed() > MainForm->Timer4->Interval() + 100;
}

// Keeps the window that is up (a command's dialog or box) open, its loop running, until the
// iteration timer started at `typed` would be overdue (so is any paint asked for then: the
// edits' timers fire 2 s after a change, the colour window's 1 to 2 s after it) and its tick
// has been handled there.
inline void KeepOpenPastTheTimer(const QElapsedTimer& typed) {
  if (!QTest::qWaitFor([&] { return Overdue(typed); }, MainForm->Timer4->Interval() + 10000))
    qFatal("the clock stood still");
  QTest::qWait(100);
}

// Empties `folder` (made anew), for the next test.
inline void EmptyFolder(const QString& folder) {
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
}

// Starts a drawing that takes minutes (a slow formula at the highest iteration limit, 800 x
// 600) with the Reset button; `during` runs at its first chance to let events through. Returns
// when the drawing has returned.
inline void DrawSlowly(const std::function<void()>& during) {
  auto* f = Recorder();
  f->SizeClick(800, 600);
  f->State.FormulaVars.FormulaIndex = 22;
  f->State.FormulaVars.MaxIterations = MaxIterationLimit;
  QTimer::singleShot(0, f, during);
  QTest::mouseClick(f->ResetButton, Qt::LeftButton);
}

// A drawing still running at its next chance to let events through (had it gone on after a
// command) is stopped then, and whether one ran is noted.
inline void StopWhateverRunsNext(bool& stillDrawing) {
  QTimer::singleShot(0, MainForm, [&stillDrawing] {
    stillDrawing = MainForm->State.Busy != 0;
    QTest::mouseClick(MainForm->AbortButton, Qt::LeftButton);
  });
}

// Counts the times the main window's stop button is painted enabled while a drawing runs.
class StopButtonPaints : public QObject {
 public:
  int whileDrawing = 0;
  StopButtonPaints() { MainForm->AbortButton->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && MainForm->State.Busy != 0 && MainForm->AbortButton->isEnabled())
      ++whileDrawing;
    return QObject::eventFilter(watched, event);
  }
};

// A checksum of the picture, to see whether it was drawn or recoloured.
inline quint64 PictureSum() {
  const Bitmap32& b = MainForm->ViewBitmap();
  quint64 sum = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) sum = sum * 1000003u + b.Pixel(x, y);
  return sum;
}

// The topmost bitmap layer under the centre of the view, where a new layer is placed (none
// when a rubber band or another kind of layer lies on top there).
inline BitmapLayer* LayerAtTheCentre() {
  ImageView* view = MainForm->ImgView;
  const ViewRect area = view->ViewportRect();
  const QPointF centre((area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2);
  return dynamic_cast<BitmapLayer*>(view->LayerAtPoint(centre));
}

// Opens the menu bar's menu of object name `name` with a click on its title.
inline QMenu* OpenMenu(const char* name) {
  QMenuBar* bar = MainForm->menuBar();
  auto* menu = bar->findChild<QMenu*>(name);
  if (!menu) qFatal("the menu bar has no menu %s", name);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
  if (!menu->isVisible()) qFatal("the menu %s did not open", name);
  return menu;
}

inline QMenu* OpenLayersMenu() { return OpenMenu("mnLayers"); }

// Clicks an item of an open menu.
inline void ClickItem(QMenu* menu, QAction* item) {
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// Opens the menu `menuName` and clicks its item of object name `itemName`.
inline void ChooseMenuItem(const char* menuName, const char* itemName) {
  QMenu* menu = OpenMenu(menuName);
  auto* item = menu->findChild<QAction*>(itemName);
  if (!item) qFatal("the menu %s has no item %s", menuName, itemName);
  ClickItem(menu, item);
}

// Answers the next modal dialog of type `D` that opens while it lives: `answer` gets the dialog
// once it is up and should accept or reject it. A dialog that `answer` left open is rejected,
// and when no such dialog has come within `timeoutMs` whatever modal dialog is up instead is
// rejected, so no test waits on a dialog. Answered() tells whether the dialog came and
// `answer` closed it.
template <class D>
class DialogAnswer {
 public:
  explicit DialogAnswer(std::function<void(D*)> answer, int timeoutMs = 20000) {
    waited_.start();
    poll_.setInterval(10);
    QObject::connect(&poll_, &QTimer::timeout, [this, answer = std::move(answer), timeoutMs] {
      auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
      if (dialog && dialog->isVisible()) {
        poll_.stop();
        answer(dialog);
        answered_ = !dialog->isVisible();
        if (!answered_) dialog->reject();
      } else if (waited_.elapsed() > timeoutMs) {
        poll_.stop();
        if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
      }
    });
    poll_.start();
  }
  bool Answered() const { return answered_; }

 private:
  QTimer poll_;
  QElapsedTimer waited_;
  bool answered_ = false;
};

// Answers a file dialog as a user does: in the path's folder, its name typed into the name
// field, then the accept button ("Save" or "Open") clicked.
inline void TypeNameAndAccept(QFileDialog* dialog, const QString& path) {
  auto* nameEdit = dialog->findChild<QLineEdit*>("fileNameEdit");
  auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
  if (!nameEdit || !buttons) qFatal("the file dialog has no name field or no buttons");
  nameEdit->clear();
  dialog->setDirectory(QFileInfo(path).absolutePath());
  QTest::keyClicks(nameEdit, QFileInfo(path).fileName());
  // The completion list the typing opened would take the click; a user closes it first.
  if (QCompleter* completer = nameEdit->completer(); completer && completer->popup()->isVisible())
    QTest::keyClick(completer->popup(), Qt::Key_Escape);
  for (QAbstractButton* button : buttons->buttons()) {
    if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
      QTest::mouseClick(button, Qt::LeftButton);
      return;
    }
  }
  qFatal("the file dialog has no accept button");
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
