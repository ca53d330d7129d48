// The formula list window: one line per formula of the bound library with the catalogue's
// texts, the current formula marked, the record left as it was; a click makes the clicked
// formula current, leaves Julia mode and the inverse formula, and draws it with the view reset.
#include <QDir>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <vector>

#include "binding.h"
#include "draw_fractal.h"
#include "engine_globals.h"
#include "list_form.h"
#include "parameter_file.h"
#include "start_or_load.h"
#include "ui_test_support.h"

namespace {

QTableWidget* List() { return ListForm->ListView1; }

QList<int> CheckedLines() {
  QList<int> lines;
  for (int i = 0; i < List()->rowCount(); ++i)
    if (List()->item(i, 0)->checkState() == Qt::Checked) lines.append(i);
  return lines;
}

QList<int> SelectedLines() {
  QList<int> lines;
  for (const QModelIndex& index : List()->selectionModel()->selectedRows()) lines.append(index.row());
  return lines;
}

// A real mouse click on a line's first column.
void ClickLine(int line, Qt::KeyboardModifiers modifiers = {}) {
  List()->scrollToItem(List()->item(line, 0));
  const QRect rect = List()->visualItemRect(List()->item(line, 0));
  QTest::mouseClick(List()->viewport(), Qt::LeftButton, modifiers, rect.center());
}

// A stand-in for the library's _info: records the indices it is asked for and hands out
// texts of its own.
std::vector<int32_t> InfoCalls;
std::vector<TFormulaVars*> InfoRecords;
int32_t FakeInfo(TFormulaVars* v) {
  static const char* const texts[3] = {"fake text 0", "fake text 1", "fake text 2"};
  InfoCalls.push_back(v->FormulaIndex);
  InfoRecords.push_back(v);
  v->FormulaText = texts[v->FormulaIndex % 3];
  v->FormulaName = "fake name";
  return v->FormulaIndex;
}

}  // namespace

class FormulaListTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(CreateSettledWindows()); }
  void cleanup() { DestroyAppWindows(); }

  void ShowingListsEveryFormulaWithTheCatalogueTextsAndLeavesTheRecordAsFound() {
    auto* f = Recorder();
    TFormulaVars& v = f->State.FormulaVars;
    QCOMPARE(v.FormulaCount, 49);
    QCOMPARE(v.FormulaIndex, 1);
    const char* const text = v.FormulaText;
    const char* const name = v.FormulaName;
    const std::string fileBefore = FormatParameterFile(f->State, '.');
    QCOMPARE(List()->horizontalHeaderItem(0)->text(), QString("Title"));

    f->FormulaButtom->click();
    QVERIFY(ListForm->isVisible());
    QCOMPARE(List()->rowCount(), 49);
    QCOMPARE(List()->columnCount(), 2);
    QCOMPARE(List()->horizontalHeaderItem(0)->text(), QString("Formula file: zuvex01.qvf"));
    QCOMPARE(List()->horizontalHeaderItem(1)->text(), QString("Description"));
    // Lines numbered 0 to 48 in formula order.
    for (int i = 0; i < 49; ++i)
      QVERIFY2(List()->item(i, 0)->text().startsWith(QString::number(i) + ": "), qPrintable(QString::number(i)));
    // Texts of the catalogue, trailing blanks included.
    const struct {
      int line;
      const char* title;
      const char* description;
    } rows[] = {
        {0, "0: z*z+c ", "Mandelbrot Method "},
        {1, "1: z*z+c ", "Newton Method "},
        {7, "7: Phoenix", "i=0.568"},
        {8, "8: z = z*z*z-aa3*z+b; ", "Cubic CBAP (by Tirvan Moldrake)"},
        {10, "10: z = z*z*z-aa3*z+b;", "Cubic (CCAP by Tirvan Moldrake"},
        {44, "44: z = z-((z2*z3-z)/(2*z*z3-1))-c);", "44 "},
        {48, "48: z = z-((z4*z5-z3-z2-z-zsin)/(4*z3*z5-3*z2-2*z-1-zcos)) - c;", "48 "},
    };
    for (const auto& row : rows) {
      QCOMPARE(List()->item(row.line, 0)->text(), QString(row.title));
      QCOMPARE(List()->item(row.line, 1)->text(), QString(row.description));
    }
    // The current formula's line alone is checked, and it is the selected one.
    QCOMPARE(CheckedLines(), QList<int>{1});
    QCOMPARE(SelectedLines(), QList<int>{1});
    // The record is as it was: a parameter file written now is the one written before.
    QCOMPARE(v.FormulaIndex, 1);
    QCOMPARE(v.FormulaText, text);
    QCOMPARE(v.FormulaName, name);
    QCOMPARE(FormatParameterFile(f->State, '.'), fileBefore);
    QCOMPARE(FormulaRec, &v);

    // The same command hides it; showing again builds the lines anew, for the formula of now.
    f->Formulas1Click();
    QVERIFY(!ListForm->isVisible());
    v.FormulaIndex = 30;
    f->Formulas1Click();
    QCOMPARE(List()->rowCount(), 49);
    QCOMPARE(CheckedLines(), QList<int>{30});
    QCOMPARE(SelectedLines(), QList<int>{30});
  }

  // A click on a line (the current one or another) takes Julia mode and the inverse formula
  // back and draws the formula with the view reset; the formula's texts in the record stay.
  void ClickMakesTheFormulaCurrentAndDrawsItInMandelbrotMode_data() {
    QTest::addColumn<int>("line");
    QTest::newRow("another formula") << 7;
    QTest::newRow("the current formula") << 1;
  }
  void ClickMakesTheFormulaCurrentAndDrawsItInMandelbrotMode() {
    QFETCH(int, line);
    auto* f = Recorder();
    TFormulaVars& v = f->State.FormulaVars;
    const char* const text = v.FormulaText;
    const char* const name = v.FormulaName;
    f->Formulas1Click();
    // A zoomed Julia drawing of the inverse formula.
    v.JuliaMode = 1;
    v.JuliaTaken = 1;
    v.JuliaC = {0.3, -0.4};
    v.InsideOut = 1;
    v.CenterX = 0.25;
    v.CenterY = -0.5;
    v.Magnification = 8;
    const int32_t pickPending = f->JuliaPickPending;
    const QString juliaCaption = f->JuliaButton->text();
    const int before = f->Drawings();

    ClickLine(line);
    QCOMPARE(f->Drawings(), before + 1);
    QCOMPARE(v.FormulaIndex, line);
    QCOMPARE(v.JuliaMode, 0);
    QCOMPARE(v.JuliaTaken, 0);
    QCOMPARE(v.InsideOut, 0);
    QCOMPARE(v.CenterX, 0.0);
    QCOMPARE(v.CenterY, 0.0);
    QCOMPARE(v.Magnification, 1.0);
    QCOMPARE(CheckedLines(), QList<int>{line});
    QCOMPARE(SelectedLines(), QList<int>{line});
    // Only the index changed: the texts wait for the next binding or parameter file.
    QCOMPARE(v.FormulaText, text);
    QCOMPARE(v.FormulaName, name);
    QCOMPARE(f->JuliaPickPending, pickPending);
    QCOMPARE(f->JuliaButton->text(), juliaCaption);
    QVERIFY(ListForm->isVisible());

    // The picture is that formula's plain start picture.
    const quint64 drawn = PictureSum();
    ResetAndDraw();
    QCOMPARE(PictureSum(), drawn);
  }

  void ClickThatLeavesNoLineSelectedDoesNothing() {
    auto* f = Recorder();
    TFormulaVars& v = f->State.FormulaVars;
    f->Formulas1Click();
    v.JuliaMode = 1;
    v.InsideOut = 1;
    const int before = f->Drawings();
    // A control-click on the selected line deselects it.
    ClickLine(1, Qt::ControlModifier);
    QVERIFY(SelectedLines().isEmpty());
    List()->clearSelection();
    ListForm->ListView1Click();
    QCOMPARE(f->Drawings(), before);
    QCOMPARE(v.FormulaIndex, 1);
    QCOMPARE(v.JuliaMode, 1);
    QCOMPARE(v.InsideOut, 1);
    QCOMPARE(CheckedLines(), QList<int>{1});
  }

  // _info reads its tables unchecked: it is asked for the listed lines only, never beyond the
  // library's count nor beyond the 49 indices of the interface.
  void InfoIsAskedOnlyForIndicesTheLibraryHas_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("lines");
    QTest::newRow("three formulas") << 3 << 1 << 3;
    QTest::newRow("no formula") << 0 << 1 << 0;
    QTest::newRow("negative count") << -5 << 1 << 0;
    QTest::newRow("more than the interface") << 60 << 55 << 49;
    QTest::newRow("huge count") << 2147483647 << 2 << 49;
  }
  void InfoIsAskedOnlyForIndicesTheLibraryHas() {
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(int, lines);
    auto* f = Recorder();
    TFormulaVars& v = f->State.FormulaVars;
    const InfoProcType realInfo = InfoProc;
    InfoProc = FakeInfo;
    InfoCalls.clear();
    InfoRecords.clear();
    v.FormulaCount = count;
    v.FormulaIndex = current;
    const char* const text = v.FormulaText;
    f->Formulas1Click();
    InfoProc = realInfo;

    QCOMPARE(List()->rowCount(), lines);
    std::vector<int32_t> expected;
    for (int i = 0; i < lines; ++i) expected.push_back(i);
    QCOMPARE(InfoCalls, expected);
    for (TFormulaVars* r : InfoRecords) QCOMPARE(r, &v);
    if (lines > 2) {
      QCOMPARE(List()->item(2, 0)->text(), QString("2: fake text 2"));
      QCOMPARE(List()->item(2, 1)->text(), QString("fake name"));
    }
    // A current formula that has no line leaves every line unchecked and unselected.
    QCOMPARE(CheckedLines(), current < lines ? QList<int>{current} : QList<int>{});
    QCOMPARE(SelectedLines(), current < lines ? QList<int>{current} : QList<int>{});
    QCOMPARE(v.FormulaIndex, current);
    QCOMPARE(v.FormulaText, text);
    QCOMPARE(v.FormulaCount, count);
    v.FormulaCount = 49;
    v.FormulaIndex = 1;
  }

  void WithoutALibraryTheListHasOnlyItsHeader() {
    auto* f = Recorder();
    TFormulaVars& v = f->State.FormulaVars;
    v.FormulaCount = 0;
    v.LibraryName = nullptr;
    f->Formulas1Click();
    QCOMPARE(List()->rowCount(), 0);
    QCOMPARE(List()->horizontalHeaderItem(0)->text(), QString("Formula file: "));
    // A click finds no line and does nothing.
    const int before = f->Drawings();
    ListForm->ListView1Click();
    QCOMPARE(f->Drawings(), before);
    v.FormulaCount = 49;
  }

  void ParameterFileLoadHidesTheListAndTheNextShowingChecksTheFilesFormula() {
    auto* f = Recorder();
    TFormulaVars& v = f->State.FormulaVars;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("twelve.qmz");
    v.FormulaIndex = 12;
    QVERIFY(WriteParameterFile(path.toStdString(), f->State));
    v.FormulaIndex = 1;
    f->Formulas1Click();
    QVERIFY(ListForm->isVisible());

    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(dir.path());
    ChooseParameterFile(path.toStdString());
    StartOrLoad();
    QDir::setCurrent(oldDir);
    QVERIFY(!ListForm->isVisible());
    QCOMPARE(v.FormulaIndex, 12);
    QCOMPARE(QString(v.FormulaText), QString("z = z = z-(z4-z2*csin(z))/(4*z3-c2*ccos(z))+v->c;"));

    f->Formulas1Click();
    QCOMPARE(List()->rowCount(), 49);
    QCOMPARE(CheckedLines(), QList<int>{12});
    QCOMPARE(SelectedLines(), QList<int>{12});
    QCOMPARE(List()->item(12, 1)->text(), QString("12 "));
  }
};

PALVOR_WINDOW_TEST_MAIN(FormulaListTest)
#include "formula_list_test.moc"
