// The first drawing after start-up, and the drawing of a chosen parameter file.
#pragma once

// By the application title (compared exactly):
//  "NEW"   (the main window was just created): caption "Palvor_", fresh bitmap, start view,
//          formula library bound, title "Palvor", drawing.
//  "PARAM" (the load command put the file's name into the caption and made its folder the
//          current one): picture 320 x 240, fresh bitmap, the file read, formula library
//          bound again, title and caption "Palvor", formula list hidden, drawing. A file
//          that cannot be opened is reported and changes nothing but title ("Palvor") and
//          caption (back to the remembered one).
//  anything else: nothing.
void StartOrLoad();
