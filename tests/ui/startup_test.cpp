// Program start: the windows, the defaults of the main window, the splash and the first
// picture drawn by the start timer.
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>

#include "binding.h"
#include "color_form.h"
#include "form_bitmap_layer.h"
#include "form_magn.h"
#include "jpg_unit.h"
#include "list_form.h"
#include "new_image_form.h"
#include "picture_file.h"
#include "params_form.h"
#include "rgba_loader_form.h"
#include "saving_support.h"
#include "scale_image.h"
#include "spin_edit.h"
#include "timer.h"
#include "ui_test_support.h"
#include "xy_size_form.h"

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { CreateRecordingWindows(); }
  void cleanup() { DestroyAppWindows(); }

  void CreationSetsEveryDefaultAndDrawsNothing() {
    TMainForm& f = *MainForm;
    QCOMPARE(QCoreApplication::applicationName(), QString("NEW"));
    QCOMPARE(f.windowTitle(), QString("Palvor"));
    QCOMPARE(f.size(), QSize(855, 632));
    const TFormulaVars& v = f.State.FormulaVars;
    QCOMPARE(v.MaxIterations, 32);
    QCOMPARE(f.DetailsSpinEdit->value(), 32);
    QCOMPARE(v.Intensity, 1.0);
    QCOMPARE(f.IntensityRxSpinEdit->text(), QString("1.000"));
    QCOMPARE(v.Bailout, 1000000000);
    QCOMPARE(v.PicWidth, 320);
    QCOMPARE(v.PicHeight, 240);
    QCOMPARE(v.FormulaIndex, 1);
    QCOMPARE(v.RenderMethod, 3);
    QCOMPARE(v.BlendMethod, 1);
    QCOMPARE(v.ChannelOrder, 1);
    QCOMPARE(v.Strands, 0.15);
    QCOMPARE(v.PowerFactor, 2.0);
    QCOMPARE(v.ColorSaturationG, 127.0);
    QCOMPARE(v.ColorOffsetB, 127.0);
    QCOMPARE(v.ColorStepR, 1.0);
    QCOMPARE(v.ColorStartR, 0.0);
    QCOMPARE(f.State.DrawIdle, -1);
    QCOMPARE(f.State.DrawingDone, 0);
    QCOMPARE(f.JpegQualitySetting, 85);
    QCOMPARE(f.JpegProgressive, -1);
    QCOMPARE(f.JuliaPickPending, -1);
    QVERIFY(!f.MagnMagnification->isEnabled());
    QCOMPARE(f.MagnMagnification->value(), 10);
    QVERIFY(!f.AbortButton->isEnabled());
    // Setting the intensity edit at creation arms nothing: no drawing has ended yet.
    QVERIFY(!f.Timer5->Enabled());
    QVERIFY(!f.Timer4->Enabled());
    QVERIFY(f.Timer1->Enabled());
    QVERIFY(f.Timer2->Enabled());
    QVERIFY(!f.Timer3UpdateFractal->Enabled());
    QCOMPARE(f.State.FormulaVars.LibraryHandle, nullptr);
    QVERIFY(f.ViewBitmap().Empty());
    // Before the first drawing no family item is checked and no group button is down.
    for (int m = 1; m <= 32; ++m) QVERIFY(!f.Render[m]->isChecked());
    for (int m = 1; m <= 6; ++m) {
      QVERIFY(!f.Blend[m]->isChecked());
      QVERIFY(!f.CBtn[m]->isChecked());
      QVERIFY(!f.RGBBtn[m]->isChecked());
    }
    for (int m = 0; m <= 4; ++m) QVERIFY(!f.TBtn[m]->isChecked());
  }

  void TwelveWindowsWithTheirCaptionsAndOnlyTheSplashShowing() {
    QVERIFY(AboutBox->isVisible());
    QCOMPARE(AboutBox->windowTitle(), QString("About"));
    QVERIFY(AboutBox->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(AboutBox->windowFlags() & Qt::WindowStaysOnTopHint);
    const std::pair<QWidget*, const char*> tools[] = {
        {ColorForm, "Color Mixing"},     {ListForm, "Formula Selection"},
        {NewImageForm, "New Image"},     {Params1, "Parameters"},
        {RGBALoaderForm, "New Bitmap Layer with Alpha Channel"},
        {XYSize1, "XY Size"},            {JPGUnit, "JPEG Parameters"},
        {ScaleImage, "Image Properties"}, {FormMagn, "Mangnifier Properties"},
        {FormBitmapLayer, "Bitmap Layer"},
    };
    for (const auto& [window, caption] : tools) {
      QVERIFY(window);
      QCOMPARE(window->windowTitle(), QString(caption));
      QVERIFY2(!window->isVisible(), caption);
    }
    for (QWidget* stayOnTop : {static_cast<QWidget*>(ColorForm), static_cast<QWidget*>(ListForm),
                               static_cast<QWidget*>(Params1), static_cast<QWidget*>(XYSize1),
                               static_cast<QWidget*>(JPGUnit), static_cast<QWidget*>(ScaleImage),
                               static_cast<QWidget*>(FormMagn), static_cast<QWidget*>(FormBitmapLayer)})
      QVERIFY(stayOnTop->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(NewImageForm->isModal());
    QVERIFY(RGBALoaderForm->isModal());
  }

  void StartTimerDrawsTheFirstPictureAndTheSplashEndsAfterASecond() {
    auto* f = Recorder();
    // Someone hides the splash early: the start timer shows it again while the splash timer
    // still runs.
    AboutBox->hide();
    QVERIFY(QTest::qWaitFor([f] { return f->Drawings() > 0; }, 3000));
    const qint64 firstStart = f->drawingStarts.front();
    QVERIFY2(firstStart >= 450, qPrintable(QString::number(firstStart)));
    QVERIFY(!f->Timer1->Enabled());
    QCOMPARE(f->windowTitle(), QString("Palvor_"));
    QCOMPARE(QCoreApplication::applicationName(), QString("Palvor"));
    QVERIFY(QTest::qWaitFor([f] { return f->State.DrawingDone != 0; }, 5000));
    // The splash went at about one second, once the first drawing let the timer through.
    QVERIFY(QTest::qWaitFor([] { return !AboutBox->isVisible(); }, 2000));
    QVERIFY(!f->Timer2->Enabled());
    QCOMPARE(f->Drawings(), 1);
    QCOMPARE(f->ViewBitmap().Width(), 320);
    QCOMPARE(f->ViewBitmap().Height(), 240);
    QCOMPARE(f->StatusText(), QString("Ready..."));
    QCOMPARE(f->windowTitle(), QString("Palvor_"));
    QVERIFY(f->State.FormulaVars.LibraryHandle != nullptr);
    QCOMPARE(f->State.FormulaVars.FormulaCount, 49);
    QCOMPARE(f->State.FormulaVars.Magnification, 1.0);
    QCOMPARE(f->State.FormulaVars.CenterX, 0.0);
    QVERIFY(!f->Timer3UpdateFractal->Enabled());
    QVERIFY(!f->AbortButton->isEnabled());
    QCOMPARE(f->State.PercentLeft, 0);
    QCOMPARE(f->State.Busy, 0);
    QVERIFY(Messages().isEmpty());
    // The picture is drawn (not the background left by the rebuild), and the controls show
    // the state: render 3, blend 1, channel order 1, no transform, no rotation.
    const Bitmap32& b = f->ViewBitmap();
    bool painted = false;
    for (int y = 0; y < b.Height() && !painted; ++y)
      for (int x = 0; x < b.Width() && !painted; ++x) painted = b.Pixel(x, y) != 0;
    QVERIFY(painted);
    QVERIFY(f->Render[3]->isChecked());
    QVERIFY(f->Blend[1]->isChecked());
    QVERIFY(f->RGB[1]->isChecked());
    QVERIFY(f->Transform[0]->isChecked());
    QVERIFY(f->Rotate[0]->isChecked());
    QVERIFY(f->TBtn[0]->isChecked());
    QVERIFY(f->CBtn[1]->isChecked());
    QVERIFY(f->RGBBtn[1]->isChecked());
    // Drawing removed no layer and none is selected: the zoom commands are off.
    QVERIFY(!f->Zoom1->isEnabled());
    QVERIFY(!f->ZoomIn1->isEnabled());
    QVERIFY(!f->ZoomButton1->isEnabled());
  }

  // Started from a folder without the formula library: the start-up's message box says so,
  // and the splash (a window kept on top) goes at about a second, while the box is still open.
  // After OK the program goes on to its first picture. The library is looked for in the
  // program's folder, so this function runs in a copy of the test program, in a folder of its
  // own.
  void WithoutTheFormulaLibraryTheSplashEndsOverTheStartUpBox() {
    if (QFile::exists(QCoreApplication::applicationDirPath() + "/" + FormulaLibraryName)) {
      QTemporaryDir folder;
      QVERIFY(folder.isValid());
      const QString copy = folder.path() + "/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
      QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
      const QString function = QTest::currentTestFunction();
      QProcess run;
      run.setProcessChannelMode(QProcess::MergedChannels);
      run.start(copy, {function});
      const bool ended = run.waitForFinished(120000);
      if (!ended) run.kill();
      run.waitForFinished(10000);
      const QByteArray output = run.readAll();
      QVERIFY2(ended, "the copy did not end within two minutes");
      QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, output.constData());
      QVERIFY2(output.contains(("PASS   : StartupTest::" + function + "()").toUtf8()), output.constData());
      return;
    }

    auto* f = Recorder();
    SetMessageBoxRecorder(nullptr);  // the real box
    bool splashTwoSecondsIn = true;
    BoxAnswerer box(QMessageBox::Ok, [&] {
      QTest::qWait(2000);
      splashTwoSecondsIn = AboutBox->isVisible();
    });
    QVERIFY(QTest::qWaitFor(StartUpSettled, 30000));
    QCOMPARE(box.texts, QStringList{QString("Error loading DLL: ") + FormulaLibraryName});
    QVERIFY2(!splashTwoSecondsIn, "the splash was still shown two seconds into the box");
    QCOMPARE(f->State.FormulaVars.LibraryHandle, nullptr);
    QCOMPARE(f->Drawings(), 1);
    QCOMPARE(QCoreApplication::applicationName(), QString("Palvor"));
    QCOMPARE(f->windowTitle(), QString("Palvor_"));
    QCOMPARE(f->StatusText(), QString("Ready..."));
  }

  void StartTimerShowsTheSplashAgainOnlyWhileTheSplashTimerRuns() {
    auto* f = Recorder();
    // A title that the start-or-load routine ignores keeps these runs from drawing.
    f->SetTitle("IDLE");
    AboutBox->hide();
    f->Timer1Timer();
    QVERIFY(AboutBox->isVisible());
    QVERIFY(!f->Timer1->Enabled());
    QVERIFY(f->Timer2->Enabled());
    // Once the splash has ended, a later start (a parameter-file load) leaves the box hidden.
    f->Timer2Timer();
    QVERIFY(!AboutBox->isVisible());
    QVERIFY(!f->Timer2->Enabled());
    f->Timer1->SetEnabled(true);
    f->Timer1Timer();
    QVERIFY(!AboutBox->isVisible());
    QVERIFY(!f->Timer1->Enabled());
    QCOMPARE(f->Drawings(), 0);
  }

  // Before the first drawing (the start timer's first half second) the user chooses a
  // parameter file in the load command's dialog, which holds the start timer until it closes.
  // Whatever comes of it, the start is never lost: the formula library is bound and a picture
  // of the start size drawn, with no message but the file's own. A readable file is drawn; a
  // file gone before it is read gets its message and the start view follows; a choice dropped
  // by File > Open, right after it, leaves the start to come as if nothing had been chosen.
  void TheFirstStartIsNeverLost_data() {
    QTest::addColumn<QString>("choice");
    QTest::newRow("a readable file") << "readable";
    QTest::newRow("a file that cannot be read") << "gone";
    QTest::newRow("a choice dropped by File > Open") << "dropped";
  }
  void TheFirstStartIsNeverLost() {
    QFETCH(QString, choice);
    auto* f = Recorder();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.path() + "/view.qmz", picture = folder.path() + "/green.bmp";
    const int32_t fileLimit = 77;
    TMainState view = f->State;  // the defaults, at the start view
    view.FormulaVars.Magnification = 1;
    view.FormulaVars.MaxIterations = fileLimit;
    std::string why;
    QVERIFY(WriteParameterFile(QFile::encodeName(file).toStdString(), ParameterFileText(view), &why));
    QVERIFY(WriteFilledPicture(picture, QSize(200, 100), 0x0AC81Eu));
    QVERIFY(f->Timer1->Enabled());

    DialogAnswer<QFileDialog> dialog([&](QFileDialog* d) {
      // Open until the start timer is due.
      QTest::qWait(std::max<qint64>(0, 700 - f->clock.elapsed()));
      TypeNameAndAccept(d, file);
      if (choice == "gone") QFile::remove(file);  // before the command takes it
    });
    ChooseMenuItem("mnFile", "LoadFromParameterFile1");
    QVERIFY(dialog.Answered());
    QVERIFY2(f->clock.elapsed() > 500, "the dialog closed before the start timer was due");
    QCOMPARE(f->Drawings(), 0);
    if (choice == "dropped") {
      SetOpenPictureDialogStub([&] { return picture; });
      QTest::mouseClick(f->OpenBtn, Qt::LeftButton);
      SetOpenPictureDialogStub(nullptr);
      QCOMPARE(f->ViewBitmap().Width(), 200);
    }

    QVERIFY(QTest::qWaitFor(StartUpSettled, 30000));
    QTest::qWait(100);
    const QStringList messages = choice == "gone" ? QStringList{"Palvor|Error reading parameter file"} : QStringList{};
    QCOMPARE(Messages(), messages);
    const TFormulaVars& v = f->State.FormulaVars;
    QVERIFY(v.LibraryHandle != nullptr);
    QCOMPARE(v.FormulaCount, 49);
    QCOMPARE(f->Drawings(), 1);
    QCOMPARE(f->drawingLimits.front(), choice == "readable" ? fileLimit : 32);
    QCOMPARE(QSize(f->ViewBitmap().Width(), f->ViewBitmap().Height()), QSize(320, 240));
    QCOMPARE(QSize(v.PicWidth, v.PicHeight), QSize(320, 240));
    QCOMPARE(QCoreApplication::applicationName(), QString("Palvor"));
    QCOMPARE(f->windowTitle(), QString(choice == "readable" ? "Palvor" : "Palvor_"));
    QCOMPARE(f->StatusText(), QString("Ready..."));

    // Reset draws: the program is started.
    QTest::mouseClick(f->ResetButton, Qt::LeftButton);
    QCOMPARE(f->Drawings(), 2);
    QVERIFY(QTest::qWaitFor([f] { return f->State.Busy == 0; }, 30000));
    const Bitmap32& b = f->ViewBitmap();
    int distinct = 0;
    for (int x = 1; x < b.Width(); ++x) distinct += b.Pixel(x, 120) != b.Pixel(x - 1, 120);
    QVERIFY(distinct > 10);
    // Its parameter file's limit shown in the edit makes the readable file's row draw again
    // later; nothing else waits.
    if (choice != "readable") QVERIFY(!f->Timer4->Enabled());
    QCOMPARE(Messages(), messages);
  }

  void TimersHaveTheirIntervals() {
    const TMainForm& f = *MainForm;
    QCOMPARE(f.Timer1->Interval(), 500);
    QCOMPARE(f.Timer2->Interval(), 1000);
    QCOMPARE(f.Timer3UpdateFractal->Interval(), 1000);
    QCOMPARE(f.Timer4->Interval(), 2000);
    QCOMPARE(f.Timer5->Interval(), 2000);
  }

  void ProgressTimerShowsBusyWithThePercentageLeft() {
    auto* f = Recorder();
    QVERIFY(QTest::qWaitFor([f] { return f->State.DrawingDone != 0; }, 5000));
    f->State.Busy = -1;
    f->State.PercentLeft = 42;
    f->Timer3UpdateFractalTimer();
    QCOMPARE(f->StatusText(), QString("Busy... 42"));
    // Without Busy (a stopped drawing) the text stays.
    f->State.Busy = 0;
    f->State.PercentLeft = 7;
    f->Timer3UpdateFractalTimer();
    QCOMPARE(f->StatusText(), QString("Busy... 42"));
  }

  void HintsFollowTheControlUnderTheMouse() {
    auto* f = Recorder();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(f->SaveBtn, &enter);
    QCOMPARE(f->StatusText(), QString("Save"));
    QCoreApplication::sendEvent(f->DetailsSpinEdit, &enter);
    QCOMPARE(f->StatusText(), QString("Max Iterations"));
    // The picture has no hint of its own: the main window's shows.
    QCoreApplication::sendEvent(f->ImgView->viewport(), &enter);
    QCOMPARE(f->StatusText(), QString("Palvor"));
    // Leaving a button for its toolbar shows the nearest hint above the toolbar.
    QCoreApplication::sendEvent(f->HelpButton, &enter);
    QCOMPARE(f->StatusText(), QString("About"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f->HelpButton, &leave);
    QCOMPARE(f->StatusText(), QString("Palvor"));
    // Side toolbar buttons show their hint as a tooltip too, except the zoom button.
    QCOMPARE(f->SaveBtn->toolTip(), QString("Save"));
    QVERIFY(f->ZoomButton1->toolTip().isEmpty());
  }
};

PALVOR_WINDOW_TEST_MAIN(StartupTest)
#include "startup_test.moc"
