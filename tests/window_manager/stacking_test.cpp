// The program's modal windows under a real window manager: with a tool window shown (the
// colour mixing window, which stays on top), every dialog, file dialog, colour dialog, message
// box and question the user opens stands above it in the window manager's stacking order, so
// none opens out of sight beneath it. Runs on an X server with a window manager
// (stacking_test.sh starts both).
#include <QColorDialog>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <optional>

#include "color_form.h"
#include "new_image_form.h"
#include "rgba_loader_form.h"
#include "../ui/saving_support.h"
#include "../ui/ui_test_support.h"

namespace {

// The window manager's stacking order of the windows it manages, bottom first.
QList<WId> StackingOrder() {
  QProcess xprop;
  xprop.start("xprop", {"-root", "-notype", "_NET_CLIENT_LIST_STACKING"});
  if (!xprop.waitForFinished(5000) || xprop.exitCode() != 0)
    qFatal("xprop cannot read the window manager's stacking list");
  // "_NET_CLIENT_LIST_STACKING: window id # 0x400007, 0x40000c"
  const QString text = QString::fromLatin1(xprop.readAllStandardOutput());
  QList<WId> order;
  const int hash = text.indexOf('#');
  if (hash < 0) return order;
  for (const QString& id : text.mid(hash + 1).split(',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const WId value = id.trimmed().toULongLong(&ok, 16);
    if (ok) order.append(value);
  }
  return order;
}

// The windows of the program that stay on top and are shown, but for `modal`.
QList<QWidget*> ShownOnTop(const QWidget* modal) {
  QList<QWidget*> windows;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != modal && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && !w->isModal())
      windows.append(w);
  return windows;
}

// Waits, at most 10 s, until the window manager stacks `modal` above every window of the
// program that stays on top; gives what was wrong, or an empty text.
QString StacksAboveTheToolWindows(QWidget* modal) {
  const QList<QWidget*> tools = ShownOnTop(modal);
  if (tools.isEmpty()) return "no tool window is shown";
  QString wrong;
  const bool above = QTest::qWaitFor(
      [&] {
        const QList<WId> order = StackingOrder();
        const qsizetype at = order.indexOf(modal->winId());
        if (at < 0) {
          wrong = QString("\"%1\" is not managed by the window manager").arg(modal->windowTitle());
          return false;
        }
        for (const QWidget* tool : tools) {
          if (order.indexOf(tool->winId()) > at) {
            wrong = QString("\"%1\" stands beneath \"%2\"").arg(modal->windowTitle(), tool->windowTitle());
            return false;
          }
        }
        return true;
      },
      10000);
  return above ? QString() : wrong;
}

}  // namespace

class StackingTest : public QObject {
  Q_OBJECT

  std::optional<QTemporaryDir> dir_;

  QString Path(const QString& name) const { return dir_->path() + "/" + name; }

  // Answers the next modal window of type `D`: it must stand above the tool windows, then
  // `close` closes it (rejects it by default). Gives the answer, which tells whether it came.
  template <class D>
  std::unique_ptr<DialogAnswer<D>> CheckAndClose(QStringList& wrong, const QString& what,
                                                 std::function<void(D*)> close = [](D* d) { d->reject(); }) {
    return std::make_unique<DialogAnswer<D>>([&wrong, what, close](D* d) {
      const QString problem = StacksAboveTheToolWindows(d);
      if (!problem.isEmpty()) wrong.append(what + ": " + problem);
      close(d);
    });
  }

