// The drawing loop and the view control around it.
//
// DrawFractal draws the whole picture of the current state in four passes; pass p computes
// the columns p, p + 4, p + 8, ... of every row and paints each computed pixel as a block of
// (4 - p) x (4 - p) cells. After every 8th row, and between pixels whenever about 50 ms have
// passed since the last time, it lets the window handle its messages, so a command (a stop,
// another drawing, a recolouring) can run inside a drawing.
#pragma once

#include <cstdint>
#include <string>

#include "main_state.h"

// Column, row and pass of the drawing loop. They are shared by every drawing, so a drawing
// started inside another one leaves them where it ended, and the interrupted drawing does
// not resume.
extern int32_t DrawX;
extern int32_t DrawY;
extern int32_t DrawPass;

// One complete drawing of the current state (see draw_fractal.cpp for the steps).
void DrawFractal();
// The view back to its start: centre 0 + 0i, magnification 1 (0.1 with ZoomTenthOnReset).
void ResetView();
// ResetView, then DrawFractal.
void ResetAndDraw();
// Takes the XY size window's values when it is visible, rebuilds the bitmap and draws.
void ApplyImageSize();
// View extents of `state` from its centre, magnification and picture size; pixels come out
// square: x runs over CenterX +- (1 + W/H) / Magnification, y over CenterY +- (1 + H/W) /
// Magnification.
void ComputeViewExtents(TMainState& state);

// The message of a floating-point fault that ended `what` ("Drawing", "Recolouring") at
// pixel (x, y), naming the raised fault.
std::string FaultMessage(const char* what, int32_t x, int32_t y);
