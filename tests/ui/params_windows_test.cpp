// The parameters window and the XY size window: filled from the state when shown, their values
// taken by every drawing (parameters) or size change (XY size) while they are visible, their
// "Apply" buttons, and the bounds that keep bad values from a drawing.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "draw_fractal.h"
#include "number_format.h"
#include "parameter_file.h"
#include "params_form.h"
#include "spin_edit.h"
#include "timer.h"
#include "ui_test_support.h"
#include "xy_size_form.h"

namespace {

// Replaces what an edit shows by typing `text` into it, as the user would.
void TypeInto(QAbstractSpinBox* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

QStringList LabelTexts(const QWidget* window) {
  QStringList texts;
  for (const QLabel* label : window->findChildren<QLabel*>()) texts.append(label->text());
  return texts;
}

}  // namespace

class ParamsWindowsTest : public QObject {
  Q_OBJECT

  static void QuietTimers() {
    MainForm->Timer4->SetEnabled(false);
    MainForm->Timer5->SetEnabled(false);
  }

 private slots:
  void init() {
    QVERIFY(CreateSettledWindows());
    MainForm->SizeClick(80, 60);  // small, quick pictures
    QuietTimers();
  }
  void cleanup() { DestroyAppWindows(); }

  void TheWindowsAndTheirEdits() {
    QCOMPARE(Params1->windowTitle(), QString("Parameters"));
    QCOMPARE(Params1->size(), QSize(256, 232));
    QVERIFY(Params1->windowFlags() & Qt::WindowStaysOnTopHint);
    const QStringList labels = LabelTexts(Params1);
    for (const char* text : {"Max Iterations", "Triangle Inequality", "Power Factor", "Filtering (Factor4)",
                             "Transform [Factor 5]", "Strands"})
      QVERIFY2(labels.contains(text), text);
    QCOMPARE(Params1->SpeedButton1->text(), QString("Apply"));
    // Range, increment and decimals of the four floating-point edits.
    struct Expected {
      FloatSpinEdit* edit;
      double minimum, maximum, step;
      int decimals;
    };
    for (const Expected& e : {Expected{Params1->SpinPower, 1, 10000, 0.1, 2}, Expected{Params1->dFactor4, 0, 10000, 0.02, 3},
                              Expected{Params1->dFactor5, 0, 10000, 0.02, 3}, Expected{Params1->dStrands, 0, 10000, 0.02, 3}}) {
      QCOMPARE(e.edit->minimum(), e.minimum);
      QCOMPARE(e.edit->maximum(), e.maximum);
      QCOMPARE(e.edit->singleStep(), e.step);
      QCOMPARE(e.edit->decimals(), e.decimals);
    }
    // The iteration limit never exceeds what the orbit buffers hold.
    QCOMPARE(Params1->SpinMaxIteration->maximum(), 49999);

    QCOMPARE(XYSize1->windowTitle(), QString("XY Size"));
    QCOMPARE(XYSize1->size(), QSize(186, 124));
    QCOMPARE(XYSize1->ApplyButton->text(), QString("Apply"));
    const QStringList sizeLabels = LabelTexts(XYSize1);
    QVERIFY(sizeLabels.contains("Width") && sizeLabels.contains("Height"));
    auto* menu = XYSize1->findChild<QMenu*>("Size1");
    QVERIFY(menu);
    QCOMPARE(menu->title(), QString("Size"));
    QStringList captions;
    for (QAction* item : menu->actions()) captions.append(item->text());
    QCOMPARE(captions, (QStringList{"80 * 60", "160 * 120", "320 * 240", "640 * 480", "800 * 600", "1024 * 768"}));
  }

