// Parameter files (".qmz"): 190 lines of text, one value per line, each ending in CR LF,
// holding everything needed to draw a picture again except its size. Numbers are in the
// general format of number_format.h with the user's decimal separator; flags are "1" or "0".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "main_state.h"

// The content of a parameter file, read whole; empty (no value) when it could not be read.
using ParameterFile = std::optional<std::string>;

// Reads the parameter file `name` (a relative name counts from the current folder) whole;
// nothing when it cannot be: missing, unreadable, not a regular file (a named pipe or a
// device is refused by its name, without being opened), a read that would wait, or more than
// a megabyte (no parameter file is that large).
ParameterFile OpenParameterFile(const std::string& name);
// "Error reading parameter file", for a file that cannot be opened.
void ReportUnopenableParameterFile();

// Reads the parameter file `file`, whose name stands in the main window's caption,
// into the drawing state. Caption and title become the file's name less its last four
// characters. A value that does not convert or a formula index outside 0..48: "Error
// reading parameter file", and what was read so far stays (Busy stays set). Iteration limits
// above 49,999 are read as 49,999.
void ReadParameterFile(ParameterFile file);
// Opens the file named in the caption and reads it; one that cannot be opened is reported
// and changes nothing.
void ReadParameterFile();

// The reader's line routine: while data is expected (Busy set) reads the next line into
// ParamLine; an empty line ends the data (Busy := 0); then the decimal separator of the line
// is swapped to the one numbers are read with. With Busy clear it reads nothing. Only
// meaningful while ReadParameterFile has the file open.
void ReadValueLine();

// `text` with every `oldChar` replaced by `newChar`.
std::string ReplaceChar(const std::string& text, char oldChar, char newChar);

// The 190 lines of the state, with `separator` as decimal separator.
std::string FormatParameterFile(const TMainState& state, char separator);

// The 190 lines of the state with the current decimal separator: what a parameter file
// written now holds.
std::string ParameterFileText(const TMainState& state);

// Writes the 190 lines of the state (or a text from ParameterFileText) to `path` (a relative
// path counts from the current folder), replacing any regular file of that name only once the
// new one is written whole (its permission bits kept, a link kept as a link). False, with
// `why` set, when it cannot be written: the old file is then as it was, and a named pipe,
// device, socket or folder of that name is neither opened nor written. The caller shows
// ParameterFileWriteError(path, why).
bool WriteParameterFile(const std::string& path, const TMainState& state, std::string* why = nullptr);
bool WriteParameterFile(const std::string& path, const std::string& text, std::string* why = nullptr);
std::string ParameterFileWriteError(const std::string& path, const std::string& why);
