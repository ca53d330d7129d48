// The program's own small controls on Qt: the timer, the spin edits, the picture view and the
// hints; the wait beside the window and the reading of picture files.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "answering_wait.h"
#include "guarded.h"
#include "hints.h"
#include "image_view.h"
#include "picture_file.h"
#include "spin_edit.h"
#include "timer.h"

class PlatformTest : public QObject {
  Q_OBJECT

 private slots:
  // Long work runs beside the window: a timer fires while it runs (here the work waits for
  // it, at most 20 s), and what the work throws reaches the caller.
  void LongWorkLetsTheWindowAnswer() {
    std::atomic<bool> fired{false};
    bool firedDuringWork = false;
    QTimer::singleShot(0, [&] { fired = true; });
    RunWhileWindowAnswers([&] {
      for (int i = 0; i < 2000 && !fired; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      firedDuringWork = fired;
    });
    QVERIFY(firedDuringWork);

    QString caught;
    try {
      RunWhileWindowAnswers([] { throw std::runtime_error("cannot decode"); });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    QCOMPARE(caught, QString("cannot decode"));
  }

  // Work that returns at once, even before the wait has begun, ends the wait: its end is
  // never lost. A lost end is a race that shows rarely (about once in 700 waits on the machine
  // this was written on), hence the many waits; a wait that hangs is ended by a watchdog,
  // which fails the test.
  void TheWorksEndIsNeverLost() {
    constexpr int waitCount = 10000;
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [&] {
      timedOut = true;
      QCoreApplication::exit();  // ends every running event loop, the hanging wait's too
    });
    watchdog.start(60000);
    int waits = 0, done = 0;
    for (; waits < waitCount && !timedOut; ++waits) RunWhileWindowAnswers([&done] { ++done; });
    if (timedOut) {
      // exit() also ends at once every event loop begun after it, until the application's
      // own loop has run: a short run of it lets the tests after this one wait again.
      QTimer::singleShot(0, [] { QCoreApplication::exit(); });
      QCoreApplication::exec();
    }
    QVERIFY2(!timedOut, qPrintable(QString("wait %1 of %2 hung until the watchdog ended it").arg(waits).arg(waitCount)));
    QCOMPARE(done, waitCount);
  }

  // A picture is read in whatever format the file holds into the bitmap's layout
  // (0xAARRGGBB, not premultiplied), every pixel as it was written. The widths are odd, so
  // the rows of 8-bit formats are padded.
  void PicturesAreReadIntoTheBitmapsLayout_data() {
    QTest::addColumn<QImage>("written");
    QTest::addColumn<QByteArray>("fileFormat");
    QTest::addColumn<QImage::Format>("decodedAs");  // what the file holds, as Qt decodes it
    QTest::addColumn<int>("tolerance");             // per colour channel

    // JPEG is lossy: flat grey areas on its 8 x 8 blocks come back (almost) unchanged.
    QImage grey(13, 11, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
      for (int x = 0; x < grey.width(); ++x) grey.scanLine(y)[x] = uchar(x < 8 ? (y < 8 ? 30 : 160) : (y < 8 ? 90 : 220));
    QTest::newRow("grey JPEG") << grey << QByteArray("jpg") << QImage::Format_Grayscale8 << 2;

    const QList<QRgb> opaquePalette = {qRgb(0, 0, 0),     qRgb(255, 0, 0),  qRgb(0, 200, 0), qRgb(10, 20, 250),
                                       qRgb(255, 255, 0), qRgb(90, 60, 30), qRgb(255, 255, 255)};
    const auto paletted = [](const QList<QRgb>& palette) {
      QImage image(13, 5, QImage::Format_Indexed8);
      image.setColorTable(palette);
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.scanLine(y)[x] = uchar((3 * x + y) % palette.size());
      return image;
    };
    QTest::newRow("paletted BMP") << paletted(opaquePalette) << QByteArray("bmp") << QImage::Format_Indexed8 << 0;
    QTest::newRow("paletted PNG") << paletted(opaquePalette) << QByteArray("png") << QImage::Format_Indexed8 << 0;
    const QList<QRgb> clearPalette = {qRgba(255, 0, 0, 0), qRgba(0, 200, 0, 128), qRgba(10, 20, 250, 255),
                                      qRgba(90, 60, 30, 37), qRgba(255, 255, 255, 200)};
    QTest::newRow("paletted PNG with see-through colours")
        << paletted(clearPalette) << QByteArray("png") << QImage::Format_Indexed8 << 0;

    // Colours whose premultiplied values differ: the alpha byte and the colour stay apart.
    QImage alpha(13, 6, QImage::Format_ARGB32);
    for (int y = 0; y < alpha.height(); ++y)
      for (int x = 0; x < alpha.width(); ++x) alpha.setPixel(x, y, qRgba(200 - 9 * x, 17 * x, 40 * y, 255 - 19 * x - 4 * y));
    QTest::newRow("PNG with alpha") << alpha << QByteArray("png") << QImage::Format_ARGB32 << 0;

    QImage rgb(13, 6, QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
      for (int x = 0; x < rgb.width(); ++x) rgb.setPixel(x, y, qRgb(19 * x, 255 - 40 * y, 7 * x + 3 * y));
    QTest::newRow("32-bit RGB PNG") << rgb << QByteArray("png") << QImage::Format_RGB32 << 0;
  }
  void PicturesAreReadIntoTheBitmapsLayout() {
    QFETCH(QImage, written);
    QFETCH(QByteArray, fileFormat);
    QFETCH(QImage::Format, decodedAs);
    QFETCH(int, tolerance);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("picture." + QString::fromLatin1(fileFormat));
    QImageWriter writer(path, fileFormat);
    writer.setQuality(100);
    QVERIFY2(writer.write(written), qPrintable(writer.errorString()));
    QCOMPARE(QImageReader(path).read().format(), decodedAs);  // the row tests what it says

    Bitmap32 bitmap;
    ReadPicture(path, bitmap);
    QCOMPARE(bitmap.Width(), written.width());
    QCOMPARE(bitmap.Height(), written.height());
    const auto near = [tolerance](uint32_t got, uint32_t want, int shift) {
      return std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) <= tolerance;
    };
    for (int y = 0; y < written.height(); ++y)
      for (int x = 0; x < written.width(); ++x) {
        const uint32_t got = bitmap.Pixel(x, y), want = written.pixel(x, y);  // QRgb: 0xAARRGGBB
        if ((got >> 24) != (want >> 24) || !near(got, want, 16) || !near(got, want, 8) || !near(got, want, 0))
          QFAIL(qPrintable(QString("pixel %1, %2 is %3, written %4").arg(x).arg(y).arg(got, 8, 16, QChar('0')).arg(want, 8, 16, QChar('0'))));
      }
  }

  void EnablingARunningTimerDoesNotRestartIt() {
    Timer timer(400);
    QElapsedTimer clock;
    QList<qint64> fired;
    connect(&timer, &Timer::Fired, [&] { fired.append(clock.elapsed()); });
    // The steps run on precise timers, which fire in the order they fall due however late the
    // event loop runs.
    QObject steps;
    qsizetype firedAt500 = -1;
    clock.start();
    QTimer::singleShot(250, Qt::PreciseTimer, &steps, [&] {
      timer.SetEnabled(true);  // QTimer::start() here would move the tick to about 650 ms
    });
    timer.SetEnabled(true);
    QTimer::singleShot(500, Qt::PreciseTimer, &steps, [&] { firedAt500 = fired.size(); });
    QVERIFY(QTest::qWaitFor([&] { return firedAt500 >= 0; }, 30000));
    QCOMPARE(firedAt500, qsizetype(1));
    QVERIFY2(fired.front() >= 380, qPrintable(QString::number(fired.front())));
    // It goes on firing until disabled; enabling it again starts a fresh interval.
    timer.SetEnabled(false);
    QVERIFY(!timer.Enabled());
    const int count = fired.size();
    QTest::qWait(450);
    QCOMPARE(fired.size(), count);
  }

  void SpinEditsReportShownChangesOnly() {
    SpinEdit whole(2, -100, 100);
    QSignalSpy wholeChanges(&whole, &QSpinBox::valueChanged);
    whole.setValue(10);
    whole.setValue(10);
    whole.setValue(500);  // limited to the range: 100
    QCOMPARE(wholeChanges.count(), 2);
    QCOMPARE(whole.value(), 100);
    whole.stepDown();
    QCOMPARE(whole.value(), 98);  // increment 2

    // Unbounded whole numbers take any 32-bit value. A number shown is one however long; an
    // emptied edit or a lone sign is none.
    SpinEdit any;
    any.setValue(-2000000000);
    QCOMPARE(any.value(), -2000000000);
    QVERIFY(any.ShowsNumber());
    QLineEdit* anyLine = any.findChild<QLineEdit*>();
    for (const char* number : {"-2000000000", "+7", "99999999999999999999999"}) {
      anyLine->setText(number);
      QVERIFY2(any.ShowsNumber(), number);
    }
    for (const char* none : {"", "-", "+"}) {
      anyLine->setText(none);
      QVERIFY2(!any.ShowsNumber(), none);
    }

    // A float edit holds what it shows: rounded to its decimals, limited to its range.
    FloatSpinEdit three(3, 0.01);
    QSignalSpy floatChanges(&three, &QDoubleSpinBox::valueChanged);
    three.setValue(1.23456);
    QCOMPARE(three.value(), 1.235);
    QCOMPARE(three.text(), QString("1.235"));
    three.setValue(1.2349);  // shows the same text: no change
    QCOMPARE(floatChanges.count(), 1);
    three.setValue(123456789.5);  // no bounds of its own
    QCOMPARE(three.value(), 123456789.5);
    three.setValue(-42.0);
    QCOMPARE(three.value(), -42.0);
    FloatSpinEdit bounded(2, 0.1, 1, 10000);
    bounded.setValue(0.5);
    QCOMPARE(bounded.value(), 1.0);
    // A wide range does not make the edit wide.
    QVERIFY(three.sizeHint().width() < 200);
  }

  // A number typed past the range is limited to it when the typing ends, by Enter or by
  // leaving the edit; the keystroke that passes a bound is not dropped.
  void TypedNumbersAreLimitedToTheRange_data() {
    QTest::addColumn<int>("decimals");  // -1: a whole-number edit
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    static const std::string tooLong(330, '9');
    const struct {
      const char* name;
      int decimals;
      double minimum, maximum;
      const char *typed, *shown;
    } cases[] = {
        {"iterations past the maximum", -1, 1, 49999, "60000", "49999"},
        {"width below the minimum", -1, 1, 100000, "0", "1"},
        {"negative width", -1, 1, 100000, "-3", "1"},
        {"too long for 64 bits", -1, 1, 49999, "123456789012345678901234", "49999"},
        {"too long for a double", 3, -1e15, 1e15, tooLong.c_str(), "1000000000000000.000"},
        {"whole number in range", -1, 1, 49999, "57", "57"},
        {"power below 1", 2, 1, 10000, "0.5", "1.00"},
        {"offset past 255", 3, 0, 255, "300", "255.000"},
        {"negative factor", 3, 0, 10000, "-2.5", "0.000"},
        {"fraction in range", 2, 0, 255, "12.5", "12.50"},
        {"a fourth decimal cannot be typed", 3, 0, 10000, "1.23456", "1.234"},
        {"no number brings the old value back", 2, 1, 10000, ".", "2.00"},
        {"letters cannot be typed", 2, 1, 10000, "abc", "2.00"},
    };
    for (const char* end : {"Enter", "Tab", "taken"})
      for (const auto& c : cases)
        QTest::addRow("%s, %s", c.name, end) << c.decimals << c.minimum << c.maximum << c.typed << c.shown;
  }
  void TypedNumbersAreLimitedToTheRange() {
    QFETCH(int, decimals);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QAbstractSpinBox* edit = nullptr;
    if (decimals < 0) {
      auto* whole = new SpinEdit(1, int(minimum), int(maximum), &window);
      whole->setValue(2);
      edit = whole;
    } else {
      auto* real = new FloatSpinEdit(decimals, 0.1, minimum, maximum, &window);
      real->setValue(2);
      edit = real;
    }
    auto* next = new QLineEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(next);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* line = edit->findChild<QLineEdit*>();
    edit->setFocus();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);  // select all, then type over it
    QTest::keyClicks(line, typed);
    // The typing ends by Enter, by leaving the edit, or by the program taking the value.
    const QString tag = QTest::currentDataTag();
    const bool taken = tag.endsWith("taken");
    if (!taken) QTest::keyClick(QApplication::focusWidget(), tag.endsWith("Tab") ? Qt::Key_Tab : Qt::Key_Return);
    const double value = decimals < 0 ? (taken ? static_cast<SpinEdit*>(edit)->Value() : static_cast<SpinEdit*>(edit)->value())
                                      : (taken ? static_cast<FloatSpinEdit*>(edit)->Value() : static_cast<FloatSpinEdit*>(edit)->value());
    QCOMPARE(edit->text(), shown);
    QCOMPARE(value, shown.toDouble());
    if (tag.endsWith("Tab")) QVERIFY(next->hasFocus());
  }

  void ImageViewShowsTheBitmapOpaqueAndCentred() {
    ImageView view;
    view.resize(200, 150);
    view.show();
    view.SetScrollBarSize(1);
    view.Bitmap().SetSize(40, 30, 0x00123456);  // alpha 0, as the engine paints
    view.UpdateLayout();
    QCoreApplication::processEvents();
    const ViewRect r = view.ViewportRect();
    QCOMPARE(r.Left, 0);
    QCOMPARE(r.Right, view.viewport()->width());
    QCOMPARE(r.Right, 200 - 2 * view.frameWidth() - 1);
    const QImage shown = view.viewport()->grab().toImage();
    const QPointF origin = view.PictureOrigin();
    QCOMPARE(origin.x(), std::nearbyint((r.Right - 40) * 0.5));
    const QRgb centre = shown.pixel(int(origin.x()) + 20, int(origin.y()) + 15);
    QCOMPARE(qAlpha(centre), 255);
    QCOMPARE(centre & 0xFFFFFF, 0x123456u);
    // Picture points and view points map both ways.
    QCOMPARE(view.ViewToPicture(view.PictureToView(QPointF(3, 4))), QPointF(3, 4));
    // Layers stack in order; removing one frees it.
    ImageLayer* a = view.AddLayer(std::make_unique<ImageLayer>());
    ImageLayer* b = view.AddLayer(std::make_unique<ImageLayer>());
    QCOMPARE(view.LayerIndex(b), 1);
    view.SetLayerIndex(b, 0);
    QCOMPARE(view.LayerIndex(a), 1);
    view.RemoveLayer(a);
    QCOMPARE(view.LayerCount(), 1);
    QCOMPARE(view.LayerIndex(a), -1);
  }

  void HintsComeFromTheNearestControlThatHasOne() {
    QWidget window;
    auto* panel = new QWidget(&window);
    auto* inner = new QWidget(panel);
    auto* tool = new QWidget(&window, Qt::Tool);
    auto* toolChild = new QWidget(tool);
    SetHint(&window, "Palvor");
    SetHint(inner, "Inner", true);
    QCOMPARE(EffectiveHint(inner), QString("Inner"));
    QCOMPARE(inner->toolTip(), QString("Inner"));
    QCOMPARE(EffectiveHint(panel), QString("Palvor"));
    QCOMPARE(EffectiveHint(toolChild), QString());  // another window
    HintRouter router;
    QSignalSpy changes(&router, &HintRouter::HintChanged);
    qApp->installEventFilter(&router);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(inner, &enter);
    QCoreApplication::sendEvent(inner, &enter);  // the same hint again: no change reported
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(inner, &leave);
    qApp->removeEventFilter(&router);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(router.CurrentHint(), QString("Palvor"));
  }

  void AnExceptionInAHandlerIsReportedAndSwallowed() {
    bool after = false;
    QString shown;
    SetMessageBoxRecorderForTest(shown);
    Guarded(nullptr, [] { throw std::runtime_error("bad thing"); });
    after = true;
    QVERIFY(after);
    QCOMPARE(shown, QString("bad thing"));
  }

 private:
  static void SetMessageBoxRecorderForTest(QString& into);
};

#include "message_box.h"

void PlatformTest::SetMessageBoxRecorderForTest(QString& into) {
  SetMessageBoxRecorder([&into](const QString& text, const QString&) { into = text; });
}

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  GuardedApplication app(argc, argv);
  PlatformTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "platform_test.moc"