  void ShowingFillsTheEditsRoundedToTheirDecimalsAndRange_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("shown");
    QTest::newRow("power 2 decimals") << "PowerFactor" << 2.3456 << 2.35;
    QTest::newRow("power below 1") << "PowerFactor" << 0.5 << 1.0;
    QTest::newRow("power above 10000") << "PowerFactor" << 20000.0 << 10000.0;
    QTest::newRow("factor4 3 decimals") << "Factor4" << 3.14159 << 3.142;
    QTest::newRow("factor4 negative") << "Factor4" << -3.0 << 0.0;
    QTest::newRow("factor5 3 decimals") << "Factor5" << 7.0004 << 7.0;
    QTest::newRow("strands 3 decimals") << "Strands" << 0.0496 << 0.05;
    QTest::newRow("iterations") << "MaxIterations" << 250.0 << 250.0;
    QTest::newRow("iterations above the buffers") << "MaxIterations" << 100000.0 << 49999.0;
  }
  void ShowingFillsTheEditsRoundedToTheirDecimalsAndRange() {
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(double, shown);
    auto* f = Recorder();
    TFormulaVars& v = f->State.FormulaVars;
    double* target = field == "PowerFactor" ? &v.PowerFactor
                     : field == "Factor4"   ? &v.Factor4
                     : field == "Factor5"   ? &v.Factor5
                     : field == "Strands"   ? &v.Strands
                                            : nullptr;
    if (target) *target = value;
    else v.MaxIterations = static_cast<int32_t>(value);
    f->Parameters1Click();
    QVERIFY(Params1->isVisible());
    const double inEdit = field == "PowerFactor" ? Params1->SpinPower->value()
                          : field == "Factor4"   ? Params1->dFactor4->value()
                          : field == "Factor5"   ? Params1->dFactor5->value()
                          : field == "Strands"   ? Params1->dStrands->value()
                                                 : Params1->SpinMaxIteration->value();
    QCOMPARE(inEdit, shown);
    // The next drawing, from any command, takes what the window shows.
    f->ResetButtonClick();
    QCOMPARE(target ? *target : double(v.MaxIterations), shown);
    if (!target) QCOMPARE(f->DetailsSpinEdit->value(), int(shown));
    f->ParamsButton->click();
    QVERIFY(!Params1->isVisible());
    QuietTimers();
  }

  void EveryDrawingTakesTheTypedValuesWhileVisibleAndNoneWhileHidden() {
    auto* f = Recorder();
    TFormulaVars& v = f->State.FormulaVars;
    v.MaxIterations = 40;
    f->ParamsButton->click();
    QVERIFY(Params1->isVisible());
    TypeInto(Params1->SpinMaxIteration, "57");
    TypeInto(Params1->dStrands, "1.23456");  // a fourth decimal cannot be typed
    QCOMPARE(Params1->dStrands->text(), QString("1.234"));
    TypeInto(Params1->SpinPower, "3.5");
    TypeInto(Params1->dFactor4, "0.75");
    TypeInto(Params1->dFactor5, "12");
    // Typed, not applied: a render command's drawing takes them.
    const int before = f->Drawings();
    f->RenderClick(v.RenderMethod);
    QCOMPARE(f->Drawings(), before + 1);
    QCOMPARE(v.MaxIterations, 57);
    QCOMPARE(v.Strands, 1.234);
    QCOMPARE(v.PowerFactor, 3.5);
    QCOMPARE(v.Factor4, 0.75);
    QCOMPARE(v.Factor5, 12.0);
    // The drawing shows the limit in the toolbar's edit, which arms the iteration timer.
    QCOMPARE(f->DetailsSpinEdit->value(), 57);
    QVERIFY(f->Timer4->Enabled());
    QuietTimers();

    // Hidden, the window's values take no part, and showing it again refills it.
    TypeInto(Params1->dStrands, "9");
    f->Parameters1Click();
    QVERIFY(!Params1->isVisible());
    f->Draw1Click();
    QCOMPARE(v.Strands, 1.234);
    QCOMPARE(Params1->dStrands->value(), 9.0);  // kept while hidden
    f->Parameters1Click();
    QCOMPARE(Params1->dStrands->value(), 1.234);
    Params1->hide();
  }

