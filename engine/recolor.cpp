#include "recolor.h"

#include "colouring.h"
#include "draw_fractal.h"
#include "engine_globals.h"
#include "engine_unit_state.h"
#include "event_pacer.h"
#include "fp_faults.h"

namespace {

// Repaints the picture from the stored results. A floating-point fault in the colouring
// ends it at the faulting pixel (the picture keeps what was painted) and gives false.
// Between pixels it lets the window answer (not the user's input) about every 50 ms; a
// drawing or recolouring begun in there painted the picture anew, and so does a rebuilt
// bitmap: this one ends. A drawing refused in there painted nothing: this one goes on. The
// loop keeps the picture size it started with (the caller checked it fits the store), so a
// size changed in there never makes it read past the stored results.
bool RepaintFromStoredResults(TFormulaVars& v, int32_t& faultX, int32_t& faultY) {
  RearmColouringMessages();
  ClearFaults();  // sticky: only a fault raises them again, and a fault ends the loop
  const uint32_t picture = ++PicturesBegun;
  const int32_t width = v.PicWidth, height = v.PicHeight;
  EventPacer pacer;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      v.ResultA = v.Intensity * StoredValueA[x][y];
      v.ResultB = v.Intensity * StoredValueB[x][y];
      if (!BlendColor()) {
        faultX = x;
        faultY = y;
        return false;
      }
      PlotPixel(x, y);
      if (pacer.PixelDone(0)) {
        Window->ProcessMessagesButInput();
        if (PicturesBegun != picture) return true;
        pacer.Restart();
      }
    }
  }
  return true;
}

}  // namespace

void TakeColorWindowValues() {
  const std::optional<ColorMixValues> m = Window->VisibleColorMixValues();
  if (!m) return;
  TFormulaVars& v = MainState->FormulaVars;
  v.ColorStepR = m->StepR;
  v.ColorStepG = m->StepG;
  v.ColorStepB = m->StepB;
  v.ColorStartR = m->StartR;
  v.ColorStartG = m->StartG;
  v.ColorStartB = m->StartB;
  v.ColorSaturationR = m->SaturationR;
  v.ColorSaturationG = m->SaturationG;
  v.ColorSaturationB = m->SaturationB;
  v.ColorOffsetR = m->OffsetR;
  v.ColorOffsetG = m->OffsetG;
  v.ColorOffsetB = m->OffsetB;
  v.Intensity = m->Intensity;
  Window->SetIntensitySpinEdit(v.Intensity);
}

void Recolor() {
  TFormulaVars& v = MainState->FormulaVars;
  TakeColorWindowValues();

  if (!PictureFitsStore(v.PicWidth, v.PicHeight)) {
    DrawFractal();
  } else {
    int32_t faultX = 0, faultY = 0;
    if (!RepaintFromStoredResults(v, faultX, faultY)) {
      const std::string text = FaultMessage("Recolouring", faultX, faultY);
      ClearFaults();
      Window->ShowMessage(text);
    }
    Window->RepaintView();
  }
  Window->SyncControls();
}
