// What runs while a command waits for work done beside the window (a save's encoding, an
// open's decoding, a layer's rescale, the RGBA loader's stretch) and while a recolouring lets
// the window answer: the program's timers wait for the command's end and then fire once, and
// the user's clicks and keys wait too.
#include <QAction>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QWindow>
#include <chrono>
#include <optional>
#include <qpa/qwindowsysteminterface.h>
#include <thread>

#include "answering_wait.h"
#include "engine_unit_state.h"
#include "event_pacer.h"
#include "form_bitmap_layer.h"
#include "image_view.h"
#include "parameter_file.h"
#include "picture_file.h"
#include "rgba_loader_form.h"
#include "saving_support.h"
#include "spin_edit.h"
#include "ui_test_support.h"

namespace {

// A click on `widget` as the window system delivers it: queued, and handled when the window
// thread next takes the user's input.
void QueueClick(QWidget* widget) {
  QWidget* top = widget->window();
  const QPoint centre = widget->rect().center();
  const QPointF local = widget->mapTo(top, centre), global = widget->mapToGlobal(centre);
  using Input = QWindowSystemInterface;
  Input::handleMouseEvent<Input::AsynchronousDelivery>(top->windowHandle(), local, global, Qt::LeftButton,
                                                        Qt::LeftButton, QEvent::MouseButtonPress);
  Input::handleMouseEvent<Input::AsynchronousDelivery>(top->windowHandle(), local, global, Qt::NoButton,
                                                        Qt::LeftButton, QEvent::MouseButtonRelease);
}

// A clock that has always moved on by a second: a recolouring lets events through at every
// reading.
EventPacer::Clock::time_point Ticking() {
  static EventPacer::Clock::time_point now{};
  return now += std::chrono::seconds(1);
}

QAbstractButton* BlendButton(int method) { return MainForm->BlendGroup->button(method); }

}  // namespace

class WaitsTest : public QObject {
  Q_OBJECT

  // Made when the tests run: listing the test functions ends the program without destroying
  // this object, so a folder made with it would be left behind.
  std::optional<QTemporaryDir> dir_;
  QString chosen_;  // what the save dialog chooses

  QString Path(const QString& name) const { return dir_->path() + "/" + name; }

  // A large picture on disk, for the open to take a while.
  QString LargePicture() {
    const QString path = Path("large.bmp");
    if (!QFile::exists(path)) {
      if (!WriteFilledPicture(path, QSize(2000, 2000), 0x0AC81Eu)) qFatal("cannot write %s", qPrintable(path));
    }
    return path;
  }

