// The formula catalogue: one row per formula, indexed by formula number.
#pragma once

#include "formulas.h"

namespace zuvex {

struct CatalogueRow {
  FormulaRoutine routine;  // runs formula n for one point
  const char* expression;  // handed out as FormulaText
  const char* name;        // handed out as FormulaName
};

extern const CatalogueRow Catalogue[FormulaTotal];

}  // namespace zuvex
