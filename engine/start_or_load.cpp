#include "start_or_load.h"

#include <utility>

#include "binding.h"
#include "draw_fractal.h"
#include "engine_globals.h"
#include "engine_unit_state.h"
#include "parameter_file.h"

namespace {

std::string& ChosenParameterFile() {
  static std::string path;
  return path;
}

}  // namespace

void ChooseParameterFile(const std::string& path) {
  ChosenParameterFile() = path;
  Window->SetTitle("PARAM");
  Window->SetCaption(path);
}

void DropChosenParameterFile() {
  if (Window->Title() != "PARAM") return;
  const std::string path = std::exchange(ChosenParameterFile(), {});
  Window->SetTitle(ProgramName);
  if (Window->Caption() == path) Window->SetCaption(FileNamePart(LastCaption));
}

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
    // The reading takes the file's name from the caption. A file that cannot be opened
    // changes neither the drawing state nor the picture: the window goes back to what it
    // showed before the load command.
    Window->SetCaption(std::exchange(ChosenParameterFile(), {}));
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
