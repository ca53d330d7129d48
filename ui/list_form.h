// The formula list: every formula of the loaded library with its number, expression and
// name; a click makes that formula current and draws it.
#pragma once

#include <QWidget>

#include "formula_record.h"

class QTableWidget;

class TListForm : public QWidget {
  Q_OBJECT

 public:
  explicit TListForm(QWidget* parent = nullptr);

  QTableWidget* ListView1 = nullptr;
  TFormulaVars* ListFormulaRec = nullptr;

  void FormCreate();
  // Report view with the columns "Title" (400 pixels) and "Description" (200 pixels).
  void InitHeader();
  // Fills the list from the library through `rec`, one line per formula (its number and
  // expression text, its name), the current formula's line checked and selected; `rec` is
  // left as it was found. Only indices the library's _info accepts (0 .. 48) are listed.
  void UpdateListView(TFormulaVars& rec);
  // Makes the selected line's formula current (out of Julia mode and the inverse formula)
  // and draws it with the view reset; nothing when no line is selected.
  void ListView1Click();
};
