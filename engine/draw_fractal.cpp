#include "draw_fractal.h"

#include <cfenv>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "bitmap32.h"
#include "colouring.h"
#include "compute_point.h"
#include "engine_globals.h"
#include "engine_unit_state.h"
#include "event_pacer.h"
#include "fp_faults.h"

int32_t DrawX = 0;
int32_t DrawY = 0;
int32_t DrawPass = 0;

namespace {

// Parts of a plane point nearer to 0 than the guard become the guard (always positive):
// 1e-20 above magnification 10, 0.001 at 10 and below.
constexpr double DeepGuard = 1e-20;
constexpr double ShallowGuard = 0.001;
constexpr double DeepMagnification = 10.0;

// The parameters window's values, while it is visible.
void TakeParamsWindowValues(TMainState& s) {
  const std::optional<ParamsWindowValues> p = Window->VisibleParamsValues();
  if (!p) return;
  TFormulaVars& v = s.FormulaVars;
  v.MaxIterations = p->MaxIterations;
  Window->SetDetailsSpinEdit(v.MaxIterations);
  v.PowerFactor = p->PowerFactor;
  v.Factor4 = p->Factor4;
  v.Factor5 = p->Factor5;
  v.Strands = p->Strands;
}

// The plane size of one pixel: the extent's difference and the division in extended
// precision, rounded once.
inline double PixelStep(double min, double max, int32_t pixels) {
  return (static_cast<long double>(max) - min) / pixels;
}

// Why the state cannot be drawn, before its extents are computed; empty when it can be.
std::string Refusal(const TFormulaVars& v) {
  char text[160];
  if (v.PicWidth < 1 || v.PicHeight < 1) {
    std::snprintf(text, sizeof text, "Cannot draw: the picture size is %d x %d", v.PicWidth,
                  v.PicHeight);
    return text;
  }
  if (v.Magnification == 0.0) return "Cannot draw: the magnification is 0";
  return {};
}

// Computes the view extents of `s` and checks them and the pixel steps: a magnification so
// small that they leave the 64-bit range leaves the view as it was and gives false.
bool ComputeCheckedExtents(TMainState& s) {
  TFormulaVars& v = s.FormulaVars;
  const double saved[8] = {v.XMin, v.XMax, v.YMin, v.YMax,
                           v.HalfExtentX, v.HalfExtentY, v.AspectX, v.AspectY};
  ClearFaults();
  ComputeViewExtents(s);
  double stepX = PixelStep(v.XMin, v.XMax, v.PicWidth);
  double stepY = PixelStep(v.YMin, v.YMax, v.PicHeight);
  FpBarrier(stepX);
  FpBarrier(stepY);
  if (!FaultRaised()) return true;
  ClearFaults();
  v.XMin = saved[0], v.XMax = saved[1], v.YMin = saved[2], v.YMax = saved[3];
  v.HalfExtentX = saved[4], v.HalfExtentY = saved[5], v.AspectX = saved[6], v.AspectY = saved[7];
  return false;
}

// Nothing runs: no progress, the progress timer off, the stop button disabled, Busy clear
// (a failed parameter-file reading leaves it set) and DrawIdle set, so that a drawing this
// one interrupted ends.
void BecomeIdle(TMainState& s) {
  s.PercentLeft = 0;
  Window->SetProgressTimer(false);
  Window->SetAbortEnabled(false);
  s.Busy = 0;
  s.DrawIdle = -1;
}

// The end of every drawing: stopped, finished, ended by a nested drawing or by a fault.
void EndDrawing(TMainState& s) {
  Window->SetStatusText("Ready...");
  BecomeIdle(s);
  s.FormulaVars.JuliaTaken = s.FormulaVars.JuliaMode;
  s.DrawingDone = -1;
  // A parameter file chosen during the drawing keeps its path in the caption, where the start
  // timer reads it.
  if (Window->Title() != "PARAM") Window->SetCaption(FileNamePart(LastCaption));
  Window->RepaintView();
}

// Paints the preview block of the pixel (x, y) just coloured, `size` x `size` cells: every
// cell inside the picture gets the pixel's colour and, while the picture fits the stored
// results, its raw results (cells past the right or bottom edge are skipped). The first cell
// goes through PutStoredPixel, which knows the channel order and the bitmap; the others copy
// what it wrote, the same for every cell. When it wrote nothing (a channel order outside
// 1 .. 6, a bitmap smaller than the picture) every cell goes through PutStoredPixel.
// A message box shown while the pixel was coloured can have let a smaller picture be drawn
// meanwhile: a block that now starts outside the picture is not painted, so the block copied
// runs from (x, y) to its far corner, both inside the bitmap when that corner is.
void PaintBlock(const TFormulaVars& v, int32_t x, int32_t y, int32_t size) {
  PutStoredPixel(x, y);
  if (size == 1) return;
  const int32_t xEnd = std::min(x + size, v.PicWidth);
  const int32_t yEnd = std::min(y + size, v.PicHeight);
  if (x >= xEnd || y >= yEnd) return;
  Bitmap32& bitmap = Window->ViewBitmap();
  if (v.ChannelOrder < 1 || v.ChannelOrder > 6 || !bitmap.Contains(xEnd - 1, yEnd - 1)) {
    for (int32_t j = y; j < y + size; ++j)
      for (int32_t i = x; i < x + size; ++i)
        if (i != x || j != y) PutStoredPixel(i, j);
    return;
  }
  const uint32_t colour = bitmap.Pixel(x, y);
  const bool fits = PictureFitsStore(v.PicWidth, v.PicHeight);
  for (int32_t i = x; i < xEnd; ++i) {
    for (int32_t j = y; j < yEnd; ++j) {
      if (fits) {
        StoredValueA[i][j] = v.ResultA;
        StoredValueB[i][j] = v.ResultB;
      }
      bitmap.SetPixel(i, j, colour);
    }
  }
}

// One pixel (DrawX, DrawY) of pass DrawPass. `remaining` counts the pixels not yet computed.
// Returns false when a floating-point fault ended the pixel (the flags stay raised).
inline bool DrawPixel(TMainState& s, double& remaining, double total) {
  TFormulaVars& v = s.FormulaVars;
  const int32_t x = DrawX;
  const int32_t y = DrawY;

  v.ResultC = 0;
  v.ResultD = 0;
  v.ResultA = 0;
  v.ResultB = 0;
  v.IterationCount = -1;

  // The pixel's plane point, with parts near 0 moved off it.
  double zr = static_cast<long double>(x) * s.ViewStepX + s.ViewXMin;
  double zi = static_cast<long double>(y) * s.ViewStepY + s.ViewYMin;
  const double guard = v.Magnification > DeepMagnification ? DeepGuard : ShallowGuard;
  if (std::fabs(zr) < guard) zr = guard;
  if (std::fabs(zi) < guard) zi = guard;
  v.z = {zr, zi};

  if (v.JuliaMode == 0) {
    v.c = v.z;
  } else if (v.JuliaTaken == 0) {
    v.c = v.JuliaC;
  }

  s.PercentLeft =
      100 - static_cast<int32_t>(std::llrint((1.0L - remaining / static_cast<long double>(total)) * 100.0L));
  remaining -= 1;

  FormulaRec = &v;
  if (!ComputePoint()) return false;  // c is restored either way

  const bool fits = PictureFitsStore(v.PicWidth, v.PicHeight);
  if (fits) {
    double& a = StoredValueA[x][y];
    double& b = StoredValueB[x][y];
    a = v.ResultA;
    b = v.ResultB;
    v.ResultA = v.Intensity * a;
    v.ResultB = v.Intensity * b;
  } else {
    v.ResultA = v.Intensity * v.ResultA;
    v.ResultB = v.Intensity * v.ResultB;
  }

  if (!BlendColor()) return false;

  if (fits) {
    v.ResultA = StoredValueA[x][y];
    v.ResultB = StoredValueB[x][y];
  }

  PaintBlock(v, x, y, 4 - DrawPass);
  return true;
}

}  // namespace