 private slots:
  void initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    QVERIFY(dir_.emplace().isValid());
  }
  void init() {
    QVERIFY(CreateSettledWindows());
    SetMessageBoxRecorder(nullptr);  // real message boxes
    ChooseMenuItem("Dialogs1", "Colors1");
    QVERIFY(ColorForm->isVisible());
    QVERIFY2(QTest::qWaitFor([] { return StackingOrder().contains(ColorForm->winId()); }, 10000),
             "the window manager does not list the colour mixing window");
  }
  void cleanup() {
    RecordMessageBoxes();
    DestroyAppWindows();
    EmptyFolder(dir_->path());
  }

  // Each command's modal windows, opened from the menus while the colour window is shown.
  void ModalWindowsStandAboveAShownToolWindow_data() {
    QTest::addColumn<QString>("command");
    for (const char* command : {"New, its colour dialog", "Open", "Load From Parameter File",
                                "Save To File, its message box and question",
                                "Save To File over a picture, the save dialog's own question", "New Bitmap Layer",
                                "New Bitmap Layer with Alpha Channel, its file dialog"})
      QTest::newRow(command) << command;
  }
  void ModalWindowsStandAboveAShownToolWindow() {
    QFETCH(QString, command);
    QStringList wrong;
    if (command.startsWith("New,")) {
      std::unique_ptr<DialogAnswer<QColorDialog>> colour;
      auto dialog = CheckAndClose<TNewImageForm>(wrong, "New Image", [&](TNewImageForm* d) {
        colour = CheckAndClose<QColorDialog>(wrong, "its colour dialog");
        QTest::mouseClick(d->Button1, Qt::LeftButton);  // Select
        QVERIFY(colour->Answered());
        d->reject();
      });
      ChooseMenuItem("mnFile", "mnFileNew");
      QVERIFY(dialog->Answered());
    } else if (command == "Open" || command == "Load From Parameter File" || command == "New Bitmap Layer") {
      auto dialog = CheckAndClose<QFileDialog>(wrong, command);
      if (command == "Open") ChooseMenuItem("mnFile", "mnFileOpen");
      if (command == "Load From Parameter File") ChooseMenuItem("mnFile", "LoadFromParameterFile1");
      if (command == "New Bitmap Layer") ClickItem(OpenLayersMenu(), MainForm->mnNewBitmapLayer);
      QVERIFY(dialog->Answered());
    } else if (command.startsWith("Save To File,")) {
      // A name of unknown extension whose parameter file exists: the message box, then the
      // question whether to replace it.
      QFile existing(Path("pic.qmz"));
      QVERIFY(existing.open(QIODevice::WriteOnly) && existing.write("old") == 3);
      existing.close();
      std::unique_ptr<DialogAnswer<QMessageBox>> box, question;
      auto dialog = CheckAndClose<QFileDialog>(wrong, "the save dialog", [&](QFileDialog* d) {
        box = CheckAndClose<QMessageBox>(wrong, "the message box", [&](QMessageBox* b) {
          question = CheckAndClose<QMessageBox>(wrong, "the question", [](QMessageBox* q) {
            QTest::mouseClick(q->button(QMessageBox::No), Qt::LeftButton);
          });
          QTest::mouseClick(b->button(QMessageBox::Ok), Qt::LeftButton);
        });
        TypeNameAndAccept(d, Path("pic.xyz"));
      });
      ChooseMenuItem("mnFile", "SaveToFile");
      QVERIFY(dialog->Answered());
      QVERIFY(box && box->Answered());
      QVERIFY(question && question->Answered());
    } else if (command.startsWith("Save To File over")) {
      // The save dialog asks itself whether to replace an existing picture.
      QVERIFY(WriteFilledPicture(Path("pic.bmp"), QSize(4, 4), 0xFF0000u));
      std::unique_ptr<DialogAnswer<QMessageBox>> question;
      auto dialog = CheckAndClose<QFileDialog>(wrong, "the save dialog", [&](QFileDialog* d) {
        question = CheckAndClose<QMessageBox>(wrong, "its question", [](QMessageBox* q) {
          QTest::mouseClick(q->button(QMessageBox::No), Qt::LeftButton);
        });
        TypeNameAndAccept(d, Path("pic.bmp"));
        QVERIFY(question->Answered());
        d->reject();
      });
      ChooseMenuItem("mnFile", "SaveToFile");
      QVERIFY(dialog->Answered());
    } else {
      std::unique_ptr<DialogAnswer<QFileDialog>> picture;
      auto loader = CheckAndClose<TRGBALoaderForm>(wrong, "the RGBA loader", [&](TRGBALoaderForm* d) {
        picture = CheckAndClose<QFileDialog>(wrong, "its file dialog");
        QTest::mouseClick(d->Button1, Qt::LeftButton);  // the RGB picture
        QVERIFY(picture->Answered());
        d->reject();
      });
      ClickItem(OpenLayersMenu(), MainForm->mnNewBitmapRGBA);
      QVERIFY(loader->Answered());
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
    QVERIFY(!QApplication::activeModalWidget());
    // The tool window still stays above the main window.
    const QList<WId> order = StackingOrder();
    QVERIFY(order.indexOf(ColorForm->winId()) > order.indexOf(MainForm->winId()));
  }
};

PALVOR_WINDOW_TEST_MAIN(StackingTest)
#include "stacking_test.moc"
