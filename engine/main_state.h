// The main window's drawing state as the engine sees it: the shared record and the
// drawing-control fields that live beside it in the window.
#pragma once

#include <cstdint>

#include "formula_record.h"

struct TMainState {
  TFormulaVars FormulaVars{};

  // Drawing control (-1 = true, 0 = false for the flags).
  int32_t DrawIdle = -1;     // 0 while a drawing runs; -1 when idle or a stop was requested
  int32_t Busy = 0;          // -1 while a drawing runs
  int32_t PercentLeft = 0;   // pixels of the running drawing not yet computed, 100 .. 0
  int32_t DrawingDone = 0;   // -1 once the first drawing has ended

  // The view frozen at the start of the last drawing, and one pixel's plane size.
  double ViewXMin = 0, ViewYMin = 0, ViewXMax = 0, ViewYMax = 0;
  double ViewStepX = 0, ViewStepY = 0;

  int32_t Rotation = 0;          // 0 normal, 1 rotate 90, 2 mirror and rotate, 3 mirror
  int32_t TransformMethod = 0;   // 0 none, 1 swirly, 2 sine, 3 complex sine, 4 inversion
  int32_t ZoomTenthOnReset = 0;  // ResetView uses magnification 0.1 when set

  uint32_t BackgroundColor = 0;  // fill colour of a rebuilt bitmap

  // Values that only parameter files carry: the reader stores them, the writer writes them
  // back, nothing else reads them.
  int32_t Reserved40 = 1, Reserved41 = 1;             // lines 40, 41
  double Reserved51 = 0, Reserved173 = 0, Reserved174 = 0;  // lines 51, 173, 174
  int32_t Reserved52 = 0;                             // line 52, flag (-1 true, 0 false)
  int32_t Reserved175To186[12] = {};                  // lines 175 .. 186, flags
  double ReservedPairs[120] = {};                     // entry i (1 .. 120) at index i - 1

  TMainState() { SetStartupValues(FormulaVars); }
};
