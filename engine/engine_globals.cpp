/*
 * Storage for the engine's window links, null until set.
 */
#include "engine_globals.h"

TFormulaVars* FormulaRec = nullptr;
TMainState* MainState = nullptr;
WindowLink* Window = nullptr;

void AttachWindow(TMainState* state, WindowLink* window) {
  MainState = state;
  Window = window;
  // Null state, null record.
  FormulaRec = state ? &state->FormulaVars : nullptr;
}
