#include "start_or_load.h"

#include <utility>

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
    RebuildBitmapAsNewPicture();
    ResetView();
    FormulaRec = &s.FormulaVars;
    LoadFormulaLibrary(FormulaRec);
    Window->SetTitle(ProgramName);
    LastCaption = Window->Caption();
    DrawFractal();
  } else if (title == "PARAM") {
    // A file that cannot be opened changes neither the drawing state nor the picture: the
    // window goes back to what it showed before the load command.
    ParameterFile file = OpenParameterFile(Window->Caption());
    if (!file) {
      Window->SetTitle(ProgramName);
      Window->SetCaption(FileNamePart(LastCaption));
      ReportUnopenableParameterFile();
      return;
    }
    s.FormulaVars.PicHeight = DefaultPicHeight;
    s.FormulaVars.PicWidth = DefaultPicWidth;
    RebuildBitmapAsNewPicture();
    ReadParameterFile(std::move(file));
    FormulaRec = &s.FormulaVars;
    LoadFormulaLibrary(FormulaRec);
    Window->SetTitle(ProgramName);
    Window->SetCaption(Window->Title());
    Window->HideFormulaList();
    LastCaption = Window->Caption();
    DrawFractal();
  }
}
