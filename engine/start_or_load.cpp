#include "start_or_load.h"

#include <utility>

#include "binding.h"
#include "draw_fractal.h"
#include "engine_globals.h"
#include "engine_unit_state.h"
#include "parameter_file.h"

namespace {

// The parameter file the load command chose, until the start timer reads it or a command
// drops it.
struct Choice {
  std::string path;
  bool beforeFirstStart = false;  // chosen while the first start was still to come
};

Choice& Chosen() {
  static Choice choice;
  return choice;
}

// The first drawing after start-up: "Palvor_", a fresh bitmap, the start view, the formula
// library bound, the title "Palvor".
void FirstStart(TMainState& s) {
  Window->SetCaption("Palvor_");
  RebuildBitmapAsNewPicture();
  ResetView();
  FormulaRec = &s.FormulaVars;
  LoadFormulaLibrary(FormulaRec);
  Window->SetTitle(ProgramName);
  LastCaption = Window->Caption();
  DrawFractal();
}

}  // namespace

void ChooseParameterFile(const std::string& path) {
  Choice& choice = Chosen();
  // A second choice before the tick keeps what the first one replaced.
  if (Window->Title() != "PARAM") choice.beforeFirstStart = Window->Title() == "NEW";
  choice.path = path;
  Window->SetTitle("PARAM");
  Window->SetCaption(path);
}

void DropChosenParameterFile() {
  if (Window->Title() != "PARAM") return;
  const Choice choice = std::exchange(Chosen(), {});
  if (choice.beforeFirstStart) {
    // The start timer's tick then starts the program as if nothing had been chosen.
    Window->SetTitle("NEW");
    if (Window->Caption() == choice.path) Window->SetCaption(ProgramName);
    return;
  }
  Window->SetTitle(ProgramName);
  if (Window->Caption() == choice.path) Window->SetCaption(FileNamePart(LastCaption));
}

void StartOrLoad() {
  TMainState& s = *MainState;
  const std::string title = Window->Title();

  if (title == "NEW") {
    FirstStart(s);
  } else if (title == "PARAM") {
    // The reading takes the file's name from the caption. A file that cannot be opened
    // changes neither the drawing state nor the picture: the window goes back to what it
    // showed before the load command, or, when the program had not started yet, starts.
    const Choice choice = std::exchange(Chosen(), {});
    Window->SetCaption(choice.path);
    ParameterFile file = OpenParameterFile(Window->Caption());
    if (!file) {
      Window->SetTitle(ProgramName);
      Window->SetCaption(FileNamePart(LastCaption));
      ReportUnopenableParameterFile();
      if (choice.beforeFirstStart) FirstStart(s);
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
