#include "start_or_load.h"

#include "binding.h"
#include "draw_fractal.h"
#include "engine_globals.h"
#include "engine_unit_state.h"
#include "parameter_file.h"

void StartOrLoad() {
  TMainState& s = *MainState;
  const std::string title = Window->Title();

  if (title == "NEW") {
    Window->SetCaption("Palvor_");
    Window->RebuildBitmap();
    ResetView();
    FormulaRec = &s.FormulaVars;
    LoadFormulaLibrary(FormulaRec);
    Window->SetTitle(ProgramName);
    LastCaption = Window->Caption();
    DrawFractal();
  } else if (title == "PARAM") {
    s.FormulaVars.PicHeight = DefaultPicHeight;
    s.FormulaVars.PicWidth = DefaultPicWidth;
    Window->RebuildBitmap();
    ReadParameterFile();
    FormulaRec = &s.FormulaVars;
    LoadFormulaLibrary(FormulaRec);
    Window->SetTitle(ProgramName);
    Window->SetCaption(Window->Title());
    Window->HideFormulaList();
    LastCaption = Window->Caption();
    DrawFractal();
  }
}
