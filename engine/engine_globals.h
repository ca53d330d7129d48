// The engine's links to the main window: its record, its drawing-control fields and its
// operations. The window (or a test) sets them before it calls into the engine.
#pragma once

#include "formula_record.h"
#include "main_state.h"
#include "window_link.h"

extern TFormulaVars* FormulaRec;  // the record passed to the formula library
extern TMainState* MainState;     // the window's drawing state (holds the record)
extern WindowLink* Window;        // the window's operations

// Points the engine at a window's state and operations (FormulaRec := its record).
void AttachWindow(TMainState* state, WindowLink* window);
