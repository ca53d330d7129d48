// While a command waits for the user's answer in a modal window of its own (a file dialog, a
// question, a message box), the program's timers wait too: a timer that falls due meanwhile
// fires once, after the window has closed and the command has returned.
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <optional>

#include "form_bitmap_layer.h"
#include "image_view.h"
#include "new_image_form.h"
#include "parameter_file.h"
#include "picture_file.h"
#include "rgba_loader_form.h"
#include "saving_support.h"
#include "spin_edit.h"
#include "ui_test_support.h"

class ModalWaitsTest : public QObject {
  Q_OBJECT

  // Made when the tests run: listing the test functions ends the program without destroying
  // this object, so a folder made with it would be left behind.
  std::optional<QTemporaryDir> dir_;

  QString Path(const QString& name) const { return dir_->path() + "/" + name; }

 private slots:
  void initTestCase() { QVERIFY(dir_.emplace().isValid()); }
  void init() { QVERIFY(CreateSettledWindows()); }
  void cleanup() {
    SetOpenPictureDialogStub(nullptr);
    RecordMessageBoxes();
    DestroyAppWindows();
    EmptyFolder(dir_->path());
  }

  // The iteration edit's timer falls due while a command's modal window is held open: no
  // drawing begins and the limit stays until the command has returned, whole; then the new
  // limit is taken and drawn once.
  void AModalWindowHoldsTheTimersUntilTheCommandEnds_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("the save dialog") << "save dialog";
    QTest::newRow("the save's replace question") << "replace question";
    QTest::newRow("a message box in the middle of a save") << "message box";
    QTest::newRow("the parameter-file dialog") << "parameter-file dialog";
  }
  void AModalWindowHoldsTheTimersUntilTheCommandEnds() {
    QFETCH(QString, window);
    auto* f = Recorder();
    TFormulaVars& v = f->State.FormulaVars;
    const int32_t limit = v.MaxIterations;
    const int32_t newLimit = limit + 8;
    f->ViewBitmap().SetSize(1000, 1000);
    PaintPattern(f->ViewBitmap());
    const QByteArray parameters = QByteArray::fromStdString(ParameterFileText(f->State));

    // What the window saw while it was held open, and when the command had returned.
    const int drawings = f->Drawings();
    bool heldOpen = false;
    int drawingsWhileOpen = -1;
    int32_t limitWhileOpen = -1;
    QElapsedTimer typed;
    auto holdOpen = [&] {
      KeepOpenPastTheTimer(typed);
      heldOpen = true;
      drawingsWhileOpen = f->Drawings();
      limitWhileOpen = v.MaxIterations;
    };
    std::optional<DialogAnswer<QFileDialog>> dialog;
    std::optional<BoxAnswerer> box;
    auto answerDialogWith = [&](const QString& path) {
      dialog.emplace([&, path](QFileDialog* d) {
        holdOpen();
        TypeNameAndAccept(d, path);
      });
    };
    std::function<void()> command, checkResult;
    StopButtonPaints paints;
    int32_t fileLimit = 0;  // the parameter file's limit, in its row

    if (window == "save dialog") {
      answerDialogWith(Path("pic.jpg"));
      command = [&] { QTest::mouseClick(f->SaveBtn, Qt::LeftButton); };
      checkResult = [&] {
        QCOMPARE(QImage(Path("pic.jpg")).size(), QSize(1000, 1000));
        QCOMPARE(ReadAll(Path("pic.qmz")), parameters);
      };
    } else if (window == "replace question" || window == "message box") {
      const QString name = window == "replace question" ? "g.bmp" : "g.xyz";
      f->SavePictureDialog1 = [this, name](const QString&) { return Path(name); };
      if (window == "replace question") {
        QVERIFY(WriteOldFiles(dir_->path(), {"g.qmz"}));
        box.emplace(QMessageBox::Yes, holdOpen);
      } else {
        SetMessageBoxRecorder(nullptr);  // the real box
        box.emplace(QMessageBox::Ok, holdOpen);
      }
      command = [&] { QTest::mouseClick(f->SaveBtn, Qt::LeftButton); };
      checkResult = [&, window] {
        if (window == "replace question") {
          QCOMPARE(box->texts, QStringList{"g.qmz already exists. Replace it?"});
          QVERIFY(IsBmp(ReadAll(Path("g.bmp"))));
          QCOMPARE(QImage(Path("g.bmp")).size(), QSize(1000, 1000));
        } else {
          // The box comes between the choice and the parameter file.
          QCOMPARE(box->texts, QStringList{"Unkown File extension: = .XYZ"});
          QVERIFY(!QFile::exists(Path("g.xyz")));
        }
        QCOMPARE(ReadAll(Path("g.qmz")), parameters);
      };
    } else {
      // A parameter file of another limit, drawn by the start timer after the held tick.
      fileLimit = limit + 16;
      QVERIFY(!WriteParameterFileWithLimit(Path("view.qmz"), fileLimit).empty());
      answerDialogWith(Path("view.qmz"));
      command = [&] { ChooseMenuItem("mnFile", "LoadFromParameterFile1"); };
      checkResult = [&] {
        QCOMPARE(QString::fromStdString(f->Caption()), Path("view.qmz"));
        QVERIFY(f->Timer1->Enabled());
      };
    }

    typed = TypeLimit(newLimit);
    const qint64 typedAt = f->clock.elapsed();
    command();
    const qint64 returnedAt = f->clock.elapsed();

    QVERIFY2(heldOpen, "the window was not held open past the timer");
    QCOMPARE(drawingsWhileOpen, drawings);
    QCOMPARE(limitWhileOpen, limit);
    QCOMPARE(f->Drawings(), drawings);
    QCOMPARE(v.MaxIterations, limit);
    checkResult();
    if (dialog) QVERIFY(dialog->Answered());
    QVERIFY(Messages().isEmpty());

    // Afterwards the new limit is taken and drawn, once (and then, in the parameter file's
    // row, the file is drawn).
    const int expected = fileLimit != 0 ? 2 : 1;
    QVERIFY(QTest::qWaitFor([&] { return f->Drawings() >= drawings + expected && f->State.Busy == 0; }, 30000));
    QVERIFY(paints.whileDrawing > 0);  // the window showed the drawing
    // The held tick fired as the command ended, not at the timer's next tick.
    const qint64 nextTick = typedAt + 2 * f->Timer4->Interval();
    QVERIFY2(returnedAt < nextTick - 500, "the command took too long to tell when the held tick fired");
    QVERIFY2(f->drawingStarts[drawings] < nextTick, "the held tick waited for the timer's next tick");
    QTest::qWait(50);
    const std::vector<int32_t>& all = f->drawingLimits;
    if (fileLimit) {
      // Reading the file shows its limit in the edit, which draws it once more 2 s later.
      QCOMPARE(std::vector<int32_t>(all.begin() + drawings, all.begin() + drawings + 2),
               (std::vector<int32_t>{newLimit, fileLimit}));
      QCOMPARE(f->Title(), std::string("Palvor"));
    } else {
      QCOMPARE(std::vector<int32_t>(all.begin() + drawings, all.end()), std::vector<int32_t>{newLimit});
    }
    QVERIFY(Messages().isEmpty());
  }
  // A parameter file is chosen and, before the start timer reads it, the user saves (the save
  // dialog held open a second) or opens a picture. After the save the chosen file is read and
  // drawn; after the open the choice is dropped and the opened picture stays.
  void AChosenParameterFileMeetsALaterCommand_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("a save held 1 s") << true;
    QTest::newRow("File > Open within 500 ms") << false;
  }
  void AChosenParameterFileMeetsALaterCommand() {
    QFETCH(bool, save);
    auto* f = Recorder();
    TFormulaVars& v = f->State.FormulaVars;
    const int32_t limit = v.MaxIterations, fileLimit = limit + 16;
    const QByteArray parameters = QByteArray::fromStdString(ParameterFileText(f->State));
    const std::string text = WriteParameterFileWithLimit(Path("view.qmz"), fileLimit);
    QVERIFY(!text.empty());
    QVERIFY(WriteFilledPicture(Path("green.bmp"), QSize(200, 100), 0x0AC81Eu));
    f->OpenDialog1 = [this] { return Path("view.qmz"); };
    const std::string captionBefore = f->Caption();
    const int drawings = f->Drawings();

    ChooseMenuItem("mnFile", "LoadFromParameterFile1");
    QCOMPARE(f->Title(), std::string("PARAM"));
    if (save) {
      DialogAnswer<QFileDialog> dialog([this](QFileDialog* d) {
        QTest::qWait(1000);
        TypeNameAndAccept(d, Path("pic.bmp"));
      });
      QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
      QVERIFY(dialog.Answered());
      QVERIFY(IsBmp(ReadAll(Path("pic.bmp"))));
      QCOMPARE(ReadAll(Path("pic.qmz")), parameters);
      QVERIFY(QTest::qWaitFor([&] { return !f->Timer1->Enabled() && f->State.Busy == 0; }, 30000));
      QVERIFY(Messages().isEmpty());
      QCOMPARE(f->Drawings(), drawings + 1);
      QCOMPARE(f->drawingLimits.back(), fileLimit);
      QCOMPARE(QByteArray::fromStdString(ParameterFileText(f->State)), QByteArray::fromStdString(text));
      QCOMPARE(f->Caption(), std::string("Palvor"));
    } else {
      // No event was handled since the choice, so the start timer has not read the file yet.
      QVERIFY(f->Timer1->Enabled());
      SetOpenPictureDialogStub([this] { return Path("green.bmp"); });
      QTest::mouseClick(f->OpenBtn, Qt::LeftButton);
      QCOMPARE(f->Caption(), captionBefore);
      QVERIFY(QTest::qWaitFor([&] { return !f->Timer1->Enabled() && f->State.Busy == 0; }, 30000));
      QCOMPARE(f->Drawings(), drawings);
      QCOMPARE(v.MaxIterations, limit);
      const Bitmap32& b = f->ViewBitmap();
      QCOMPARE(b.Width(), 200);
      QCOMPARE(b.Pixel(199, 99) & 0xFFFFFFu, 0x0AC81Eu);
      QCOMPARE(f->Caption(), captionBefore);
    }
    QCOMPARE(f->Title(), std::string("Palvor"));
    QVERIFY(Messages().isEmpty());
  }
};

PALVOR_WINDOW_TEST_MAIN(ModalWaitsTest)
#include "modal_waits_test.moc"
