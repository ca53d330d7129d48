// The formula library's exports, by name: the program binds them with dlsym; the library's
// tests call them directly.
#pragma once

#include <cstdint>

#include "formula_record.h"

#define ZUVEX_EXPORT extern "C" __attribute__((visibility("default")))

// Number of formulas: 49.
ZUVEX_EXPORT int32_t _total(void);
// Points FormulaText and FormulaName at the texts of formula FormulaIndex; returns the index.
ZUVEX_EXPORT int32_t _info(TFormulaVars* v);
// Runs formula FormulaIndex for the point in the record; the result means nothing.
ZUVEX_EXPORT int32_t _formula(TFormulaVars* v);