std::string FaultMessage(const char* what, int32_t x, int32_t y) {
  const char* fault = std::fetestexcept(FE_INVALID)     ? "invalid operation"
                      : std::fetestexcept(FE_DIVBYZERO) ? "division by zero"
                                                        : "overflow";
  char text[200];
  std::snprintf(text, sizeof text, "%s stopped: floating-point fault (%s) at pixel %d, %d", what, fault, x, y);
  return text;
}

void ComputeViewExtents(TMainState& state) {
  TFormulaVars& v = state.FormulaVars;
  const int32_t w = v.PicWidth;
  const int32_t h = v.PicHeight;

  v.HalfExtentX = 2 / static_cast<long double>(v.Magnification);
  v.HalfExtentY = 2 / static_cast<long double>(v.Magnification);

  v.XMax = static_cast<long double>(v.CenterX) + v.HalfExtentX;
  v.XMin = static_cast<long double>(v.CenterX) - v.HalfExtentX;
  v.YMax = static_cast<long double>(v.CenterY) + v.HalfExtentY;
  v.YMin = static_cast<long double>(v.CenterY) - v.HalfExtentY;

  v.AspectX = static_cast<long double>(w) / h;
  v.AspectY = static_cast<long double>(h) / w;
  v.AspectX = (1 - static_cast<long double>(v.AspectX)) / 2 + v.AspectX;
  v.AspectY = (1 - static_cast<long double>(v.AspectY)) / 2 + v.AspectY;

  const long double growX = static_cast<long double>(v.HalfExtentX) * v.AspectX - v.HalfExtentX;
  const long double growY = static_cast<long double>(v.HalfExtentY) * v.AspectY - v.HalfExtentY;
  v.XMax = v.XMax + growX;
  v.XMin = v.XMin - growX;
  v.YMax = v.YMax + growY;
  v.YMin = v.YMin - growY;
}

