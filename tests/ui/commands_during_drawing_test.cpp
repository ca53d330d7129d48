// Commands given while a drawing runs (it lets the user's input through between its pixels):
// a picture opened or made new ends the drawing and stays as it was opened, and a parameter
// file chosen is drawn when the start timer fires, however soon the drawing ends.
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <optional>

#include "draw_fractal.h"
#include "new_image_form.h"
#include "parameter_file.h"
#include "picture_file.h"
#include "saving_support.h"
#include "ui_test_support.h"

class CommandsDuringDrawingTest : public QObject {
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
    DestroyAppWindows();
    EmptyFolder(dir_->path());
  }

  // File > Open and File > New during a drawing: the drawing ends, as the stop button ends it,
  // and the picture stays as opened (or made). Cancelled, they leave the drawing running.
  void APictureOpenedOrMadeNewEndsTheDrawing_data() {
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("File > Open") << true << false;
    QTest::newRow("File > New") << false << false;
    QTest::newRow("File > Open cancelled") << true << true;
    QTest::newRow("File > New cancelled") << false << true;
  }
  void APictureOpenedOrMadeNewEndsTheDrawing() {
    QFETCH(bool, open);
    QFETCH(bool, cancelled);
    auto* f = Recorder();
    const QSize size(500, 300);
    const uint32_t colour = open ? 0xFF0AC81Eu : 0xFFFFFFFFu;  // the New dialog starts white
    QVERIFY(WriteFilledPicture(Path("open.bmp"), size, colour));
    SetOpenPictureDialogStub([this, cancelled] { return cancelled ? QString() : Path("open.bmp"); });
    std::optional<DialogAnswer<TNewImageForm>> answer;
    if (!open) {
      answer.emplace([&](TNewImageForm* dialog) {
        dialog->ImageWidth->setValue(size.width());
        dialog->ImageHeight->setValue(size.height());
        QTest::mouseClick(cancelled ? dialog->Button3 : dialog->Button2, Qt::LeftButton);
      });
    }

    bool drawing = false, stillDrawing = false;
    DrawSlowly([&] {
      drawing = f->State.Busy != 0;
      ChooseMenuItem("mnFile", open ? "mnFileOpen" : "mnFileNew");
      StopWhateverRunsNext(stillDrawing);
    });
    QVERIFY(drawing);
    if (answer) QVERIFY(answer->Answered());
    if (cancelled) {
      QVERIFY2(stillDrawing, "a cancelled command ended the drawing");
      QCOMPARE(f->ViewBitmap().Width(), 800);  // the drawing's picture
      QVERIFY(Messages().isEmpty());
      return;
    }
    QVERIFY2(!stillDrawing, "the drawing went on after the picture was made");
    QVERIFY(DrawPass < 4);
    QCOMPARE(f->State.Busy, 0);
    QCOMPARE(f->State.DrawIdle, -1);
    QCOMPARE(f->StatusText(), QString("Ready..."));
    QVERIFY(!f->AbortButton->isEnabled());

    const Bitmap32& b = f->ViewBitmap();
    QCOMPARE(QSize(b.Width(), b.Height()), size);
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        if ((b.Pixel(x, y) & 0xFFFFFFu) != (colour & 0xFFFFFFu))
          QFAIL(qPrintable(QString("pixel %1, %2 was painted over").arg(x).arg(y)));
    QVERIFY(Messages().isEmpty());
  }

  // A parameter file chosen during a drawing is drawn by the start timer, however the drawing
  // ends; a file that cannot be opened is still reported.
  void AParameterFileChosenDuringADrawingIsDrawn_data() {
    QTest::addColumn<QString>("drawingEnds");
    QTest::addColumn<bool>("readable");
    QTest::newRow("stopped right after the choice") << "stopped" << true;
    QTest::newRow("ending by itself within 500 ms") << "by itself" << true;
    QTest::newRow("running on for seconds") << "running on" << true;
    QTest::newRow("a file that cannot be opened") << "stopped" << false;
  }
  void AParameterFileChosenDuringADrawingIsDrawn() {
    QFETCH(QString, drawingEnds);
    QFETCH(bool, readable);
    auto* f = Recorder();
    TFormulaVars& v = f->State.FormulaVars;
    // A quick picture of its own limit.
    const int32_t fileLimit = v.MaxIterations + 16;
    const QString path = Path(readable ? "view.qmz" : "missing.qmz");
    const std::string text = WriteParameterFileWithLimit(Path("view.qmz"), fileLimit);
    QVERIFY(!text.empty());
    f->OpenDialog1 = [path] { return path; };
    const std::string captionBefore = f->Caption();

    bool drawing = false;
    auto choose = [&] {
      drawing = f->State.Busy != 0;
      ChooseMenuItem("mnFile", "LoadFromParameterFile1");
      if (drawingEnds == "stopped") QTest::mouseClick(f->AbortButton, Qt::LeftButton);
    };
    const int drawings = f->Drawings();
    if (drawingEnds == "by itself") {
      // A picture of 80 x 60 pixels at the start limit lets events through after its 8th
      // row, and ends within milliseconds.
      f->SizeClick(80, 60);
      QTimer::singleShot(0, f, choose);
      QTest::mouseClick(f->ResetButton, Qt::LeftButton);
    } else {
      DrawSlowly(choose);
    }
    QVERIFY(drawing);
    if (drawingEnds != "running on") {
      // The drawing has ended before the start timer fired: the caption still names the file.
      QVERIFY2(f->Timer1->Enabled(), "the start timer fired before the drawing ended");
      QCOMPARE(QString::fromStdString(f->Caption()), path);
      QCOMPARE(f->Title(), std::string("PARAM"));
    }

    QVERIFY(QTest::qWaitFor([&] { return !f->Timer1->Enabled() && f->State.Busy == 0; }, 30000));
    QCOMPARE(f->Title(), std::string("Palvor"));
    if (readable) {
      QVERIFY(Messages().isEmpty());
      QCOMPARE(f->drawingLimits.back(), fileLimit);
      QVERIFY(f->Drawings() > drawings);
      QCOMPARE(v.MaxIterations, fileLimit);
      QCOMPARE(f->Caption(), std::string("Palvor"));
      QCOMPARE(QByteArray::fromStdString(ParameterFileText(f->State)), QByteArray::fromStdString(text));
    } else {
      QCOMPARE(Messages(), QStringList{"Palvor|Error reading parameter file"});
      QCOMPARE(f->Caption(), captionBefore);
    }
  }
};

PALVOR_WINDOW_TEST_MAIN(CommandsDuringDrawingTest)
#include "commands_during_drawing_test.moc"
