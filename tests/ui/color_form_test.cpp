// The colour mixing window: filled from the drawing state (rounded to the decimals shown and
// limited to the edits' ranges), the mirroring between start edits and bars and from the
// saturation bars, the debounce that recolours once 1 to 2 seconds after the last change, and
// the recolouring taking the window's values only while it is visible.
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>
#include <vector>

#include "color_form.h"
#include "recolor.h"
#include "spin_edit.h"
#include "timer.h"
#include "ui_test_support.h"

namespace {

struct Channel {
  const char* name;
  FloatSpinEdit* start;
  QSlider* startBar;
  FloatSpinEdit* saturate;
  QSlider* saturateBar;
};

std::vector<Channel> Channels() {
  TColorForm* c = ColorForm;
  return {{"red", c->RedStart, c->RedBar1, c->RedSaturate, c->RedBarSaturate},
          {"green", c->GrnStart, c->GreenBar1, c->GrnSaturate, c->GrnBarSaturate},
          {"blue", c->BluStart, c->BlueBar1, c->BluSaturate, c->BluBarSaturate}};
}

// Types `text` into an edit as the user would, replacing what it shows.
void Type(FloatSpinEdit* edit, const QString& text) {
  QLineEdit* line = edit->findChild<QLineEdit*>();
  line->selectAll();
  QTest::keyClicks(line, text);
}

}  // namespace

class ColorFormTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(CreateSettledWindows<CountingMainForm>()); }
  void cleanup() { DestroyAppWindows(); }

  void CreatedHiddenWithItsTimerOff() {
    QVERIFY(!ColorForm->isVisible());
    QVERIFY(!ColorForm->ColorTimer->Enabled());
    QCOMPARE(ColorForm->ColorTimer->Interval(), 1000);
    QCOMPARE(ColorForm->DebounceTicks, 0);
    QCOMPARE(ColorForm->windowTitle(), QString("Color Mixing"));
    for (const Channel& ch : Channels()) {
      QCOMPARE(ch.startBar->minimum(), 0);
      QCOMPARE(ch.startBar->maximum(), 255);
      QCOMPARE(ch.saturateBar->maximum(), 255);
      QCOMPARE(ch.startBar->tickInterval(), 10);
    }
    QCOMPARE(ColorForm->RedStep->decimals(), 2);
    QCOMPARE(ColorForm->RedStep->singleStep(), 0.02);
    QCOMPARE(ColorForm->GrnStart->decimals(), 2);
    QCOMPARE(ColorForm->BluSaturate->decimals(), 3);
    QCOMPARE(ColorForm->GrnOffset->decimals(), 3);
    QCOMPARE(ColorForm->dFactor3->decimals(), 3);
    QCOMPARE(ColorForm->dFactor3->maximum(), 10000.0);
    QCOMPARE(ColorForm->dFactor3->singleStep(), 0.01);
  }

  // Showing sets the edits from the state (rounded to the decimals shown, limited to the
  // range), then the bars from the edits; each bar that moves writes its whole-number position
  // back into its edit.
  void ShowingFillsFromTheStateRoundedAndMirrored() {
    auto* f = Counter();
    const QSize size = ColorForm->size();
    TFormulaVars& v = f->State.FormulaVars;
    v.ColorStepR = 1.2345;   // 1.23
    v.ColorStepG = 300;      // above the range: 255
    v.ColorStepB = -1;       // below it: 0
    v.ColorStartR = 10.4;    // its bar goes from 0 to 10, and the edit follows: 10
    v.ColorStartG = 12.5;    // ties to even: 12
    v.ColorStartB = 13.5;    // 14
    v.ColorSaturationR = 127.4;  // bar 127, edit 127
    v.ColorSaturationG = 0.4;    // bar already at 0: the edit keeps 0.4
    v.ColorSaturationB = 254.6;  // bar 255, edit 255
    v.ColorOffsetR = 10.0006;    // 10.001
    v.ColorOffsetG = 255.0004;   // 255
    v.ColorOffsetB = 3.14159;    // 3.142
    v.Intensity = 2.71828;       // 2.718
    f->ColorsButton->click();
    QVERIFY(ColorForm->isVisible());
    QCOMPARE(size, QSize(698, 208));
    QCOMPARE(ColorForm->size(), size);  // its layout fits the client area
    QCOMPARE(ColorForm->RedStep->value(), 1.23);
    QCOMPARE(ColorForm->GrnStep->value(), 255.0);
    QCOMPARE(ColorForm->BluStep->value(), 0.0);
    QCOMPARE(ColorForm->RedBar1->value(), 10);
    QCOMPARE(ColorForm->RedStart->value(), 10.0);
    QCOMPARE(ColorForm->GreenBar1->value(), 12);
    QCOMPARE(ColorForm->GrnStart->value(), 12.0);
    QCOMPARE(ColorForm->BlueBar1->value(), 14);
    QCOMPARE(ColorForm->BluStart->value(), 14.0);
    QCOMPARE(ColorForm->RedBarSaturate->value(), 127);
    QCOMPARE(ColorForm->RedSaturate->value(), 127.0);
    QCOMPARE(ColorForm->GrnBarSaturate->value(), 0);
    QCOMPARE(ColorForm->GrnSaturate->value(), 0.4);
    QCOMPARE(ColorForm->BluBarSaturate->value(), 255);
    QCOMPARE(ColorForm->BluSaturate->value(), 255.0);
    QCOMPARE(ColorForm->RedOffset->value(), 10.001);
    QCOMPARE(ColorForm->GrnOffset->value(), 255.0);
    QCOMPARE(ColorForm->BluOffset->value(), 3.142);
    QCOMPARE(ColorForm->dFactor3->value(), 2.718);
    QCOMPARE(ColorForm->RedStep->text(), QString("1.23"));
    QCOMPARE(ColorForm->RedOffset->text(), QString("10.001"));
    QVERIFY(ColorForm->ColorTimer->Enabled());
    // Showing changes nothing in the state by itself.
    QCOMPARE(v.ColorStepR, 1.2345);
    QCOMPARE(v.ColorStartR, 10.4);

    // Shown again with the bars already at the rounded values: the fractions stay.
    f->Colors1Click();
    QVERIFY(!ColorForm->isVisible());
    v.ColorSaturationG = 1.0;  // moves its bar to 1 (the edit follows)
    f->Colors1Click();
    QVERIFY(ColorForm->isVisible());
    QCOMPARE(ColorForm->RedStart->value(), 10.4);
    QCOMPARE(ColorForm->RedBar1->value(), 10);
    QCOMPARE(ColorForm->RedSaturate->value(), 127.4);
    QCOMPARE(ColorForm->GrnBarSaturate->value(), 1);
    QCOMPARE(ColorForm->GrnSaturate->value(), 1.0);
    ColorForm->hide();
    ColorForm->ColorTimer->SetEnabled(false);
  }

  void StartEditsAndBarsMirrorEachOtherSaturationBarsWriteTheirEdits() {
    for (const Channel& ch : Channels()) {
      const QByteArray name(ch.name);
      // A start typed with a fraction while the bar stands elsewhere: the bar goes to the
      // rounded value and writes it back.
      ch.startBar->setValue(50);
      ch.start->setValue(10.4);
      QVERIFY2(ch.startBar->value() == 10, name);
      QVERIFY2(ch.start->value() == 10.0, name);
      // With the bar already there the fraction stays.
      ch.start->setValue(10.4);
      QVERIFY2(ch.start->value() == 10.4, name);
      QVERIFY2(ch.startBar->value() == 10, name);
      // Typed by the user.
      Type(ch.start, "77");
      QVERIFY2(ch.start->value() == 77.0, name);
      QVERIFY2(ch.startBar->value() == 77, name);
      // The bar moved: the edit takes its position.
      ch.startBar->setValue(200);
      QVERIFY2(ch.start->value() == 200.0, name);

      // A saturation typed into its edit leaves the bar; moving the bar overwrites the edit.
      ch.saturateBar->setValue(60);
      QVERIFY2(ch.saturate->value() == 60.0, name);
      Type(ch.saturate, "99.125");
      QVERIFY2(ch.saturate->value() == 99.125, name);
      QVERIFY2(ch.saturateBar->value() == 60, name);
      ch.saturateBar->setValue(61);
      QVERIFY2(ch.saturate->value() == 61.0, name);
    }
    // The channels do not reach into each other.
    QCOMPARE(ColorForm->GreenBar1->value(), 200);
    ColorForm->RedBar1->setValue(5);
    QCOMPARE(ColorForm->GrnStart->value(), 200.0);
    QCOMPARE(ColorForm->BluStart->value(), 200.0);
    ColorForm->ColorTimer->SetEnabled(false);
  }

  // A start typed key by key: each keystroke moves the bar to the value typed so far, so by
  // the time a fraction is typed the bar already stands at its rounded value and the edit
  // keeps the fraction. A fraction that rounds elsewhere moves the bar, which writes its whole
  // number back.
  void TypedStartsKeepTheirFractions_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("bar");
    QTest::newRow("12.5") << "12.5" << "12.50" << 12;
    QTest::newRow("10.4") << "10.4" << "10.40" << 10;
    QTest::newRow("0.25") << "0.25" << "0.25" << 0;
    QTest::newRow("12.7") << "12.7" << "13.00" << 13;
  }
  void TypedStartsKeepTheirFractions() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, bar);
    MainForm->Colors1Click();
    QVERIFY(ColorForm->isVisible());
    for (const Channel& ch : Channels()) {
      ch.startBar->setValue(40);  // somewhere else
      QLineEdit* line = ch.start->findChild<QLineEdit*>();
      QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(line, typed);
      QTest::keyClick(ch.start, Qt::Key_Return);
      QVERIFY2(ch.start->text() == shown, qPrintable(QString(ch.name) + ": " + ch.start->text()));
      QCOMPARE(ch.start->value(), shown.toDouble());
      QCOMPARE(ch.startBar->value(), bar);
    }
    // The recolouring takes the fractions.
    const ColorMixValues m = ColorForm->Values();
    QCOMPARE(m.StartR, shown.toDouble());
    QCOMPARE(m.StartB, shown.toDouble());
    ColorForm->hide();
    ColorForm->ColorTimer->SetEnabled(false);
  }

  // Every control's change restarts the count of ticks and switches the timer on; setting
  // the value a control already shows is no change.
  void EveryChangeRestartsTheDebounce() {
    TColorForm* c = ColorForm;
    const std::vector<std::function<void(double)>> changes = {
        [c](double x) { c->RedStep->setValue(x / 100); },   [c](double x) { c->GrnStep->setValue(x / 100); },
        [c](double x) { c->BluStep->setValue(x / 100); },   [c](double x) { c->RedStart->setValue(x); },
        [c](double x) { c->GrnStart->setValue(x); },        [c](double x) { c->BluStart->setValue(x); },
        [c](double x) { c->RedSaturate->setValue(x); },     [c](double x) { c->GrnSaturate->setValue(x); },
        [c](double x) { c->BluSaturate->setValue(x); },     [c](double x) { c->RedOffset->setValue(x); },
        [c](double x) { c->GrnOffset->setValue(x); },       [c](double x) { c->BluOffset->setValue(x); },
        [c](double x) { c->dFactor3->setValue(x); },        [c](double x) { c->RedBar1->setValue(int(x)); },
        [c](double x) { c->GreenBar1->setValue(int(x)); },  [c](double x) { c->BlueBar1->setValue(int(x)); },
        [c](double x) { c->RedBarSaturate->setValue(int(x)); },
        [c](double x) { c->GrnBarSaturate->setValue(int(x)); },
        [c](double x) { c->BluBarSaturate->setValue(int(x)); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
      const QByteArray which = QByteArray::number(qulonglong(i));
      changes[i](33);
      c->ColorTimer->SetEnabled(false);
      c->DebounceTicks = 1;
      changes[i](33);  // the same value again: no change
      QVERIFY2(!c->ColorTimer->Enabled(), which);
      QVERIFY2(c->DebounceTicks == 1, which);
      changes[i](44);
      QVERIFY2(c->ColorTimer->Enabled(), which);
      QVERIFY2(c->DebounceTicks == 0, which);
    }
    c->ColorTimer->SetEnabled(false);
  }

  // Changes in quick succession through several controls, before and after a tick of the
  // window's timer: one recolouring, at the second tick after the last change (1 to 2 seconds
  // after it), with all of their values. The changes follow the ticks, not the clock.
  void BurstOfChangesGivesOneRecolouring() {
    auto* f = Counter();
    TFormulaVars& v = f->State.FormulaVars;
    f->ColorsButton->click();
    const int recolourings = Recolourings();
    const int drawings = f->Drawings();
    const quint64 before = PictureSum();
    QList<int> atTicks;  // recolourings so far at each tick, after the window's own handling
    qint64 last = 0;
    QObject ticks;
    connect(ColorForm->ColorTimer, &Timer::Fired, &ticks, [&] {
      atTicks.append(Recolourings() - recolourings);
      if (atTicks.size() == 1) {
        ColorForm->RedOffset->setValue(20.25);
        ColorForm->BluStep->setValue(2.5);
        last = f->clock.elapsed();
      }
    });
    ColorForm->RedStep->setValue(0.5);
    ColorForm->GreenBar1->setValue(40);
    ColorForm->BluBarSaturate->setValue(200);
    QVERIFY(QTest::qWaitFor([&] { return Recolourings() > recolourings; }, 30000));
    QCOMPARE(atTicks, (QList<int>{0, 0, 1}));  // nothing until the second tick after the last change
    const qint64 after = f->syncs.back() - last;
    QVERIFY2(after >= 1000, qPrintable(QString::number(after)));
    QVERIFY(!ColorForm->ColorTimer->Enabled());
    QCOMPARE(ColorForm->DebounceTicks, 0);
    QCOMPARE(v.ColorStepR, 0.5);
    QCOMPARE(v.ColorStartG, 40.0);
    QCOMPARE(v.ColorSaturationB, 200.0);
    QCOMPARE(v.ColorOffsetR, 20.25);
    QCOMPARE(v.ColorStepB, 2.5);
    QVERIFY(PictureSum() != before);
    // The intensity stayed, so the toolbar's intensity edit schedules nothing either.
    QVERIFY(!f->Timer5->Enabled());
    QTest::qWait(2300);
    QCOMPARE(Recolourings(), recolourings + 1);
    QCOMPARE(f->Drawings(), drawings);
  }

  // A number typed past an edit's range and left to the debounce: the recolouring takes it as
  // Enter would give it, limited to the range, and the edit shows the limit. Limiting it
  // schedules nothing more: one change, one recolouring.
  void TypedValuePastTheRangeIsTakenAsEnterGivesItInOneRecolouring_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("shown");
    QTest::newRow("offset") << "RedOffset" << "255.000";
    QTest::newRow("step") << "GrnStep" << "255.00";
    QTest::newRow("start, its bar following") << "BluStart" << "255.00";
    QTest::newRow("saturation") << "GrnSaturate" << "255.000";
  }
  void TypedValuePastTheRangeIsTakenAsEnterGivesItInOneRecolouring() {
    QFETCH(QString, edit);
    QFETCH(QString, shown);
    auto* f = Counter();
    const TFormulaVars& v = f->State.FormulaVars;
    f->Colors1Click();
    QVERIFY(ColorForm->isVisible());
    auto* box = ColorForm->findChild<FloatSpinEdit*>(edit);
    QVERIFY(box);
    const int recolourings = Recolourings();
    const int drawings = f->Drawings();
    Type(box, "300");
    QCOMPARE(box->text(), QString("300"));  // still being typed: no Enter
    QVERIFY(QTest::qWaitFor([&] { return Recolourings() > recolourings; }, 30000));
    const double taken = edit == "RedOffset" ? v.ColorOffsetR
                         : edit == "GrnStep" ? v.ColorStepG
                         : edit == "BluStart" ? v.ColorStartB
                                              : v.ColorSaturationG;
    QCOMPARE(taken, 255.0);
    QCOMPARE(box->text(), shown);
    if (edit == "BluStart") QCOMPARE(ColorForm->BlueBar1->value(), 255);
    // No timer is left to recolour again.
    QVERIFY(!ColorForm->ColorTimer->Enabled());
    QVERIFY(!f->Timer5->Enabled());
    QCOMPARE(Recolourings(), recolourings + 1);
    QCOMPARE(f->Drawings(), drawings);
    ColorForm->hide();
  }

  // At the second tick of the window's timer.
  void ShowingAloneRecoloursOnceOneToTwoSecondsLater() {
    auto* f = Counter();
    const int recolourings = Recolourings();
    QList<int> atTicks;  // recolourings so far at each tick, after the window's own handling
    QObject ticks;
    connect(ColorForm->ColorTimer, &Timer::Fired, &ticks, [&] { atTicks.append(Recolourings() - recolourings); });
    const qint64 shown = f->clock.elapsed();
    f->Colors1Click();
    QVERIFY(QTest::qWaitFor([&] { return Recolourings() > recolourings; }, 30000));
    QCOMPARE(atTicks, (QList<int>{0, 1}));
    const qint64 after = f->syncs.back() - shown;
    QVERIFY2(after >= 1000, qPrintable(QString::number(after)));
    QTest::qWait(1300);
    QCOMPARE(Recolourings(), recolourings + 1);
  }

  // While the window is visible a recolouring takes all thirteen values, as the edits show
  // them, and shows the intensity in the toolbar (whose change arms its own recolouring).
  void VisibleWindowGivesTheRecolouringItsValues() {
    auto* f = Counter();
    TFormulaVars& v = f->State.FormulaVars;
    f->Colors1Click();
    ColorForm->RedStep->setValue(0.5555);  // shown as 0.56
    ColorForm->GrnStep->setValue(0.75);
    ColorForm->BluStep->setValue(1.25);
    ColorForm->RedStart->setValue(3);
    ColorForm->GrnStart->setValue(4);
    ColorForm->BluStart->setValue(5);
    ColorForm->RedSaturate->setValue(100.1254);  // shown as 100.125
    ColorForm->GrnSaturate->setValue(110.25);
    ColorForm->BluSaturate->setValue(120.5);
    ColorForm->RedOffset->setValue(20.5);
    ColorForm->GrnOffset->setValue(30.25);
    ColorForm->BluOffset->setValue(40.125);
    ColorForm->dFactor3->setValue(1.5);
    Recolor();
    QCOMPARE(v.ColorStepR, 0.56);
    QCOMPARE(v.ColorStepG, 0.75);
    QCOMPARE(v.ColorStepB, 1.25);
    QCOMPARE(v.ColorStartR, 3.0);
    QCOMPARE(v.ColorStartG, 4.0);
    QCOMPARE(v.ColorStartB, 5.0);
    QCOMPARE(v.ColorSaturationR, 100.125);
    QCOMPARE(v.ColorSaturationG, 110.25);
    QCOMPARE(v.ColorSaturationB, 120.5);
    QCOMPARE(v.ColorOffsetR, 20.5);
    QCOMPARE(v.ColorOffsetG, 30.25);
    QCOMPARE(v.ColorOffsetB, 40.125);
    QCOMPARE(v.Intensity, 1.5);
    QCOMPARE(f->IntensityRxSpinEdit->value(), 1.5);
    QVERIFY(f->Timer5->Enabled());
    f->Timer5->SetEnabled(false);
    ColorForm->ColorTimer->SetEnabled(false);
  }

  // Hidden before its debounce ran out: the timer still recolours, but from the state; the
  // changes are lost and the next showing fills the window from the state again.
  void HiddenWindowGivesNothing() {
    auto* f = Counter();
    TFormulaVars& v = f->State.FormulaVars;
    f->Colors1Click();
    QVERIFY(QTest::qWaitFor([] { return !ColorForm->ColorTimer->Enabled(); }, 30000));
    const int recolourings = Recolourings();
    const quint64 picture = PictureSum();
    ColorForm->RedStep->setValue(3.0);
    ColorForm->dFactor3->setValue(4.0);
    f->Colors1Click();
    QVERIFY(!ColorForm->isVisible());
    QVERIFY(ColorForm->ColorTimer->Enabled());
    QVERIFY(QTest::qWaitFor([&] { return Recolourings() > recolourings; }, 30000));
    QCOMPARE(v.ColorStepR, 1.0);
    QCOMPARE(v.Intensity, 1.0);
    QCOMPARE(f->IntensityRxSpinEdit->value(), 1.0);
    QCOMPARE(PictureSum(), picture);
    QCOMPARE(ColorForm->RedStep->value(), 3.0);  // kept while hidden
    f->Colors1Click();
    QCOMPARE(ColorForm->RedStep->value(), 1.0);
    QCOMPARE(ColorForm->dFactor3->value(), 1.0);
    ColorForm->hide();
    ColorForm->ColorTimer->SetEnabled(false);
  }
};

PALVOR_WINDOW_TEST_MAIN(ColorFormTest)
#include "color_form_test.moc"
