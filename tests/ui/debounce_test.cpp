// The two debounced edits of the toolbar: the iteration limit draws once, 2 s after the first
// change of a burst; the intensity recolours 2 s after a change made while idle, and only
// after the first drawing has ended.
#include <QLineEdit>

#include "spin_edit.h"
#include "timer.h"
#include "ui_test_support.h"

class DebounceTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(CreateSettledWindows<CountingMainForm>()); }
  void cleanup() { DestroyAppWindows(); }

  // The test's steps run on precise timers, which fire in the order they fall due however
  // late the event loop runs: each step keeps its place before or after the window's timer on
  // a loaded machine too.
  void BurstOfIterationChangesGivesOneDrawingTwoSecondsAfterTheFirst() {
    auto* f = Recorder();
    const int before = f->Drawings();
    QObject steps;
    int drawingsAt1950 = -1;  // after the first change
    int drawingsAt1000AfterTheLast = -1;
    QTimer::singleShot(1950, Qt::PreciseTimer, &steps, [&] { drawingsAt1950 = f->Drawings(); });
    f->DetailsSpinEdit->setValue(40);
    QTimer::singleShot(600, Qt::PreciseTimer, &steps, [&] { f->DetailsSpinEdit->setValue(50); });
    QTimer::singleShot(1200, Qt::PreciseTimer, &steps, [&] {
      f->DetailsSpinEdit->setValue(60);  // the timer is not restarted: it fires 0.8 s later, not 2 s
      QTimer::singleShot(1000, Qt::PreciseTimer, &steps, [&] { drawingsAt1000AfterTheLast = f->Drawings(); });
    });
    QVERIFY(QTest::qWaitFor([&] { return drawingsAt1000AfterTheLast >= 0; }, 30000));
    QCOMPARE(drawingsAt1950, before);
    QCOMPARE(drawingsAt1000AfterTheLast, before + 1);
    QCOMPARE(f->State.FormulaVars.MaxIterations, 60);
    QVERIFY(!f->Timer4->Enabled());
    // Nothing more comes of that burst.
    QTest::qWait(800);
    QCOMPARE(f->Drawings(), before + 1);
    // A change after that moment arms the timer anew.
    f->DetailsSpinEdit->setValue(62);
    QVERIFY(f->Timer4->Enabled());
    // Setting the value the edit already shows reports no change.
    f->Timer4->SetEnabled(false);
    f->DetailsSpinEdit->setValue(62);
    QVERIFY(!f->Timer4->Enabled());
  }

  void IterationLimitNeverExceedsTheOrbitBuffers() {
    auto* f = Recorder();
    // A tiny picture keeps the drawings at the highest limit short.
    f->State.FormulaVars.PicWidth = f->State.FormulaVars.PicHeight = 4;
    f->DetailsSpinEdit->setValue(1000000);
    QCOMPARE(f->DetailsSpinEdit->value(), 49999);
    f->DetailsSpinEdit->findChild<QLineEdit*>()->setText("123456");  // typed past the bound
    f->Timer4Timer();
    QCOMPARE(f->State.FormulaVars.MaxIterations, 49999);
    // Text that is no number gives 32.
    f->DetailsSpinEdit->findChild<QLineEdit*>()->setText("");
    f->Timer4Timer();
    QCOMPARE(f->State.FormulaVars.MaxIterations, 32);
  }

  // Typed and left to the timer, the iteration edit gives what Enter gives: a number past the
  // range, however long, is limited to it; text that is no number gives 32. The edit shows the
  // limit drawn with, and showing it schedules no second drawing. ('\b' is Backspace.)
  void TypedIterationLimitIsTakenAsEnterGivesIt_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("limit");
    QTest::newRow("20 nines") << QString(20, '9') << 49999;
    QTest::newRow("emptied") << "5\b" << 32;
    QTest::newRow("a lone minus") << "5\b-" << 32;
  }
  void TypedIterationLimitIsTakenAsEnterGivesIt() {
    QFETCH(QString, keys);
    QFETCH(int, limit);
    auto* f = Recorder();
    f->SizeClick(40, 30);  // quick drawings at the highest limit
    f->DetailsSpinEdit->setValue(40);
    f->Timer4->SetEnabled(false);
    f->State.FormulaVars.MaxIterations = 40;
    const int before = f->Drawings();
    QLineEdit* line = f->DetailsSpinEdit->findChild<QLineEdit*>();
    line->selectAll();
    QTest::keyClicks(line, keys);
    QVERIFY(f->Timer4->Enabled());
    QVERIFY(f->DetailsSpinEdit->text() != QString::number(limit));  // no Enter: still as typed
    QVERIFY(QTest::qWaitFor([&] { return f->Drawings() > before && f->State.Busy == 0; }, 30000));
    QCOMPARE(f->State.FormulaVars.MaxIterations, limit);
    QCOMPARE(f->DetailsSpinEdit->text(), QString::number(limit));
    QVERIFY(!f->Timer4->Enabled());
    QCOMPARE(f->Drawings(), before + 1);
  }

  void IntensityChangeWhileIdleRecoloursAfterTwoSeconds() {
    auto* f = Recorder();
    const int drawings = f->Drawings();
    const quint64 sum = PictureSum();
    // Steps on precise timers, in their order among the window's timers (see above).
    QObject steps;
    double at1500 = 0;
    bool offAt2000 = false, at2000 = false;
    QTimer::singleShot(1500, Qt::PreciseTimer, &steps, [&] { at1500 = f->State.FormulaVars.Intensity; });
    f->IntensityRxSpinEdit->setValue(2.5);
    QVERIFY(f->Timer5->Enabled());
    QTimer::singleShot(2000, Qt::PreciseTimer, &steps, [&] {
      offAt2000 = !f->Timer5->Enabled();
      at2000 = true;
    });
    QVERIFY(QTest::qWaitFor([&] { return at2000; }, 30000));
    QCOMPARE(at1500, 1.0);  // not yet taken
    QVERIFY(offAt2000);
    QCOMPARE(f->State.FormulaVars.Intensity, 2.5);
    QVERIFY(PictureSum() != sum);       // recoloured...
    QCOMPARE(f->Drawings(), drawings);  // ...without drawing
  }

  // The intensity typed past the edit's range and left to the timer is taken as Enter gives
  // it; the change that limiting it reports schedules no second recolouring.
  void TypedIntensityPastTheRangeRecoloursOnce() {
    auto* f = Counter();
    const int recolourings = Recolourings();
    const int drawings = f->Drawings();
    QLineEdit* line = f->IntensityRxSpinEdit->findChild<QLineEdit*>();
    line->selectAll();
    QTest::keyClicks(line, QString(16, '9'));
    QVERIFY(f->Timer5->Enabled());
    QVERIFY(QTest::qWaitFor([&] { return Recolourings() > recolourings; }, 30000));
    QCOMPARE(f->State.FormulaVars.Intensity, 1e15);
    QCOMPARE(f->IntensityRxSpinEdit->text(), QString("1000000000000000.000"));
    QVERIFY(!f->Timer5->Enabled());
    QCOMPARE(Recolourings(), recolourings + 1);
    QCOMPARE(f->Drawings(), drawings);
  }

  void IntensityChangeIsIgnoredWhileDrawingAndBeforeTheFirstDrawingEnds() {
    auto* f = Recorder();
    // While a drawing runs.
    f->State.Busy = -1;
    f->IntensityRxSpinEdit->setValue(3.0);
    f->State.Busy = 0;
    QVERIFY(!f->Timer5->Enabled());
    // Before the first drawing has ended.
    f->State.DrawingDone = 0;
    f->IntensityRxSpinEdit->setValue(4.0);
    QVERIFY(!f->Timer5->Enabled());
    f->State.DrawingDone = -1;
    QCOMPARE(f->State.FormulaVars.Intensity, 1.0);
    // The value shown is taken by the next change made while idle (its timer's tick is
    // covered above).
    f->IntensityRxSpinEdit->setValue(4.5);
    QVERIFY(f->Timer5->Enabled());
    f->Timer5Timer();
    QCOMPARE(f->State.FormulaVars.Intensity, 4.5);
  }

  void IntensityEditDuringARealDrawingSchedulesNothing() {
    auto* f = Recorder();
    // A drawing big enough to pump messages many times; the change comes from inside it.
    f->State.FormulaVars.MaxIterations = 400;
    bool changed = false;
    QTimer::singleShot(30, f, [&] {
      changed = f->State.Busy != 0;
      f->IntensityRxSpinEdit->setValue(1.75);
    });
    f->SizeClick(800, 600);
    QVERIFY(changed);
    QVERIFY(!f->Timer5->Enabled());
    QCOMPARE(f->State.FormulaVars.Intensity, 1.0);
  }
};

PALVOR_WINDOW_TEST_MAIN(DebounceTest)
#include "debounce_test.moc"