  // A value typed past an edit's bounds is limited to them when the typing ends (Enter here;
  // leaving the edit is tested with the edits themselves), and the drawing takes the limited
  // value.
  void TypedValuesPastTheBoundsAreLimited_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("iterations") << "SpinMaxIteration" << "60000" << "49999";
    QTest::newRow("power below 1") << "SpinPower" << "0.5" << "1.00";
    QTest::newRow("strands past 10000") << "dStrands" << "123456" << "10000.000";
  }
  void TypedValuesPastTheBoundsAreLimited() {
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    auto* f = Recorder();
    f->State.FormulaVars.MaxIterations = 40;
    f->State.FormulaVars.PowerFactor = 2;
    f->ParamsButton->click();
    QVERIFY(Params1->isVisible());
    auto* box = Params1->findChild<QAbstractSpinBox*>(edit);
    QVERIFY(box);
    TypeInto(box, typed);
    QCOMPARE(box->text(), typed);  // every keystroke taken
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->text(), shown);
    Params1->SpeedButton1->click();
    const TFormulaVars& v = f->State.FormulaVars;
    const double taken = edit == "SpinMaxIteration" ? v.MaxIterations : edit == "SpinPower" ? v.PowerFactor : v.Strands;
    QCOMPARE(taken, shown.toDouble());
    Params1->hide();
    QuietTimers();
  }

  // A drawing or recolouring that starts while a number is still being typed (here by the
  // toolbar edits' timers) takes the text as Enter would, and the edits then show the values
  // taken: the value used, the one a save writes and the text shown agree.
  void ValuesTakenWhileTypingAreTheValuesShown_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("line");  // of the value in a parameter file, from 1
    QTest::newRow("iterations") << "SpinMaxIteration" << "60000" << "49999" << 20;
    QTest::newRow("strands") << "dStrands" << "123456" << "10000.000" << 26;
    QTest::newRow("intensity, 23 digits") << "IntensityRxSpinEdit" << QString(23, '9') << "1000000000000000.000" << 23;
    QTest::newRow("intensity, 330 digits") << "IntensityRxSpinEdit" << QString(330, '9') << "1000000000000000.000" << 23;
  }
  void ValuesTakenWhileTypingAreTheValuesShown() {
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, line);
    auto* f = Recorder();
    TFormulaVars& v = f->State.FormulaVars;
    v.MaxIterations = 40;
    const double intensity = v.Intensity;
    const bool toolbar = edit == "IntensityRxSpinEdit";
    if (!toolbar) {
      f->ParamsButton->click();
      QVERIFY(Params1->isVisible());
    }
    auto* box = toolbar ? f->findChild<QAbstractSpinBox*>(edit) : Params1->findChild<QAbstractSpinBox*>(edit);
    QVERIFY(box);
    const int before = f->Drawings();
    TypeInto(box, typed);
    QCOMPARE(box->text(), typed);
    if (toolbar) {
      // The intensity timer recolours two seconds after the last change.
      QVERIFY(f->Timer5->Enabled());
      QVERIFY(QTest::qWaitFor([&] { return !f->Timer5->Enabled(); }, 10000));
      QCOMPARE(v.Intensity, shown.toDouble());
    } else {
      // The toolbar's iteration edit schedules a drawing, which takes the window's values.
      TypeInto(f->DetailsSpinEdit, "41");
      QVERIFY(QTest::qWaitFor([&] { return f->Drawings() > before && f->State.Busy == 0; }, 20000));
      const double taken = edit == "SpinMaxIteration" ? v.MaxIterations : v.Strands;
      QCOMPARE(taken, shown.toDouble());
    }
    QCOMPARE(box->text(), shown);
    const QList<QByteArray> saved = QByteArray::fromStdString(FormatParameterFile(f->State, '.')).split('\n');
    QVERIFY(saved.size() > line);
    QCOMPARE(saved[line - 1], QByteArray::fromStdString(FormatNumber(shown.toDouble(), '.')) + "\r");
    Params1->hide();
    QuietTimers();
    v.Intensity = intensity;
    f->IntensityRxSpinEdit->setValue(intensity);
    f->DetailsSpinEdit->setValue(32);
    QuietTimers();
  }

  // The toolbar's iteration edit limits the same way.
  void TheToolbarIterationEditLimitsTypedValues() {
    auto* f = Recorder();
    TypeInto(f->DetailsSpinEdit, "60000");
    QTest::keyClick(f->DetailsSpinEdit, Qt::Key_Return);
    QCOMPARE(f->DetailsSpinEdit->value(), 49999);
    QCOMPARE(f->DetailsSpinEdit->text(), QString("49999"));
    f->DetailsSpinEdit->setValue(32);
    QuietTimers();
    // Without Enter, the iteration timer's drawing takes the limited value and the edit shows
    // it; that scheduled no second drawing.
    f->State.FormulaVars.MaxIterations = 40;
    const int before = f->Drawings();
    TypeInto(f->DetailsSpinEdit, "60000");
    QVERIFY(QTest::qWaitFor([&] { return f->Drawings() > before && f->State.Busy == 0; }, 20000));
    QCOMPARE(f->State.FormulaVars.MaxIterations, 49999);
    QCOMPARE(f->DetailsSpinEdit->text(), QString("49999"));
    QVERIFY(!f->Timer4->Enabled());
    f->DetailsSpinEdit->setValue(32);
    QuietTimers();
  }

  void ApplyDrawsAtOnceAndTheIterationEditDrawsAgainTwoSecondsLater() {
    auto* f = Recorder();
    f->State.FormulaVars.MaxIterations = 30;
    f->Parameters1Click();
    Params1->SpinMaxIteration->setValue(44);
    const int before = f->Drawings();
    Params1->SpeedButton1->click();
    QCOMPARE(f->Drawings(), before + 1);
    QCOMPARE(f->State.FormulaVars.MaxIterations, 44);
    QVERIFY(f->Timer4->Enabled());
    QVERIFY(QTest::qWaitFor([&] { return f->Drawings() == before + 2 && f->State.Busy == 0; }, 5000));
    QCOMPARE(f->State.FormulaVars.MaxIterations, 44);
    // "Apply" with the limit unchanged draws once only.
    Params1->SpeedButton1->click();
    QCOMPARE(f->Drawings(), before + 3);
    QVERIFY(!f->Timer4->Enabled());
    Params1->hide();
  }

  void XYSizePresetsFillTheEditsOnly_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("80") << "N80by60" << 80 << 60;
    QTest::newRow("160") << "N160by120" << 160 << 120;
    QTest::newRow("320") << "N320by240" << 320 << 240;
    QTest::newRow("640") << "N640by480" << 640 << 480;
    QTest::newRow("800") << "N800by600" << 800 << 600;
    QTest::newRow("1024") << "N1024by768" << 1024 << 768;
  }
  void XYSizePresetsFillTheEditsOnly() {
    QFETCH(QString, item);
    QFETCH(int, width);
    QFETCH(int, height);
    auto* f = Recorder();
    f->XYSizeMenuClick();
    QVERIFY(XYSize1->isVisible());
    QCOMPARE(XYSize1->SpinWidth->value(), 80);  // filled from the picture size
    QCOMPARE(XYSize1->SpinHeight->value(), 60);
    const int before = f->Drawings();
    auto* preset = XYSize1->findChild<QAction*>(item);
    QVERIFY(preset);
    preset->trigger();
    QCOMPARE(XYSize1->SpinWidth->value(), width);
    QCOMPARE(XYSize1->SpinHeight->value(), height);
    QCOMPARE(f->Drawings(), before);
    QCOMPARE(f->State.FormulaVars.PicWidth, 80);
    f->XYSizeButton->click();
    QVERIFY(!XYSize1->isVisible());
  }

  void XYSizePresetHandlersFillTheEdits() {
    struct Preset {
      void (TXYSize1::*click)();
      int width, height;
    };
    const Preset presets[] = {{&TXYSize1::N80by60Click, 80, 60},     {&TXYSize1::N160by120Click, 160, 120},
                              {&TXYSize1::N320by240Click, 320, 240}, {&TXYSize1::N640by480Click, 640, 480},
                              {&TXYSize1::N800by600Click, 800, 600}, {&TXYSize1::N1024by768Click, 1024, 768}};
    XYSize1->SetSize(1, 1);
    for (const Preset& p : presets) {
      (XYSize1->*p.click)();
      QCOMPARE(XYSize1->SpinWidth->value(), p.width);
      QCOMPARE(XYSize1->SpinHeight->value(), p.height);
    }
  }

  // Sizes typed without Enter: "Apply" takes them as Enter would give them, limited to the
  // edits' range, and the edits show what was taken.
  void XYSizeApplyTakesTheTypedSizeAndDraws_data() {
    QTest::addColumn<QString>("typedWidth");
    QTest::addColumn<QString>("typedHeight");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("inside the range") << "100" << "50" << 100 << 50;
    QTest::newRow("past the range") << "5000" << "0" << TXYSize1::MaxSide << TXYSize1::MinSide;
  }
  void XYSizeApplyTakesTheTypedSizeAndDraws() {
    QFETCH(QString, typedWidth);
    QFETCH(QString, typedHeight);
    QFETCH(int, width);
    QFETCH(int, height);
    auto* f = Recorder();
    f->XYSizeMenuClick();
    TypeInto(XYSize1->SpinWidth, typedWidth);
    TypeInto(XYSize1->SpinHeight, typedHeight);
    QCOMPARE(XYSize1->SpinWidth->text(), typedWidth);  // no Enter: still as typed
    QCOMPARE(XYSize1->SpinHeight->text(), typedHeight);
    QCOMPARE(f->State.FormulaVars.PicWidth, 80);  // nothing taken before "Apply"
    const int before = f->Drawings();
    QTest::mouseClick(XYSize1->ApplyButton, Qt::LeftButton);
    QCOMPARE(f->Drawings(), before + 1);
    QCOMPARE(f->State.FormulaVars.PicWidth, width);
    QCOMPARE(f->State.FormulaVars.PicHeight, height);
    QCOMPARE(f->ViewBitmap().Width(), width);
    QCOMPARE(f->ViewBitmap().Height(), height);
    QCOMPARE(XYSize1->SpinWidth->text(), QString::number(width));
    QCOMPARE(XYSize1->SpinHeight->text(), QString::number(height));
    // Hidden, a size change keeps the state's size whatever the edits show.
    XYSize1->hide();
    XYSize1->SetSize(64, 48);
    ApplyImageSize();
    QCOMPARE(f->State.FormulaVars.PicWidth, width);
    QCOMPARE(f->ViewBitmap().Width(), width);
  }

  void SizesBelowOnePixelNeverReachADrawing() {
    auto* f = Recorder();
    f->XYSizeMenuClick();
    XYSize1->SetSize(0, -5);
    QCOMPARE(XYSize1->SpinWidth->value(), 1);
    QCOMPARE(XYSize1->SpinHeight->value(), 1);
    XYSize1->SetSize(70, 40);
    // Typed sizes below 1 become 1 when the typing ends.
    TypeInto(XYSize1->SpinWidth, "0");
    QTest::keyClick(XYSize1->SpinWidth, Qt::Key_Return);
    TypeInto(XYSize1->SpinHeight, "-3");
    QTest::keyClick(XYSize1->SpinHeight, Qt::Key_Return);
    XYSize1->ApplyButton->click();
    QCOMPARE(f->State.FormulaVars.PicWidth, 1);
    QCOMPARE(f->State.FormulaVars.PicHeight, 1);
    QCOMPARE(f->ViewBitmap().Height(), 1);
    XYSize1->hide();
    QVERIFY(Messages().isEmpty());
    // A size below 1 that reaches the engine another way is refused with a message.
    const int before = f->Drawings();
    f->State.FormulaVars.PicWidth = 0;
    f->Draw1Click();
    QCOMPARE(f->Drawings(), before);
    QCOMPARE(Messages().size(), 1);
    QVERIFY(Messages()[0].contains("picture size"));
    f->State.FormulaVars.PicWidth = 80;
  }
};

PALVOR_WINDOW_TEST_MAIN(ParamsWindowsTest)
#include "params_windows_test.moc"
