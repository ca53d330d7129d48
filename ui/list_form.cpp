/*
 * Lists the library's formulas in a two-column table and turns a click on a row into a change of
 * formula. UpdateListView remembers the record it was given and steps that record through the
 * indices to collect the texts, then restores it. ListView1Click later writes the chosen row into
 * the same record and starts the drawing through the main form, so the record must outlive the
 * list's use of it.
 */
#include "list_form.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app_windows.h"
#include "binding.h"
#include "engine_globals.h"
#include "guarded.h"
#include "main_form.h"

namespace {

// The texts are the library's 8-bit strings; none (no library) reads as empty.
QString LibraryText(const char* text) { return QString::fromLatin1(text ? text : ""); }

}  // namespace

TListForm::TListForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName("ListForm");
  setWindowTitle("Formula Selection");
  resize(398, 245);
  ListView1 = new QTableWidget(this);
  ListView1->setObjectName("ListView1");
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setShowGrid(true);
  ListView1->verticalHeader()->hide();
  ListView1->verticalHeader()->setDefaultSectionSize(18);
  QFont mono("Courier New");
  mono.setStyleHint(QFont::TypeWriter);
  mono.setPixelSize(13);
  ListView1->setFont(mono);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ListView1);
  FormCreate();
  // A mouse click is the trigger, not a change of selection, so the selectRow call in
  // UpdateListView starts no drawing.
  connect(ListView1, &QTableWidget::cellClicked, this, [this] { Guarded(this, [this] { ListView1Click(); }); });
}

void TListForm::FormCreate() { InitHeader(); }

void TListForm::InitHeader() {
  ListView1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ListView1->setColumnCount(2);
  ListView1->setHorizontalHeaderLabels({"Title", "Description"});
  ListView1->setColumnWidth(0, 400);
  ListView1->setColumnWidth(1, 200);
}

void TListForm::UpdateListView(TFormulaVars& rec) {
  ListFormulaRec = &rec;
  ListView1->setRowCount(0);
  // The loop below overwrites these three fields, so they are kept here and put back at the end.
  const int32_t keptIndex = rec.FormulaIndex;
  const char* const keptText = rec.FormulaText;
  const char* const keptName = rec.FormulaName;
  ListView1->setHorizontalHeaderItem(0, new QTableWidgetItem("Formula file: " + LibraryText(rec.LibraryName)));

  // _info looks its texts up unchecked, so only the interface's indices are listed (and a
  // library reporting a huge count cannot make the list endless).
  const int32_t lines = std::clamp(rec.FormulaCount, 0, LastFormulaIndexOfInterface + 1);
  // CallInfo takes no argument and works through this global, which therefore points at rec during
  // the loop and is restored afterwards.
  TFormulaVars* const engineRec = FormulaRec;
  FormulaRec = &rec;
  // With 48 as the last index, a reported count of 60 gives 49 rows, and a negative count gives
  // none.
  ListView1->setRowCount(lines);
  for (int32_t i = 0; i < lines; ++i) {
    rec.FormulaIndex = i;
    CallInfo();
    auto* title = new QTableWidgetItem(QString::number(i) + ": " + LibraryText(rec.FormulaText));
    title->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    title->setCheckState(i == keptIndex ? Qt::Checked : Qt::Unchecked);
    auto* name = new QTableWidgetItem(LibraryText(rec.FormulaName));
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    ListView1->setItem(i, 0, title);
    ListView1->setItem(i, 1, name);
    // A current index outside the listed range leaves no row checked or selected.
    if (i == keptIndex) ListView1->selectRow(i);
  }
  FormulaRec = engineRec;
  rec.FormulaIndex = keptIndex;
  rec.FormulaText = keptText;
  rec.FormulaName = keptName;
}

void TListForm::ListView1Click() {
  const QList<QTableWidgetItem*> selected = ListView1->selectedItems();
  if (selected.isEmpty() || !ListFormulaRec) return;
  TFormulaVars& rec = *ListFormulaRec;
  // Rows were filled in index order and are not sorted, so the row number is the formula index.
  rec.FormulaIndex = selected.first()->row();
  // This moves the check mark to the chosen row and also undoes a toggle made by clicking a check
  // box directly.
  for (int i = 0; i < ListView1->rowCount(); ++i)
    if (QTableWidgetItem* item = ListView1->item(i, 0))
      item->setCheckState(i == rec.FormulaIndex ? Qt::Checked : Qt::Unchecked);
  // These are cleared before the reset below, because that call already draws with them.
  rec.JuliaMode = 0;
  rec.JuliaTaken = 0;
  rec.InsideOut = 0;
  MainForm->ResetButtonClick();
}
