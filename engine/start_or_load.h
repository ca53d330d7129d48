// The first drawing after start-up, and the drawing of a chosen parameter file.
#pragma once

#include <string>

// By the application title (compared exactly):
//  "NEW"   (the main window was just created): caption "Palvor_", fresh bitmap, start view,
//          formula library bound, title "Palvor", drawing.
//  "PARAM" (a parameter file was chosen): the chosen file's path back in the caption,
//          whatever a command run meanwhile (a save) put there; picture 320 x 240, fresh
//          bitmap, the file read, formula library bound again, title and caption "Palvor",
//          formula list hidden, drawing. A file that cannot be opened is reported and
//          changes nothing but title ("Palvor") and caption (back to the remembered one);
//          when it was chosen before the first start, the start follows the message.
//  anything else: nothing.
void StartOrLoad();

// The load command's choice, read by the next StartOrLoad: title "PARAM", the path shown in
// the caption and kept aside for the reading. Every road that loads a parameter file names it
// through this.
void ChooseParameterFile(const std::string& path);

// A chosen file not read yet is forgotten: the title goes back to the program's name, and the
// caption to the remembered one while it still shows the path. A choice made before the first
// start gives the title "NEW" back instead (the caption "Palvor"), so the start still comes.
void DropChosenParameterFile();
