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

  void InitHeader();
  // Fills the list from the library through `rec`, which is left as it was found.
  void UpdateListView(TFormulaVars& rec);
  void ListView1Click();
};
