// State of the engine unit that several of its routines share: the drawing loop, the
// start-or-load road and the parameter-file reader.
#pragma once

#include <cstdint>
#include <string>

// The program's name: the application title after a start or a load, and line 1 of every
// parameter file.
inline constexpr char ProgramName[] = "Palvor";

// The picture size of a fresh start and of every parameter-file load.
inline constexpr int32_t DefaultPicWidth = 320;
inline constexpr int32_t DefaultPicHeight = 240;

// FormulaIndex of the previous drawing; a different index makes the next drawing rebuild the
// bitmap and reset the view. A parameter file that reads without error sets it to the file's
// formula, so the load's drawing keeps the file's view. 0 at start.
extern int32_t LastFormulaIndex;

// The caption remembered by the start-or-load road; every drawing ends by showing its
// file-name part.
extern std::string LastCaption;

// Counts the pictures begun: a recolouring adds one at its start, a drawing once it has
// passed its refusal check (a refused drawing paints nothing), and every rebuild of the
// bitmap (RebuildBitmapAsNewPicture) adds one, as the picture shown is gone and its size may
// have changed. A recolouring that lets events through sees by it that a command run
// meanwhile replaced its picture.
extern uint32_t PicturesBegun;

// Rebuilds the window's bitmap (blank, of the picture size) and counts a picture begun. The
// engine rebuilds the bitmap only through this.
void RebuildBitmapAsNewPicture();

// The text after the last path separator of `path` (all of it when it has none).
std::string FileNamePart(const std::string& path);