void ResetView() {
  TFormulaVars& v = MainState->FormulaVars;
  const double magnification = MainState->ZoomTenthOnReset != 0 ? 0.1 : 1.0;
  v.Magnification = magnification;
  v.PendingMagnification = magnification;
  v.XMin = v.YMin = v.PendingXMin = v.PendingYMin = -4;
  v.XMax = v.YMax = v.PendingXMax = v.PendingYMax = 4;
  v.CenterX = v.XMin + (v.XMax - v.XMin) / 2;
  v.CenterY = v.YMin + (v.YMax - v.YMin) / 2;
}

void ResetAndDraw() {
  ResetView();
  DrawFractal();
}

void ApplyImageSize() {
  if (const std::optional<ImageSizeValues> size = Window->VisibleImageSizeValues()) {
    MainState->FormulaVars.PicWidth = size->Width;
    MainState->FormulaVars.PicHeight = size->Height;
  }
  RebuildBitmapAsNewPicture();
  DrawFractal();
}

void DrawFractal() {
  TMainState& s = *MainState;
  TFormulaVars& v = s.FormulaVars;

  TakeParamsWindowValues(s);

  Window->ClearZoomRectangle();

  if (v.FormulaIndex != LastFormulaIndex) {
    RebuildBitmapAsNewPicture();
    ResetView();
    LastFormulaIndex = v.FormulaIndex;
  }

  // A state that cannot be drawn starts no drawing; the window is left idle.
  std::string refusal = Refusal(v);
  if (refusal.empty() && !ComputeCheckedExtents(s)) {
    char text[160];
    std::snprintf(text, sizeof text, "Cannot draw: the view is out of range at magnification %g",
                  v.Magnification);
    refusal = text;
  }
  if (!refusal.empty()) {
    BecomeIdle(s);
    Window->ShowMessage(refusal);
    return;
  }
  ++PicturesBegun;  // a refused drawing paints nothing: a recolouring it ran in goes on
  Window->SyncControls();
  Window->SetProgressTimer(true);

  s.ViewXMin = v.XMin;
  s.ViewYMin = v.YMin;
  s.ViewXMax = v.XMax;
  s.ViewYMax = v.YMax;
  s.ViewStepX = PixelStep(s.ViewXMin, s.ViewXMax, v.PicWidth);
  s.ViewStepY = PixelStep(s.ViewYMin, s.ViewYMax, v.PicHeight);

  Window->SetAbortEnabled(true);
  s.DrawIdle = 0;
  s.Busy = -1;
  DrawPass = 0;
  const double total = static_cast<double>(int64_t{v.PicWidth} * v.PicHeight);
  double remaining = total;
  RearmColouringMessages();

  // Events are let through after every 8th row and, between pixels, whenever about 50 ms
  // have passed since they last were. What follows is the same for both: a stop or a
  // nested drawing is seen by the tests of the loops. A point where events were just let
  // through after the row's last pixel is the row's point as well.
  EventPacer pacer;
  bool faulted = false;
  while (s.DrawIdle == 0 && DrawPass < 4) {
    DrawY = 0;
    while (s.DrawIdle == 0 && DrawY < v.PicHeight) {
      DrawX = DrawPass;
      bool justLetThrough = false;
      while (s.DrawIdle == 0 && DrawX < v.PicWidth) {
        if (!DrawPixel(s, remaining, total)) {
          faulted = true;
          break;
        }
        DrawX += 4;
        justLetThrough = pacer.PixelDone(v.MaxIterations);
        if (justLetThrough) {
          Window->ProcessMessages();
          pacer.Restart();
        }
      }
      if (faulted) break;
      if ((DrawY & 7) == 7 && !justLetThrough) {
        Window->ProcessMessages();
        pacer.Restart();
      }
      if (s.Busy == 0) break;
      ++DrawY;
    }
    if (faulted) break;  // the loop position stays at the faulting pixel
    ++DrawPass;
  }

  if (!faulted) {
    EndDrawing(s);
    return;
  }
  // A fault ends the drawing at the faulting pixel (ComputePoint has restored c); the window
  // is idle again before the message is shown.
  const std::string text = FaultMessage("Drawing", DrawX, DrawY);
  ClearFaults();
  EndDrawing(s);
  Window->ShowMessage(text);
}