  // Holds the window thread until the iteration timer started before `typed` is overdue.
  static void HoldUntilOverdue(const QElapsedTimer& typed) {
    while (!Overdue(typed)) QThread::msleep(5);
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.emplace().isValid()); }
  void init() {
    QVERIFY(CreateSettledWindows());
    MainForm->SavePictureDialog1 = [this](const QString&) { return chosen_; };
  }
  void cleanup() {
    SetOpenPictureDialogStub(nullptr);
    EventPacer::ReadClock = &EventPacer::Clock::now;
    DestroyAppWindows();
    EmptyFolder(dir_->path());
  }

  // The iteration edit's timer falls due just before a command that waits: the new limit is
  // not taken inside the command. Right after a save, a rescale or a layer added it is taken
  // and drawn once (beneath the layer, which stays); a picture opened stands, and the limit is
  // taken for the next drawing.
  void AnOverdueTimerWaitsForTheCommand_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("drawsAfter");
    QTest::newRow("save") << "save" << true;
    QTest::newRow("open") << "open" << false;
    QTest::newRow("rescale") << "rescale" << true;
    QTest::newRow("RGBA stretch") << "RGBA stretch" << true;
  }
  void AnOverdueTimerWaitsForTheCommand() {
    QFETCH(QString, command);
    QFETCH(bool, drawsAfter);
    auto* f = Recorder();
    TFormulaVars& v = f->State.FormulaVars;
    const int32_t limit = v.MaxIterations;
    const int newLimit = limit + 8;
    int drawings = -1;
    // What the command left, seen as it returns.
    std::function<void()> checkResult;
    BitmapLayer* addedLayer = nullptr;  // the RGBA row's layer
    StopButtonPaints paints;

    if (command == "save") {
      f->ViewBitmap().SetSize(2000, 2000);
      PaintPattern(f->ViewBitmap());
      chosen_ = Path("pic.jpg");
      const QByteArray parameters = QByteArray::fromStdString(ParameterFileText(f->State));
      HoldUntilOverdue(TypeLimit(newLimit));
      drawings = f->Drawings();
      QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
      checkResult = [&, parameters] {
        QCOMPARE(QImage(Path("pic.jpg")).size(), QSize(2000, 2000));
        QCOMPARE(ReadAll(Path("pic.qmz")), parameters);  // the limit before the timer's
      };
    } else if (command == "open") {
      const QString picture = LargePicture();
      SetOpenPictureDialogStub([picture] { return picture; });
      HoldUntilOverdue(TypeLimit(newLimit));
      drawings = f->Drawings();
      QTest::mouseClick(f->OpenBtn, Qt::LeftButton);
      checkResult = [&] {
        QCOMPARE(f->ViewBitmap().Width(), 2000);
        QCOMPARE(f->ViewBitmap().Pixel(1999, 1999) & 0xFFFFFFu, 0x0AC81Eu);
      };
    } else if (command == "rescale") {
      auto* layer = f->ImgView->Add(std::make_unique<BitmapLayer>());
      layer->Bitmap.SetSize(1000, 1000, 0xFF123456);
      layer->Mode = BitmapLayer::DrawMode::Blend;
      layer->SetLocation({0, 0, 3000, 3000});
      f->SelectLayer(layer);
      QVERIFY(FormBitmapLayer->isVisible());
      HoldUntilOverdue(TypeLimit(newLimit));
      drawings = f->Drawings();
      QTest::mouseClick(FormBitmapLayer->LayerRescale, Qt::LeftButton);
      checkResult = [&, layer] {
        QCOMPARE(f->SelectedLayer, layer);
        QCOMPARE(layer->Bitmap.Width(), 3000);
        QCOMPARE(layer->Bitmap.Pixel(2999, 2999), 0xFF123456u);
      };
    } else {
      const QString rgb = LargePicture();
      const QString alpha = Path("alpha.bmp");
      QVERIFY(WriteFilledPicture(alpha, QSize(500, 500), 0xFFFFFFu));
      const int layers = f->ImgView->LayerCount();
      TRGBALoaderForm* loader = RGBALoaderForm;
      // The dialog is answered from its own loop: both pictures loaded, the timer let fall due
      // there, then OK, which stretches the alpha picture.
      QElapsedTimer typed;
      DialogAnswer<TRGBALoaderForm> answer([&](TRGBALoaderForm*) {
        SetOpenPictureDialogStub([rgb] { return rgb; });
        QTest::mouseClick(loader->Button1, Qt::LeftButton);
        SetOpenPictureDialogStub([alpha] { return alpha; });
        QTest::mouseClick(loader->Button2, Qt::LeftButton);
        HoldUntilOverdue(typed);
        drawings = f->Drawings();
        QTest::mouseClick(loader->Button3, Qt::LeftButton);  // OK
      });
      typed = TypeLimit(newLimit);
      ClickItem(OpenLayersMenu(), f->mnNewBitmapRGBA);
      QVERIFY(answer.Answered());
      checkResult = [&, layers] {
        // Placed unselected, as a drawing waits; the drawing deletes only a selected layer.
        QCOMPARE(f->ImgView->LayerCount(), layers + 1);
        addedLayer = LayerAtTheCentre();
        QVERIFY(addedLayer);
        QCOMPARE(addedLayer->Bitmap.Pixel(1999, 1999), 0xFF0AC81Eu);
      };
    }

    // Nothing ran inside the command.
    QCOMPARE(f->Drawings(), drawings);
    checkResult();
    QVERIFY(Messages().isEmpty());
    if (!drawsAfter) {
      QCOMPARE(v.MaxIterations, newLimit);
      QCOMPARE(f->DetailsSpinEdit->value(), newLimit);
      QVERIFY(!f->Timer4->Enabled());
      QTest::qWait(100);
      QCOMPARE(f->Drawings(), drawings);
      return;
    }
    QCOMPARE(v.MaxIterations, limit);
    // Right after it the timer fires, once.
    QVERIFY(QTest::qWaitFor([&] { return f->Drawings() > drawings && f->State.Busy == 0; }, 30000));
    QCOMPARE(v.MaxIterations, newLimit);
    QVERIFY(!f->Timer4->Enabled());
    // The window repainted while that drawing ran (its stop button was shown enabled), also
    // when the command had asked for a repaint after its wait.
    QVERIFY(paints.whileDrawing > 0);
    QTest::qWait(50);
    QCOMPARE(f->Drawings(), drawings + 1);
    if (addedLayer) QVERIFY2(f->ImgView->LayerIndex(addedLayer) >= 0, "the drawing deleted the added layer");
  }

  // The user saves, the iteration timer falls due in that save (in its encoding, or while its
  // question about an old parameter file is open), and the user saves again to the same name
  // while the new limit is drawn: the folder holds the second save. A tick held in the
  // encoding stays held through the question that follows.
  void ALaterSaveIsNeverOverwrittenByAnEarlierOne_data() {
    QTest::addColumn<bool>("question");
    QTest::addColumn<bool>("dueInQuestion");
    QTest::newRow("in the encoding") << false << false;
    QTest::newRow("in the replace question") << true << true;
    QTest::newRow("in the encoding, before the replace question") << true << false;
  }
  void ALaterSaveIsNeverOverwrittenByAnEarlierOne() {
    QFETCH(bool, question);
    QFETCH(bool, dueInQuestion);
    auto* f = Recorder();
    TFormulaVars& v = f->State.FormulaVars;
    const int32_t limit = v.MaxIterations;
    f->ViewBitmap().SetSize(2000, 2000);
    PaintPattern(f->ViewBitmap());
    chosen_ = Path("g.bmp");
    // Every question is answered Yes once the timer is overdue and the box's loop has run for
    // a fifth of a second.
    QElapsedTimer typed, boxUp;
    QTimer answerer;
    answerer.setInterval(10);
    connect(&answerer, &QTimer::timeout, f, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      if (!boxUp.isValid()) boxUp.start();
      if (Overdue(typed) && boxUp.elapsed() > 200) {
        boxUp.invalidate();
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
      }
    });
    if (question) {
      QVERIFY(WriteOldFiles(dir_->path(), {"g.qmz"}));
      answerer.start();
    }
    // The second save, at the drawing's first chance to let events through.
    QByteArray secondPicture, secondParameters, expectedParameters;
    QTimer during;
    during.setInterval(0);
    connect(&during, &QTimer::timeout, f, [&] {
      if (f->State.Busy == 0) return;
      during.stop();
      expectedParameters = QByteArray::fromStdString(ParameterFileText(f->State));
      QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
      secondPicture = ReadAll(Path("g.bmp"));
      secondParameters = ReadAll(Path("g.qmz"));
      QTest::mouseClick(f->AbortButton, Qt::LeftButton);
    });
    during.start();
    typed = TypeLimit(limit + 8);
    if (!dueInQuestion) HoldUntilOverdue(typed);
    const int drawings = f->Drawings();
    QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !during.isActive() && f->State.Busy == 0; }, 30000));
    QCOMPARE(f->Drawings(), drawings + 1);
    QTest::qWait(50);

    QVERIFY(IsBmp(secondPicture));
    QCOMPARE(secondParameters, expectedParameters);
    QCOMPARE(v.MaxIterations, limit + 8);  // the second save was of the new limit's drawing
    QCOMPARE(ReadAll(Path("g.qmz")), secondParameters);
    QCOMPARE(ReadAll(Path("g.bmp")), secondPicture);
    QVERIFY(Messages().isEmpty());
  }

  // A click given while a save or an open waits for its work, or while a recolouring lets
  // the window answer, is handled after the command (which the window answered meanwhile).
  void TheUsersClickWaitsForTheCommand_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("save") << "save";
    QTest::newRow("open") << "open";
    QTest::newRow("recolouring") << "recolouring";
  }
  void TheUsersClickWaitsForTheCommand() {
    QFETCH(QString, command);
    auto* f = Recorder();
    TFormulaVars& v = f->State.FormulaVars;
    // Blend 2 is where the command starts; the click given meanwhile is on blend 3.
    QTest::mouseClick(BlendButton(2), Qt::LeftButton);
    QCOMPARE(v.BlendMethod, 2);
    bool answered = false;
    QTimer::singleShot(0, f, [&] {
      answered = true;
      QueueClick(BlendButton(3));
    });
    if (command == "save") {
      f->ViewBitmap().SetSize(2000, 2000);
      chosen_ = Path("pic.jpg");
      QTest::mouseClick(f->SaveBtn, Qt::LeftButton);
      QVERIFY(QFile::exists(Path("pic.jpg")));
    } else if (command == "open") {
      const QString picture = LargePicture();
      SetOpenPictureDialogStub([picture] { return picture; });
      QTest::mouseClick(f->OpenBtn, Qt::LeftButton);
      QCOMPARE(f->ViewBitmap().Width(), 2000);
    } else {
      EventPacer::ReadClock = &Ticking;
      const uint32_t pictures = PicturesBegun;
      QTest::mouseClick(BlendButton(1), Qt::LeftButton);
      QCOMPARE(PicturesBegun, pictures + 1);
      QCOMPARE(v.BlendMethod, 1);
    }
    QVERIFY2(answered, "the window answered inside the command");
    QVERIFY(v.BlendMethod != 3);
    QVERIFY(QTest::qWaitFor([&] { return v.BlendMethod == 3; }, 30000));
    QVERIFY(Messages().isEmpty());
  }

  // The hold itself: held ticks fire once each after the wait, not inside it and not once per
  // interval, and not inside a wait of a command fired then; a timer disabled before the
  // event loop runs again fires not at all.
  void AHeldTickFiresOnceAfterTheWait() {
    Timer fast(10), other(10);
    int fastFired = 0, otherFired = 0;
    bool insideWait = false, firedInside = false;
    connect(&fast, &Timer::Fired, [&] {
      ++fastFired;
      firedInside |= insideWait;
      fast.SetEnabled(false);
      // The next held tick waits for this command's own wait.
      insideWait = true;
      RunWhileWindowAnswers([] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
      insideWait = false;
    });
    connect(&other, &Timer::Fired, [&] {
      ++otherFired;
      firedInside |= insideWait;
      other.SetEnabled(false);
    });
    fast.SetEnabled(true);
    other.SetEnabled(true);
    insideWait = true;
    RunWhileWindowAnswers([] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
    insideWait = false;
    QCOMPARE(fastFired, 0);
    QCOMPARE(otherFired, 0);
    QVERIFY(QTest::qWaitFor([&] { return fastFired > 0 && otherFired > 0; }, 20000));
    QTest::qWait(50);
    QCOMPARE(fastFired, 1);
    QCOMPARE(otherFired, 1);
    QVERIFY(!firedInside);

    // Disabled after the wait, before the event loop ran: no tick.
    fast.SetEnabled(true);
    RunWhileWindowAnswers([] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
    fast.SetEnabled(false);
    QTest::qWait(50);
    QCOMPARE(fastFired, 1);
  }
};

PALVOR_WINDOW_TEST_MAIN(WaitsTest)
#include "waits_test.moc"
